// Conversions between screen points and widget rectangles. Canvases are screen-space overlays, so
// no camera is involved: screen pixels (origin bottom-left) map straight to canvas units.
#pragma once
#include "engine/math/Vector.h"

namespace engine {

class RectTransform;

class RectTransformUtility {
 public:
  // The point in `rect`'s own coordinates (canvas units, origin at its pivot) under a screen point;
  // false when the rectangle is not under an active canvas.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint, Vector2& localPoint);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
};

}  // namespace engine
