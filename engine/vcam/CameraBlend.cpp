/*
 * Maps the time since a switch to the weight of the incoming shot, along the curve its style
 * picks.
 */
#include "engine/vcam/CameraBlend.h"

#include <array>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
// Must keep the order of the CameraBlendStyle values.
constexpr std::array<const char*, 7> kStyleNames = {"Cut",    "EaseInOut", "EaseIn", "EaseOut",
                                                    "HardIn", "HardOut",   "Linear"};
}

std::span<const char* const> EnumNames(CameraBlendStyle) { return kStyleNames; }

float CameraBlendDefinition::Weight(float elapsed) const {
  // Also covers a time of zero or less, so the division below is never by zero.
  if (isCut()) return 1;
  float t = Mathf::Clamp01(elapsed / time);
  switch (style) {
    case CameraBlendStyle::Cut:
      return 1;
    case CameraBlendStyle::EaseInOut:
      // Slow at both ends: t = 0.25 gives about 0.16, t = 0.5 gives 0.5.
      return t * t * (3 - 2 * t);
    case CameraBlendStyle::EaseIn:
      return t * t;  // slow away from the old shot
    case CameraBlendStyle::EaseOut:
      return 1 - (1 - t) * (1 - t);  // slow into the new shot
    case CameraBlendStyle::HardIn:
      // Fastest at the start: t = 0.25 already gives about 0.58, against about 0.02 for the cube
      // below.
      return 1 - (1 - t) * (1 - t) * (1 - t);
    case CameraBlendStyle::HardOut:
      return t * t * t;
    case CameraBlendStyle::Linear:
      return t;
  }
  return t;
}

}  // namespace engine
