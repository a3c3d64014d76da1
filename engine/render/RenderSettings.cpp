/*
 * Blends the ambient light for a surface's tilt and finds the look in force, which is the running
 * Renderer's own or, without one, a fallback shared by the whole process; SceneLighting's values
 * are listed for visitors here.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
SceneLook g_fallback;
constexpr const char* kAmbientModeNames[] = {"Flat", "Hemisphere"};
}  // namespace

std::span<const char* const> EnumNames(AmbientMode) { return kAmbientModeNames; }

Color SceneLook::AmbientFor(float up) const {
  if (ambientMode == AmbientMode::Flat) return ambientLight;
  // Maps normal.y from -1..1 to 0..1: a wall with up = 0 gets t = 0.5, half ground and half sky.
  float t = std::clamp(up * 0.5f + 0.5f, 0.0f, 1.0f);
  return Color::Lerp(ambientGroundColor, ambientSkyColor, t);
}

SceneLook& RenderSettings::current() {
  if (Renderer* r = Runtime::TryGet<Renderer>()) return r->look;
  return g_fallback;
}

void SceneLighting::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("ambientLight", look.ambientLight);
  v("ambientMode", look.ambientMode);
  v("ambientSkyColor", look.ambientSkyColor);
  v("ambientGroundColor", look.ambientGroundColor);
  v("sky", look.sky);
  v("skyTopColor", look.skyTopColor);
  v("skyHorizonColor", look.skyHorizonColor);
}

BR_REGISTER_COMPONENT(SceneLighting);

}  // namespace engine
