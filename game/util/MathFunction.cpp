#include "game/util/MathFunction.h"

#include <cmath>

namespace {
constexpr float kDegreeToRadian = 0.017453292f;
}  // namespace

engine::Vector3 MathFunction::GetVectorTF(engine::Vector3 beginPoint, float distance, float degree) {
  const float a = degree * kDegreeToRadian;
  return beginPoint + engine::Vector3(std::sin(a) * distance, 0.0f, std::cos(a) * distance);
}
