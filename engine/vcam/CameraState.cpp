/*
 * Mixes two camera states, handing back b itself once t reaches 1.
 */
#include "engine/vcam/CameraState.h"

namespace engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
  if (t >= 1) return b;
  // The pose is exactly a's here, but the lens already carries b's mode override.
  if (t <= 0) return {a.position, a.rotation, LensSettings::Lerp(a.lens, b.lens, 0)};
  return {Vector3::Lerp(a.position, b.position, t), Quaternion::Slerp(a.rotation, b.rotation, t),
          LensSettings::Lerp(a.lens, b.lens, t)};
}

}  // namespace engine
