// MathFunction: static geometry helpers over the scene's single-precision vectors (y up, ground in
// the x-z plane). The enemy spawner places its spawns with GetVectorTF.
#pragma once
#include "engine/math/Vector.h"

class MathFunction {
 public:
  MathFunction() = delete;

  // The point `distance` away from `beginPoint` in the horizontal plane, `degree` clockwise from +z
  // seen from above (0 along +z, 90 along +x); the height of `beginPoint` is kept. Everything runs
  // in single precision, with the float value of pi/180, so that results match the level data to
  // the last bit (90 degrees leaves a z offset of about -2.2e-7, not 0).
  static engine::Vector3 GetVectorTF(engine::Vector3 beginPoint, float distance, float degree);
};
