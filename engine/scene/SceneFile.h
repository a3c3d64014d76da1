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
//           target: Blocks/Block_2x1   # a reference: path from a root object of this file;
//           other: ./Model             #   "." is the object holding the component, "./A/B" a path
//                                      #   from it (a prefab points into itself whatever its
//                                      #   instance is called)
//       children: [...]
//     - prefab: Helicopter         # an instance of assets/prefabs/Helicopter.yaml with overrides:
//       position: [30, 10, 0]      #   the object's own keys replace the prefab's,
//       components:                #   a component of a type the prefab has is merged field by
//         - type: Helicopter       #   field into the first of that type (else added),
//           originOffset: [6, 10, 12]
//       children: [...]            #   a child of a name the prefab has is merged the same way
//                                  #   (else added)
//
// A document may also be of a registered kind (RegisterDocumentKind): a map with that kind's key
// instead of `objects`, expanded into the usual form before building (the game's compact levels).
//
// Building never runs callbacks: objects are made inside a scene that is not loaded yet (or the
// staging scene) and wake when that scene is marked loaded. Every problem throws SceneLoadException
// with "file:line: field: message", whatever shape of YAML caused it (a list as a key, an alias that
// names a list inside itself); the caller removes whatever was built. A file builds at most 100000
// objects, components and list elements, and nests children at most 64 deep.
#pragma once
#include <yaml-cpp/yaml.h>

#include <functional>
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
// The `object:` of a prefab file; throws SceneLoadException.
YAML::Node ParsePrefab(const std::string& file);
// The same of a parsed prefab document; `file` names it in errors.
YAML::Node PrefabObjectOf(const YAML::Node& doc, const std::string& file);
// The same for text in memory; `file` names it in errors.
YAML::Node ParseText(const std::string& text, const std::string& file);

// Builds `text` as a scene file in the staging scene, where nothing wakes, and drops it again: empty
// when it loads, else the loader's one-line error. Needs a Runtime. Only SceneLoadException is
// caught: anything else the loader lets out is a fault of the loader.
std::string Check(const std::string& text, const std::string& file);

// Turns a document of another kind into one with `objects`; throws SceneLoadException naming the
// file, line and column of what is wrong.
using DocumentExpander = std::function<YAML::Node(const YAML::Node& doc, const std::string& file)>;
// Documents whose map holds `key` are expanded by `expand` (one expander per key; the last wins).
void RegisterDocumentKind(const std::string& key, DocumentExpander expand);
// The document in the `objects` form: expanded when it is of a registered kind, else itself.
YAML::Node Expand(const YAML::Node& doc, const std::string& file);

// The object node of a prefab instance (`prefab: Name` with overrides) merged into the prefab's own
// object, recursively for prefabs made of prefabs; other nodes are returned as they are.
YAML::Node ResolvePrefab(const YAML::Node& node, const std::string& file, int depth = 0);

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
