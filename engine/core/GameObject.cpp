/*
 * Builds and searches the tree of game objects and tells the runtime about changes to it. A scene
 * owns its roots and an object its components, while the links back to scene, parent and owner are
 * plain pointers. Changes of activity reach the Runtime only for objects in a loaded scene.
 */
#include "engine/core/GameObject.h"

#include <sstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

GameObject::GameObject(std::string name, Scene& scene, bool active) : scene_(&scene) {
  name_ = std::move(name);
  activeSelf_ = active;
  // The transform is put in place by hand and not through Attach(), so OnComponentAdded is not
  // raised for it.
  auto t = std::make_unique<Transform>();
  t->NoteType<Transform>();
  t->gameObject_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, then components in reverse order of addition (the transform last).
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::Create(std::string name) {
  Runtime& rt = Runtime::Current();
  Scene* scene = rt.activeScene();
  if (!scene) scene = &rt.CreateScene("Untitled");
  return Create(std::move(name), *scene);
}

GameObject& GameObject::Create(std::string name, Scene& scene) {
  auto go = std::make_unique<GameObject>(std::move(name), scene, true);
  GameObject& ref = *go;
  scene.roots_.push_back(std::move(go));
  // The scene already owns the object when the runtime hears of it. In a scene not yet loaded,
  // nothing is raised here.
  if (scene.isLoaded()) Runtime::Current().OnHierarchyActivated(ref);
  return ref;
}

Scene& GameObject::scene() const { return *scene_; }

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (!g->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool parentActive = !parent_ || parent_->activeInHierarchy();
  activeSelf_ = active;
  // The flag is kept in every case, but the runtime is told only if the state in the hierarchy
  // changed: under an inactive parent, SetActive(true) changes nothing there.
  if (!parentActive || !scene_->isLoaded() || IsDestroyPending()) return;
  if (active)
    Runtime::Current().OnHierarchyActivated(*this);
  else
    Runtime::Current().OnHierarchyDeactivated(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  // The owner is set before the runtime is told, since the component's accessors go through it.
  c->gameObject_ = this;
  Component& ref = *c;
  components_.push_back(std::move(c));
  if (Runtime* rt = Runtime::TryCurrent()) rt->OnComponentAdded(ref);
}

Component* GameObject::AddComponent(const std::string& typeName) {
  const ComponentRegistry::Entry* e = ComponentRegistry::Find(typeName);
  if (!e) return nullptr;
  auto c = e->create();
  Component* ptr = c.get();
  Attach(std::move(c));
  return ptr;
}

// Gives null when nothing matches. A name with a slash is a path from a root: "A/B/C" looks for a
// root "A" and passes "B/C" to its transform. A plain name is matched at any depth.
GameObject* GameObject::Find(const std::string& name) {
  auto slash = name.find('/');
  std::string first = slash == std::string::npos ? name : name.substr(0, slash);
  for (GameObject* root : Runtime::Current().AllRoots()) {
    if (root->IsDestroyPending()) continue;
    if (slash != std::string::npos) {
      if (root->name() == first && root->activeInHierarchy())
        if (Transform* t = root->transform().Find(name.substr(slash + 1)))
          if (t->gameObject().activeInHierarchy()) return &t->gameObject();
      continue;
    }
    // Depth-first over active objects.
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      if (!g->activeSelf_ || g->IsDestroyPending()) continue;
      if (g->name() == name) return g;
      // Pushed in reverse so that the first child is popped first, which keeps tree order.
      for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  for (GameObject* root : Runtime::Current().AllRoots()) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      // Skipping an object here skips its whole subtree, as its children are not pushed.
      if (!g->activeSelf_ || g->IsDestroyPending()) continue;
      if (g->tag_ == tag) out.push_back(g);
      for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
  }
  return out;
}

std::string GameObject::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

}  // namespace engine
