// Scene files: YAML documents in assets/scenes/<Name>.yaml (prefabs: assets/prefabs/<Name>.yaml).
//
//   objects:                       # prefab files have one `object:` instead
//     - name: Floor
//       tag: Untagged              # optional, as are all keys below but name
//       layer: 8
//       active: true
//       position: [0, 0, 0]
//       rotation: [0, 45, 0]       # Euler degrees
//       scale: [1, 1, 1]
//       components:
//         - type: BoxCollider
//           size: [40, 1, 40]
//         - type: Finger
//           target: Blocks/Block_2x1   # a reference: path from a root object of this file
//       children: [...]
//
// Building never runs callbacks: objects are made inside a scene that is not loaded yet (or the
// staging scene) and wake when that scene is marked loaded. Every problem throws SceneLoadException
// with "file:line: field: message"; the caller removes whatever was built.
#pragma once
#include <yaml-cpp/yaml.h>

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/YamlFields.h"

namespace engine {

class GameObject;
class Scene;
class Transform;

namespace SceneFile {

// Scene names are plain names: letters, digits, '_' and '-', 1 to 64 characters.
bool IsPlainName(const std::string& name);
std::string ScenePath(const std::string& sceneName);
std::string PrefabPath(const std::string& prefabName);

YAML::Node Parse(const std::string& file);  // throws SceneLoadException

// Builds the `objects:` of a scene document into `scene` (not yet loaded) and resolves references.
void BuildScene(const YAML::Node& doc, const std::string& file, Scene& scene);

// Builds one object node (and its subtree) under `parent` (or as a root of `scene`); references are
// appended to `refs` for ResolveRefs.
GameObject& BuildObject(const YAML::Node& node, const std::string& file, Scene& scene, Transform* parent,
                        std::vector<PendingRef>& refs);

// Resolves paths against `roots` (the file's root objects); "@<id>" paths through `byId`.
void ResolveRefs(std::vector<PendingRef>& refs, const std::vector<GameObject*>& roots,
                 const std::unordered_map<uint64_t, Object*>& byId = {});

// An object and its subtree as a node of the same form; references are written by `refPath`.
YAML::Node WriteObject(GameObject& go, const std::function<std::string(const Object*)>& refPath);

}  // namespace SceneFile
}  // namespace engine
