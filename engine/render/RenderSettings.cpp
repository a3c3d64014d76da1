#include "engine/render/RenderSettings.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
Color g_fallbackAmbient{0.4f, 0.4f, 0.4f, 1.0f};
}

// Kept by the renderer so that every run starts from the default.
Color RenderSettings::ambientLight() {
  if (Renderer* r = Runtime::TryGet<Renderer>()) return r->ambientLight;
  return g_fallbackAmbient;
}

void RenderSettings::set_ambientLight(Color c) {
  if (Runtime::TryCurrent())
    Runtime::Get<Renderer>().ambientLight = c;
  else
    g_fallbackAmbient = c;
}

void SceneLighting::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("ambientLight", ambientLight);
}

BR_REGISTER_COMPONENT(SceneLighting);

}  // namespace engine
