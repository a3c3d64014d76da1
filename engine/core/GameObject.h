// GameObject: a named node of a scene with a tag, a layer, an active flag, one Transform and a list
// of components. Scenes own their root objects; objects own their children and components.
#pragma once
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Scene;
class Transform;

// dynamic_cast<T*>(c), cheaper for a final T: such a component is a T exactly when its type is T.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_final_v<T> && std::is_convertible_v<T*, Component*>)
    return c && typeid(*c) == typeid(T) ? static_cast<T*>(c) : nullptr;
  else
    return dynamic_cast<T*>(c);
}

class GameObject final : public Object {
 public:
  // Creates a root object in the active scene (or in `scene`). The object is active.
  static GameObject& Create(std::string name = "GameObject");
  static GameObject& Create(std::string name, Scene& scene);
  ~GameObject() override;

  Transform& transform() const { return *transform_; }
  Scene& scene() const;
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    c->template NoteType<T>();
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  // Adds a component by its registered type name; nullptr when the name is unknown.
  Component* AddComponent(const std::string& typeName);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyPending()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    return out;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* parent() const { return parent_; }

  // The first active object with this name in the loaded scenes ("a/b" walks the hierarchy).
  static GameObject* Find(const std::string& name);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  // Path from the scene root, "Root/Child/Leaf".
  std::string path() const;

  // Objects are made by Create() or by the scene loader.
  GameObject(std::string name, Scene& scene, bool active);

 private:
  friend class Transform;
  friend class Runtime;
  friend class Scene;
  void Attach(std::unique_ptr<Component> c);
  template <class T>
  static void CollectInChildren(const GameObject& go, bool includeInactive, std::vector<T*>& out, bool firstOnly);

  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  Scene* scene_;
  GameObject* parent_ = nullptr;
  Transform* transform_ = nullptr;  // components_[0]
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
void GameObject::CollectInChildren(const GameObject& go, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
  if (go.IsDestroyPending()) return;
  if (!includeInactive && !go.activeInHierarchy()) return;
  for (auto& c : go.components_)
    if (auto* t = ComponentAs<T>(c.get()); t && !c->IsDestroyPending()) {
      out.push_back(t);
      if (firstOnly) return;
    }
  for (auto& child : go.children_) {
    CollectInChildren(*child, includeInactive, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(*this, includeInactive, out, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(*this, includeInactive, out, false);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (g->activeInHierarchy())
      if (T* t = g->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
void FieldVisitor::operator()(const char* name, Ref<T>& ref) {
  RefAccess access;
  access.get = [&ref]() -> Object* { return ref.get(); };
  access.assign = [&ref](GameObject& go) {
    if constexpr (std::is_same_v<T, GameObject>) {
      ref = Ref<T>(&go);
      return true;
    } else {
      T* c = go.GetComponent<T>();
      ref = Ref<T>(c);
      return c != nullptr;
    }
  };
  access.clear = [&ref]() { ref.reset(); };
  access.typeName = ShortTypeName(typeid(T));
  Field(name, access);
}

}  // namespace engine
