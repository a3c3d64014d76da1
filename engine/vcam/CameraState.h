// CameraState: where a shot puts the camera and with what lens; what the brain blends and applies.
#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/vcam/LensSettings.h"

namespace engine {

struct CameraState {
  Vector3 position;
  Quaternion rotation;
  LensSettings lens;

  // Position and lens straight, rotation along the shortest arc.
  static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace engine
