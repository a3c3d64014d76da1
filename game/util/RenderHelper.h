// Tov::RenderHelper: points on a thrown arc and on a circle, colour texts.
#pragma once
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
}

namespace Tov {

class RenderHelper {
 public:
  // Offset from m_startPos at `time` of a parabola to m_endPos that peaks `height` above the
  // straight line at maxTime / 2: zero at 0, m_endPos - m_startPos at maxTime.
  static engine::Vector3 GetProPosition(engine::Vector3 m_startPos, engine::Vector3 m_endPos, float height,
                                        float maxTime, float time);
  // Points on the horizontal circle every detlaTheta radians from angle 0, and the first point again
  // to close the outline. Empty for a detlaTheta that is not positive (it would never finish).
  static std::vector<engine::Vector3> GetCirclePointsAroundPos(engine::Vector3 centerPos, float radius,
                                                               float detlaTheta);
  // "#rrggbb" in lowercase, each channel times 255 cut towards zero; alpha ignored.
  static std::string ToHexColor(engine::Color color);
  // Only the authoring editor has shaders to reset.
  static void ResetShaderInEditor(engine::GameObject* go) { (void)go; }
};

}  // namespace Tov
