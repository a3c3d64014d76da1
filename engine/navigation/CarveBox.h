// CarveBox: a box standing upright in the world and turned about y by `yaw` radians. The angle
// follows Detour and the engine alike: the box's local +x axis points along (cos yaw, 0, -sin yaw).
#pragma once
#include "engine/math/Vector.h"

namespace engine {

struct CarveBox {
  Vector3 center;
  Vector3 halfExtents;
  float yaw = 0.0f;
  bool operator==(const CarveBox&) const = default;
};

}  // namespace engine
