// Quaternion::AngleAxis about one of the six unit axes (±x, ±y, ±z) to the last bit: normalising
// such an axis gives it back unchanged, so the square root and divisions are left out (0 * s
// keeps the zeros' signs). For the clips and gaits that turn a part about a fixed axis every frame.
#pragma once
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

inline Quaternion AboutUnitAxis(float degrees, Vector3 axis) {
  const float half = degrees * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
}

}  // namespace engine
