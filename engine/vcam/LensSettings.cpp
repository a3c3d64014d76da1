/*
 * Supplies the mode override names and blends two lenses.
 */
#include "engine/vcam/LensSettings.h"

#include <array>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
// Same order as LensModeOverride, so an enumerator's value is the index of its name.
constexpr std::array<const char*, 3> kModeNames = {"None", "Perspective", "Orthographic"};
}

std::span<const char* const> EnumNames(LensModeOverride) { return kModeNames; }

LensSettings LensSettings::Lerp(const LensSettings& a, const LensSettings& b, float t) {
  if (t >= 1) return b;
  // Copying b first carries its mode override over; the numbers are then mixed, so views of 60 and
  // 40 give 55 at t = 0.25.
  LensSettings out = b;
  out.fieldOfView = Mathf::Lerp(a.fieldOfView, b.fieldOfView, t);
  out.orthographicSize = Mathf::Lerp(a.orthographicSize, b.orthographicSize, t);
  out.nearClipPlane = Mathf::Lerp(a.nearClipPlane, b.nearClipPlane, t);
  out.farClipPlane = Mathf::Lerp(a.farClipPlane, b.farClipPlane, t);
  return out;
}

}  // namespace engine
