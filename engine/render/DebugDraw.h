// Debug lines in world space, drawn over the scene by every base camera that draws to the screen
// (depth-tested against it). One frame by default, or for `duration` seconds of game time.
#pragma once
#include "engine/math/Geometry.h"
#include "engine/math/Quaternion.h"

namespace engine {

class DebugDraw {
 public:
  static void Line(Vector3 from, Vector3 to, Color color = Color::white(), float duration = 0.0f);
  static void Ray(Vector3 origin, Vector3 direction, Color color = Color::white(), float duration = 0.0f);
  // The twelve edges of a box of `size` centred on `center`, turned by `rotation`.
  static void WireBox(Vector3 center, Vector3 size, Color color = Color::white(),
                      Quaternion rotation = Quaternion::identity(), float duration = 0.0f);
  static void WireBox(const Bounds& bounds, Color color = Color::white(), float duration = 0.0f);
};

}  // namespace engine
