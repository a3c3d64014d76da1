/*
 * Lists the objects of all scenes as text, one line each with scene, path, state, position and
 * components. Every parent comes before its children, and inactive objects are included. Component
 * fields are obtained by running Describe with a YAML writer.
 */
#include "engine/scene/SceneDump.h"

#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/scene/YamlFields.h"

namespace engine {
namespace {

void DumpObject(std::ostringstream& out, const Scene& scene, GameObject& go) {
  out << scene.name() << " | " << go.path() << " | " << (go.activeInHierarchy() ? "active" : "inactive") << " | "
      << ToString(go.transform().position()) << " |";
  for (auto& c : go.components()) {
    if (c->IsTransform()) continue;
    // References are printed as paths; one to a component shows the path of the object that holds
    // it.
    YamlFieldWriter writer([](const Object* o) {
      if (auto* g = dynamic_cast<const GameObject*>(o)) return g->path();
      if (auto* comp = dynamic_cast<const Component*>(o)) return comp->gameObject().path();
      return std::string("?");
    });
    c->Describe(writer);
    YAML::Emitter e;
    // Flow style keeps maps and lists inline, so that an object stays on one line.
    e.SetMapFormat(YAML::Flow);
    e.SetSeqFormat(YAML::Flow);
    e << writer.result();
    out << " " << c->TypeName() << (c->enabled() ? "" : "(disabled)") << e.c_str();
  }
  out << "\n";
  for (auto& ch : go.children()) DumpObject(out, scene, *ch);
}

}  // namespace

std::string DumpLoadedObjects() {
  std::ostringstream out;
  Runtime& rt = Runtime::Current();
  std::vector<Scene*> scenes = rt.scenes();
  // Added to a local copy of the list, so the runtime's own scenes are unaffected.
  scenes.push_back(&rt.persistentScene());
  for (Scene* s : scenes)
    for (GameObject* root : s->GetRootGameObjects()) DumpObject(out, *s, *root);
  return out.str();
}

}  // namespace engine
