/*
 * Answers both questions from a UiFrame computed for the widget at each call.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/ui/RectTransform.h"

namespace engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& localPoint) {
  UiFrame f;
  // On failure localPoint keeps the caller's value.
  if (!rect.frame(f)) return false;
  localPoint = f.ScreenToLocal(screenPoint);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
  UiFrame f;
  // A widget without a frame contains no point.
  return rect.frame(f) && f.ScreenRect().Contains(screenPoint);
}

}  // namespace engine
