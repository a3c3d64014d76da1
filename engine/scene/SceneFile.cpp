/*
 * Turns scene and prefab YAML into game objects, and live objects back into YAML. Text is parsed,
 * prefab instances are merged with their overrides, and BuildOne creates objects recursively while
 * collecting references as text. ResolveRefs must run after the build, when all possible targets
 * exist. Errors in a file leave as SceneLoadException; objects created before the error stay in
 * the scene, and it is for the caller to remove them.
 */
#include "engine/scene/SceneFile.h"

#include <cmath>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>

#include "engine/core/AssetFile.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/scene/ParsedFileCache.h"
#include "engine/scene/SceneManager.h"

namespace engine::SceneFile {
namespace {

// Aliases let a short file name one part many times, or a list inside itself: these bounds keep
// such a file from building without end.
constexpr int kMaxDepth = 64;         // children inside children
constexpr size_t kMaxParts = 100000;  // objects, components and list elements of one file

// One build of a file's objects: where they go, and what is left of the file's budget.
struct Build {
  // Held by reference, so a Build must not outlive the file name, scene and reference list it was
  // given. One Build serves all objects of a file, prefab contents included, so they share one
  // budget.
  const std::string& file;
  Scene& scene;
  std::vector<PendingRef>& refs;
  size_t budget = kMaxParts;
};

[[noreturn]] void Fail(const std::string& file, const YAML::Node& at, const std::string& field,
                       const std::string& msg) {
  SceneError e;
  e.file = file;
  e.line = at.IsDefined() ? at.Mark().line + 1 : 0;
  e.field = field;
  e.message = msg;
  throw SceneLoadException(e);
}

template <class T>
T Scalar(const std::string& file, const YAML::Node& n, const std::string& field, const char* expected) {
  // A list, a map or an empty value is refused here; text that does not convert, such as abc for
  // an int, gives the same message below.
  if (!n.IsScalar()) Fail(file, n, field, std::string("expected ") + expected);
  try {
    return n.as<T>();
  } catch (const YAML::Exception&) {
    Fail(file, n, field, std::string("expected ") + expected);
  }
}

Vector3 Vec3(const std::string& file, const YAML::Node& n, const std::string& field) {
  if (!n.IsSequence() || n.size() != 3) Fail(file, n, field, "expected a list of 3 numbers");
  Vector3 v;
  for (int i = 0; i < 3; ++i) {
    v[i] = Scalar<float>(file, n[i], field, "a number");
    // YAML accepts .nan and .inf as floats, which would otherwise reach the transform.
    if (!std::isfinite(v[i])) Fail(file, n[i], field, "expected a finite number");
  }
  return v;
}

// A map's key as text; keys are plain values (`? [a]` is valid YAML, but no field is named by a list).
std::string Key(const std::string& file, const YAML::Node& key, const std::string& of) {
  if (!key.IsScalar()) Fail(file, key, "a key of " + of, "expected a field name, not a list, a map or nothing");
  return key.Scalar();
}

void Spend(Build& b, size_t parts, const YAML::Node& at, const std::string& field) {
  // Compared before subtracting, because the unsigned budget would wrap round to a huge number.
  if (parts > b.budget)
    Fail(b.file, at, field,
         "the file builds more than " + std::to_string(kMaxParts) + " objects, components and list elements");
  b.budget -= parts;
}

// Anything yaml-cpp itself refuses while a file is built becomes the loader's one-line error.
template <class F>
decltype(auto) Guarded(const std::string& file, F&& build) {
  // Only yaml-cpp's exceptions are translated; a SceneLoadException passes with its own file, line
  // and field. The return type keeps a reference a reference, which BuildObject needs.
  try {
    return build();
  } catch (const YAML::Exception& ex) {
    SceneError e;
    e.file = file;
    e.line = ex.mark.is_null() ? 0 : ex.mark.line + 1;
    e.message = "cannot use this YAML here: " + ex.msg;
    throw SceneLoadException(e);
  }
}

std::map<std::string, DocumentExpander>& Kinds() {
  // Created on first use, so a kind may be registered during static initialisation. The map is
  // ordered, and Expand tries the kinds in that order.
  static std::map<std::string, DocumentExpander> kinds;
  return kinds;
}

// Prefabs made of prefabs stop here; deeper nesting is taken for a loop.
constexpr int kMaxPrefabDepth = 8;

// A component field: a record (a material, a lens) takes the override's keys one by one, so that an
// instance naming one of them keeps the prefab's others; anything else is replaced.
void MergeField(YAML::Node base, const YAML::Node& over, int depth = 0) {
  // Assigning to a yaml-cpp node writes through to the tree it belongs to, so the caller's
  // document changes although base is passed by value. Past the depth bound the override replaces
  // the whole value instead of being merged further.
  if (!base.IsMap() || !over.IsMap() || depth > kMaxDepth) {
    base = YAML::Clone(over);
    return;
  }
  for (auto field : over) {
    const std::string key = field.first.as<std::string>();
    // With color and gloss in the base and only gloss in the override, color stays and gloss is
    // replaced.
    if (base[key])
      MergeField(base[key], field.second, depth + 1);
    else
      base[key] = YAML::Clone(field.second);
  }
}

// Merges `over` into `base` (both object nodes; `base` is a fresh clone that may be changed).
void MergeObject(YAML::Node base, const YAML::Node& over, const std::string& file, int depth = 0) {
  if (depth > kMaxDepth)
    Fail(file, over, "children", "children nested deeper than " + std::to_string(kMaxDepth) + " levels");
  for (auto it : over) {
    std::string key = Key(file, it.first, "an object");
    // The base is already resolved. Copying this key would make the merged object name a prefab
    // again.
    if (key == "prefab") continue;
    if (key == "components" || key == "children") {
      if (!it.second.IsSequence()) Fail(file, it.second, key, "expected a list");
      if (!base[key]) base[key] = YAML::Node(YAML::NodeType::Sequence);
      YAML::Node list = base[key];
      std::vector<bool> matched(list.size(), false);
      // Components are paired with the prefab's by type, children by name.
      const char* id = key == "components" ? "type" : "name";
      for (auto item : it.second) {
        if (!item.IsMap() || !item[id]) Fail(file, item, key, std::string("expected a map with a ") + id);
        std::string want = Scalar<std::string>(file, item[id], key, "a text");
        bool merged = false;
        for (size_t i = 0; i < list.size() && !merged; ++i) {
          if (matched[i] || !list[i].IsMap() || !list[i][id] || !list[i][id].IsScalar() || list[i][id].Scalar() != want)
            continue;
          matched[i] = true;
          merged = true;
          if (key == "components") {
            for (auto field : item) {
              const std::string name = Key(file, field.first, "a component");
              // Only two maps are merged field by field; a number, text or list from the instance
              // replaces the prefab's value whole.
              if (list[i][name] && list[i][name].IsMap() && field.second.IsMap())
                MergeField(list[i][name], field.second);
              else
                list[i][name] = YAML::Clone(field.second);
            }
          } else {
            // A child is merged by the same rules as its parent, so an instance can override a
            // single value deep in the prefab.
            MergeObject(list[i], item, file, depth + 1);
          }
        }
        if (!merged) list.push_back(YAML::Clone(item));
      }
      continue;
    }
    // Name, tag, position and the like are replaced whole: an instance cannot override just one
    // coordinate.
    base[key] = YAML::Clone(it.second);
  }
}

// Parsed once for the running runtime; without one (tools), parsed every time.
YAML::Node SharedPrefabObject(const std::string& file) {
  if (SceneManager* sm = Runtime::TryGet<SceneManager>()) return PrefabObjectOf(sm->parsedFiles().Document(file), file);
  return ParsePrefab(file);
}

}  // namespace

// Registering a key again replaces the earlier expander.
void RegisterDocumentKind(const std::string& key, DocumentExpander expand) { Kinds()[key] = std::move(expand); }

YAML::Node Expand(const YAML::Node& doc, const std::string& file) {
  // Anything but a map is passed on as it is, and so is a map without a registered key; BuildScene
  // then judges it.
  if (!doc.IsMap()) return doc;
  for (auto& [key, expand] : Kinds())
    if (doc[key]) return expand(doc, file);
  return doc;
}

// Returns a node without a prefab key unchanged. Otherwise it loads the prefab, resolves that
// first in case it is an instance itself, and lays the node's own fields over the result, so the
// outermost override wins.
YAML::Node ResolvePrefab(const YAML::Node& node, const std::string& file, int depth) {
  if (!node.IsMap() || !node["prefab"]) return node;
  std::string name = Scalar<std::string>(file, node["prefab"], "prefab", "a prefab name");
  if (!IsPlainName(name)) Fail(file, node["prefab"], "prefab", "'" + name + "' is not a prefab name");
  // Depths 0 to 7 are accepted. A prefab that names itself is therefore stopped on the ninth step
  // instead of recursing without end.
  if (depth >= kMaxPrefabDepth) Fail(file, node["prefab"], "prefab", "prefabs nested too deep (a loop?)");
  std::string prefabFile = PrefabPath(name);
  // The prefab's own document is shared by every instance (ParsedFileCache): merged into a clone.
  YAML::Node base = YAML::Clone(ResolvePrefab(SharedPrefabObject(prefabFile), prefabFile, depth + 1));
  if (!base.IsMap()) Fail(prefabFile, base, "object", "expected an object (a map with a name)");
  // Mistakes in the overrides are reported against the file that holds the instance, not the
  // prefab's.
  MergeObject(base, node, file);
  return base;
}

bool IsPlainName(const std::string& name) {
  // Dots and slashes are not in the set below, so a checked name cannot lead out of the folder it
  // is joined to.
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

std::string ScenePath(const std::string& sceneName) { return CurrentAssetsDir() + "/scenes/" + sceneName + ".yaml"; }
std::string PrefabPath(const std::string& prefabName) {
  return CurrentAssetsDir() + "/prefabs/" + prefabName + ".yaml";
}

YAML::Node Parse(const std::string& file) {
  std::string text;
  const bool read = AssetFile::ReadAll(file, text);
  if (!read) {
    SceneError e;
    e.file = file;
    e.message = "cannot open the file";
    throw SceneLoadException(e);
  }
  return ParseText(text, file);
}

YAML::Node ParseText(const std::string& text, const std::string& file) {
  try {
    // Empty text parses to a null node, which BuildScene accepts as an empty scene.
    return YAML::Load(text);
  } catch (const YAML::Exception& ex) {
    SceneError e;
    e.file = file;
    e.line = ex.mark.is_null() ? 0 : ex.mark.line + 1;
    e.message = "not valid YAML: " + ex.msg;
    throw SceneLoadException(e);
  }
}

YAML::Node ParsePrefab(const std::string& file) { return PrefabObjectOf(Parse(file), file); }

YAML::Node PrefabObjectOf(const YAML::Node& doc, const std::string& file) {
  if (!doc.IsMap() || !doc["object"]) {
    SceneError e;
    e.file = file;
    e.message = "a prefab file has one 'object'";
    throw SceneLoadException(e);
  }
  // This is a handle into the document, not a copy: a change to it would show in a document kept
  // by the cache. ResolvePrefab clones it for that reason.
  return doc["object"];
}

namespace {

// Builds one object and its subtree: resolves the prefab, checks the keys, creates the object,
// then adds transform values, components and children. References are only appended to b.refs,
// since their targets may not exist yet.
GameObject& BuildOne(const YAML::Node& given, Build& b, Transform* parent, int depth) {
  const std::string& file = b.file;
  const YAML::Node node = ResolvePrefab(given, file);
  if (!node.IsMap()) Fail(file, node, "object", "expected an object (a map with a name)");
  if (depth > kMaxDepth)
    Fail(file, node, "object", "children nested deeper than " + std::to_string(kMaxDepth) + " levels");
  // Charged before anything is created, so a file over its budget stops without making this
  // object.
  Spend(b, 1, node, "object");
  enum Field { kName, kTag, kLayer, kActive, kPosition, kRotation, kScale, kComponents, kChildren, kFields };
  static const char* const kKeys[kFields] = {"name",     "tag",   "layer",      "active",  "position",
                                             "rotation", "scale", "components", "children"};
  // The values are taken while the keys are checked: yaml-cpp's operator[] spells every key it does
  // not find into an error text through a string stream, and most objects leave most keys out.
  std::optional<YAML::Node> values[kFields];  // copies, never assigned: assigning a yaml-cpp node writes through
  for (auto it : node) {
    std::string key = Key(file, it.first, "an object");
    int known = -1;
    for (int k = 0; k < kFields && known < 0; ++k)
      if (key == kKeys[k]) known = k;
    // A misspelt key is an error here instead of being silently ignored.
    if (known < 0) Fail(file, it.first, "field '" + key + "' of an object", "unknown field");
    if (!values[known]) values[known].emplace(it.second);  // the first of a key given twice, as operator[] finds it
  }
  // A key that was left out yields an undefined node, which tests as false in the conditions
  // below.
  auto field = [&](Field k) { return values[k] ? *values[k] : YAML::Node(YAML::NodeType::Undefined); };
  if (!field(kName)) Fail(file, node, "name", "every object needs a name");
  std::string name = Scalar<std::string>(file, field(kName), "name", "a text");
  std::string label = "object '" + name + "'";
  // Read before the object is created, so a mistake in the name or in this flag leaves no object
  // behind.
  bool active = field(kActive) ? Scalar<bool>(file, field(kActive), "active of " + label, "true or false") : true;

  GameObject& go = GameObject::Create(name, b.scene);
  go.SetActive(active);
  if (parent) go.transform().SetParent(parent, false);
  if (field(kTag)) go.set_tag(Scalar<std::string>(file, field(kTag), "tag of " + label, "a text"));
  if (field(kLayer)) {
    int layer = Scalar<int>(file, field(kLayer), "layer of " + label, "a layer number 0-31");
    if (layer < 0 || layer > 31) Fail(file, field(kLayer), "layer of " + label, "expected a layer number 0-31");
    go.set_layer(layer);
  }
  Transform& t = go.transform();
  if (field(kPosition)) t.set_localPosition(Vec3(file, field(kPosition), "position of " + label));
  // Files hold rotations as Euler angles, the form WriteObject writes as well.
  if (field(kRotation)) t.set_localEulerAngles(Vec3(file, field(kRotation), "rotation of " + label));
  if (field(kScale)) t.set_localScale(Vec3(file, field(kScale), "scale of " + label));

  if (YAML::Node comps = field(kComponents)) {
    if (!comps.IsSequence()) Fail(file, comps, "components of " + label, "expected a list");
    for (auto c : comps) {
      if (!c.IsMap() || !c["type"]) Fail(file, c, "component of " + label, "expected a map with a type");
      Spend(b, 1, c, "component of " + label);
      std::string type = Scalar<std::string>(file, c["type"], "type of a component of " + label, "a text");
      if (type == "Transform") Fail(file, c["type"], "type", "the Transform is implicit; set position/rotation/scale");
      // Checked before AddComponent, so an unknown type is reported with its line in the file.
      if (!ComponentRegistry::Find(type))
        Fail(file, c["type"], "component of " + label, "unknown component '" + type + "'");
      Component* comp = go.AddComponent(type);
      // Marks where this component's references begin. An index stays valid when the vector grows
      // during Describe; an iterator or pointer might not.
      const size_t firstRef = b.refs.size();
      // The reader receives the budget too, so list elements inside components count towards the
      // same limit.
      YamlFieldReader reader(c, file, type + " on " + label, b.refs, &b.budget);
      try {
        comp->Describe(reader);
      } catch (SceneLoadException& e) {
        // A component's own check of what it read knows no place in the file: it is this component.
        if (!e.error.file.empty()) throw;
        SceneError at = e.error;
        at.file = file;
        at.line = c.Mark().line + 1;
        at.field = at.field.empty() ? type + " on " + label : at.field + " of " + type + " on " + label;
        throw SceneLoadException(at);
      }
      reader.Finish();
      // Records the holder, from which ResolveRefs starts for paths such as . and ./Child.
      for (size_t i = firstRef; i < b.refs.size(); ++i) b.refs[i].from = &go;
    }
  }
  if (YAML::Node children = field(kChildren)) {
    if (!children.IsSequence()) Fail(file, children, "children of " + label, "expected a list");
    // Children draw on the same Build, and the growing depth ends a list that contains itself
    // through an alias.
    for (auto ch : children) BuildOne(ch, b, &go.transform(), depth + 1);
  }
  return go;
}

}  // namespace

// Leaves the references unresolved in refs: the caller must pass them to ResolveRefs, with
// whichever roots and ids apply.
GameObject& BuildObject(const YAML::Node& node, const std::string& file, Scene& scene, Transform* parent,
                        std::vector<PendingRef>& refs) {
  Build b{file, scene, refs};
  // The explicit return type matters: without it the lambda would return the object by value.
  return Guarded(file, [&]() -> GameObject& { return BuildOne(node, b, parent, 0); });
}

void BuildScene(const YAML::Node& given, const std::string& file, Scene& scene) {
  Guarded(file, [&] {
    if (given.IsNull()) return;  // an empty file is an empty scene
    const YAML::Node doc = Expand(given, file);
    if (!doc.IsMap()) Fail(file, doc, "", "expected a map with 'objects'");
    // All top-level keys are checked before the first object is built.
    for (auto it : doc) {
      std::string key = Key(file, it.first, "the file");
      if (key != "objects") Fail(file, it.first, "field '" + key + "'", "unknown field (a scene file has 'objects')");
    }
    std::vector<PendingRef> refs;
    std::vector<GameObject*> roots;
    Build b{file, scene, refs};
    // A map without objects is accepted and builds nothing.
    if (YAML::Node objects = doc["objects"]) {
      if (!objects.IsSequence()) Fail(file, objects, "objects", "expected a list");
      for (auto o : objects) roots.push_back(&BuildOne(o, b, nullptr, 0));
    }
    // Runs after the last object, so an object may refer to one that comes later in the file.
    ResolveRefs(refs, roots);
  });
}

// Tries the text by really building it in the staging scene, and returns the error or an empty
// string if it builds.
std::string Check(const std::string& text, const std::string& file) {
  Runtime& rt = Runtime::Current();
  Scene& staging = rt.stagingScene();
  const size_t staged = staging.GetRootGameObjects().size();
  std::string why;
  try {
    BuildScene(ParseText(text, file), file, staging);
  } catch (const SceneLoadException& e) {
    why = e.what();
  }
  auto roots = staging.GetRootGameObjects();
  // Runs after success and failure alike. Only roots added by this call go: with 2 staged before
  // and 5 now, indices 4, 3 and 2 are destroyed.
  for (size_t i = roots.size(); i > staged; --i) rt.DestroyNow(*roots[i - 1]);
  return why;
}

// Finds the target of each reference in one of three ways: . or ./Child starts from the object
// that holds it, @17 looks up an instance id in byId, and any other text is a path beginning with
// a root's name. The first reference that fails throws; those before it are already assigned.
void ResolveRefs(std::vector<PendingRef>& refs, const std::vector<GameObject*>& roots,
                 const std::unordered_map<uint64_t, Object*>& byId) {
  for (auto& r : refs) {
    GameObject* target = nullptr;
    Object* exact = nullptr;
    if (r.from && (r.path == "." || r.path.rfind("./", 0) == 0)) {
      if (r.path == ".") {
        target = r.from;
      } else if (Transform* t = r.from->transform().Find(r.path.substr(2))) {
        target = &t->gameObject();
      }
    } else if (!r.path.empty() && r.path[0] == '@') {
      uint64_t id = std::strtoull(r.path.c_str() + 1, nullptr, 10);
      auto it = byId.find(id);
      if (it != byId.end()) exact = it->second;
      if (auto* go = dynamic_cast<GameObject*>(exact)) target = go;
      if (auto* c = dynamic_cast<Component*>(exact)) target = &c->gameObject();
    } else {
      auto slash = r.path.find('/');
      // Without a slash, slash is npos and the whole path is the root's name.
      std::string first = r.path.substr(0, slash);
      for (GameObject* root : roots) {
        if (root->name() != first) continue;
        if (slash == std::string::npos) {
          target = root;
        } else if (Transform* t = root->transform().Find(r.path.substr(slash + 1))) {
          target = &t->gameObject();
        }
        // The search goes on while nothing is found, so if two roots are named UI and only the
        // second has a child Bar, UI/Bar still resolves.
        if (target) break;
      }
    }
    if (!target) {
      SceneError e = r.where;
      e.message = "unresolved reference '" + r.path + "'";
      throw SceneLoadException(e);
    }
    // The target exists, but assign reports false when it does not offer what the field needs.
    if (!r.access.assign(*target)) {
      SceneError e = r.where;
      e.message = "'" + r.path + "' has no " + r.access.typeName;
      throw SceneLoadException(e);
    }
  }
}

// Writes the form that BuildOne reads, with refPath deciding how references are spelt; Instantiate
// passes instance ids. Tag, layer and active are written only when they differ from Untagged, 0
// and true.
YAML::Node WriteObject(GameObject& go, const std::function<std::string(const Object*)>& refPath) {
  YAML::Node n(YAML::NodeType::Map);
  n["name"] = go.name();
  if (go.tag() != "Untagged") n["tag"] = go.tag();
  if (go.layer() != 0) n["layer"] = go.layer();
  if (!go.activeSelf()) n["active"] = false;
  auto vec = [](Vector3 v) {
    YAML::Node s(YAML::NodeType::Sequence);
    s.SetStyle(YAML::EmitterStyle::Flow);
    s.push_back(v.x);
    s.push_back(v.y);
    s.push_back(v.z);
    return s;
  };
  Transform& t = go.transform();
  // Local values, because BuildOne sets them relative to the parent.
  n["position"] = vec(t.localPosition());
  n["rotation"] = vec(t.localEulerAngles());
  n["scale"] = vec(t.localScale());
  YAML::Node comps(YAML::NodeType::Sequence);
  for (auto& c : go.components()) {
    // The Transform is already covered by position, rotation and scale, and BuildOne refuses it as
    // a component. MapClone skips dying components too and depends on their absence here.
    if (c->IsTransform() || c->IsDestroyPending()) continue;
    YamlFieldWriter writer(refPath);
    c->Describe(writer);
    YAML::Node cn = writer.result();
    YAML::Node full(YAML::NodeType::Map);
    full["type"] = c->TypeName();
    for (auto it : cn) full[it.first] = it.second;
    comps.push_back(full);
  }
  if (comps.size() > 0) n["components"] = comps;
  YAML::Node children(YAML::NodeType::Sequence);
  // Dying children are left out, which MapClone in Instantiate.cpp has to match.
  for (auto& ch : go.children())
    if (!ch->IsDestroyPending()) children.push_back(WriteObject(*ch, refPath));
  if (children.size() > 0) n["children"] = children;
  return n;
}

}  // namespace engine::SceneFile
