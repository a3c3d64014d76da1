/*
 * Computes points on a thrown arc and on a closed circle, and writes a colour as text, in
 * functions that share no state.
 */
#include "game/util/RenderHelper.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace Tov {

engine::Vector3 RenderHelper::GetProPosition(engine::Vector3 m_startPos, engine::Vector3 m_endPos, float height,
                                             float maxTime, float time) {
  // Needs two different points and a maxTime other than zero, as both end up as divisors. For
  // distance 10 and maxTime 2, time 1 gives s = h = 5, so the square vanishes and the rise is the
  // full height.
  const float distance = engine::Vector3::Distance(m_startPos, m_endPos);
  const float s = distance / maxTime * time;
  const float h = distance / 2.0f;
  return (m_endPos - m_startPos).normalized() * s +
         engine::Vector3::up() * (height - (s - h) * (s - h) * height / (h * h));
}

std::vector<engine::Vector3> RenderHelper::GetCirclePointsAroundPos(engine::Vector3 centerPos, float radius,
                                                                    float detlaTheta) {
  std::vector<engine::Vector3> points;
  // Written as a negation so that NaN is turned away too.
  if (!(detlaTheta > 0.0f)) return points;
  for (float a = 0.0f; a < 6.2831855f; a += detlaTheta)
    points.emplace_back(centerPos.x + std::cos(a) * radius, centerPos.y, centerPos.z + std::sin(a) * radius);
  if (!points.empty()) points.push_back(points.front());
  return points;
}

std::string RenderHelper::ToHexColor(engine::Color color) {
  // As an integer's hexadecimal text: a negative channel shows its 32-bit two's complement.
  const auto hex = [](float channel) {
    // The signed cast comes first because converting a negative float straight to unsigned is
    // undefined. 0.5 gives 127 and so "7f"; two digits are a minimum, so 2.0 gives "1fe".
    return fmt::format("{:02x}", static_cast<uint32_t>(static_cast<int32_t>(channel * 255.0f)));
  };
  return "#" + hex(color.r) + hex(color.g) + hex(color.b);
}

}  // namespace Tov
