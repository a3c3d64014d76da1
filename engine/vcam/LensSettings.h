// LensSettings: what a shot asks of the camera's optics. The projection mode is left to the camera
// (and to whoever switches it, such as a projection transition) unless the shot overrides it.
#pragma once
#include <span>

#include "engine/core/Fields.h"

namespace engine {

enum class LensModeOverride { None, Perspective, Orthographic };
std::span<const char* const> EnumNames(LensModeOverride);

struct LensSettings {
  float fieldOfView = 60.0f;      // vertical, degrees
  float orthographicSize = 5.0f;  // half the view height in world units
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  LensModeOverride modeOverride = LensModeOverride::None;

  bool operator==(const LensSettings&) const = default;
  // Numbers interpolate; the mode override is the destination's as soon as the blend starts.
  static LensSettings Lerp(const LensSettings& a, const LensSettings& b, float t);

  void Describe(FieldVisitor& v) {
    v("fieldOfView", fieldOfView);
    v("orthographicSize", orthographicSize);
    v("nearClipPlane", nearClipPlane);
    v("farClipPlane", farClipPlane);
    v("modeOverride", modeOverride);
  }
};

}  // namespace engine
