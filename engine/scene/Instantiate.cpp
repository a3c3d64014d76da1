/*
 * Clones live objects and builds prefabs, both in the staging scene first, then moves the result
 * into place and wakes it. A clone passes through YAML: SceneFile writes the original with its
 * references as instance ids, builds a new object from that, and resolves the ids against a map. A
 * failed build removes its staged roots; cloning then rethrows, while the prefab path logs one
 * line and returns nullptr.
 */
#include "engine/scene/Instantiate.h"

#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/scene/SceneFile.h"

namespace engine {
namespace {

// Pairs each object and component of the original with its clone (same shape, same order).
void MapClone(GameObject& original, GameObject& clone, std::unordered_map<uint64_t, Object*>& byId) {
  byId[original.GetInstanceID()] = &clone;
  const auto& oc = original.components();
  const auto& cc = clone.components();
  size_t j = 0;
  for (size_t i = 0; i < oc.size() && j < cc.size(); ++i) {
    // WriteObject leaves out components about to be destroyed, so the clone has none for them.
    // With Transform, A (dying) and B in the original, B pairs with index 1 of the clone.
    if (oc[i]->IsDestroyPending()) continue;
    byId[oc[i]->GetInstanceID()] = cc[j++].get();
  }
  const auto& och = original.children();
  const auto& cch = clone.children();
  size_t k = 0;
  for (size_t i = 0; i < och.size() && k < cch.size(); ++i) {
    // Dying children were not written either, so only the original's index moves on.
    if (och[i]->IsDestroyPending()) continue;
    MapClone(*och[i], *cch[k++], byId);
  }
}

void Place(GameObject& clone, Transform* parent) {
  Runtime& rt = Runtime::Current();
  if (parent) {
    clone.transform().SetParent(parent, false);
  } else {
    Scene* target = rt.activeScene();
    // With no active scene to receive the clone, one is created.
    if (!target) target = &rt.CreateScene("Untitled");
    rt.MoveToScene(clone, *target);
  }
  // Waking comes last, when the clone already stands in its scene, and is left out while that
  // scene is not loaded.
  if (clone.scene().isLoaded()) rt.OnHierarchyActivated(clone);
}

}  // namespace

namespace {

// Removes whatever a failed build left in the staging scene.
void DropStagedAfter(size_t count) {
  // The count is taken before the build starts, so roots beyond it belong to the failed build.
  // With 2 before and 4 now, indices 3 and 2 are destroyed and the earlier roots stay.
  Runtime& rt = Runtime::Current();
  auto roots = rt.stagingScene().GetRootGameObjects();
  for (size_t i = roots.size(); i > count; --i) rt.DestroyNow(*roots[i - 1]);
}

GameObject& BuildClone(GameObject& original) {
  Runtime& rt = Runtime::Current();
  size_t staged = rt.stagingScene().GetRootGameObjects().size();
  try {
    // Written with instance ids so that inner references can be mapped to the clone.
    YAML::Node node =
        SceneFile::WriteObject(original, [](const Object* o) { return "@" + std::to_string(o->GetInstanceID()); });
    std::vector<PendingRef> refs;
    GameObject& clone =
        SceneFile::BuildObject(node, "<clone of " + original.name() + ">", rt.stagingScene(), nullptr, refs);
    clone.set_name(original.name() + "(Clone)");
    // Outside references resolve to the originals themselves; inside ones to the clone's objects.
    std::unordered_map<uint64_t, Object*> byId;
    // First every live object is entered under its own id, walking the trees with an explicit
    // stack.
    std::vector<GameObject*> stack = rt.AllRoots();
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      byId[g->GetInstanceID()] = g;
      for (auto& c : g->components()) byId[c->GetInstanceID()] = c.get();
      for (auto& ch : g->children()) stack.push_back(ch.get());
    }
    // Must follow the walk above: it overwrites the entries of the original's subtree with the
    // clone's objects. In the other order inner references would lead back to the original.
    MapClone(original, clone, byId);
    SceneFile::ResolveRefs(refs, {&clone}, byId);
    return clone;
  } catch (...) {
    DropStagedAfter(staged);
    throw;
  }
}

}  // namespace

GameObject& Instantiate(GameObject& original, Transform* parent) {
  GameObject& clone = BuildClone(original);
  Place(clone, parent);
  return clone;
}

GameObject& Instantiate(GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
  GameObject& clone = BuildClone(original);
  // Positioned before it wakes, so that Awake sees where it stands.
  if (parent) clone.transform().SetParent(parent, false);
  // Set after the parent, so that attaching cannot change them afterwards.
  clone.transform().set_position(position);
  clone.transform().set_rotation(rotation);
  if (!parent)
    Place(clone, nullptr);
  else if (clone.scene().isLoaded())
    Runtime::Current().OnHierarchyActivated(clone);
  return clone;
}

namespace {
// A null position or rotation keeps the value the prefab file gives.
GameObject* FromPrefab(const PrefabRef& prefab, Transform* parent, const Vector3* position,
                       const Quaternion* rotation) {
  Runtime& rt = Runtime::Current();
  // The name becomes part of a path, so it is checked before the path is made.
  if (!SceneFile::IsPlainName(prefab.name)) {
    Debug::LogError("Instantiate: '" + prefab.name + "' is not a prefab name");
    return nullptr;
  }
  std::string file = SceneFile::PrefabPath(prefab.name);
  GameObject* built = nullptr;
  size_t staged = rt.stagingScene().GetRootGameObjects().size();
  try {
    YAML::Node object = SceneFile::ParsePrefab(file);
    std::vector<PendingRef> refs;
    built = &SceneFile::BuildObject(object, file, rt.stagingScene(), nullptr, refs);
    // Only the new object is given as a root and no id map is passed, so a prefab's references
    // must lead to objects inside it.
    SceneFile::ResolveRefs(refs, {built});
  } catch (const SceneLoadException& e) {
    // This error carries its file already; the general handler below has to add it.
    Debug::LogError(e.what());
    DropStagedAfter(staged);
    return nullptr;
  } catch (const std::exception& e) {
    Debug::LogError(file + ": " + e.what());
    DropStagedAfter(staged);
    return nullptr;
  }
  if (parent) built->transform().SetParent(parent, false);
  if (position) built->transform().set_position(*position);
  if (rotation) built->transform().set_rotation(*rotation);
  if (!parent)
    Place(*built, nullptr);
  else if (built->scene().isLoaded())
    rt.OnHierarchyActivated(*built);
  return built;
}
}  // namespace

GameObject* Instantiate(const PrefabRef& prefab, Transform* parent) {
  return FromPrefab(prefab, parent, nullptr, nullptr);
}

GameObject* Instantiate(const PrefabRef& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  return FromPrefab(prefab, parent, &position, &rotation);
}

}  // namespace engine
