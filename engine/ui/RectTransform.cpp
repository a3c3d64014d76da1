/*
 * Holds a widget's layout fields and answers where they put it. Each query computes a new UiFrame,
 * so a changed field shows at the next call. The setters only write fields.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

BR_REGISTER_COMPONENT(RectTransform);

void RectTransform::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("anchorMin", anchorMin);
  v("anchorMax", anchorMax);
  v("pivot", pivot);
  v("anchoredPosition", anchoredPosition);
  v("sizeDelta", sizeDelta);
}

bool RectTransform::frame(UiFrame& out) const { return ComputeUiFrame(gameObject(), out); }

Rect RectTransform::rect() const {
  UiFrame f;
  return frame(f) ? f.local : Rect{};
}

Rect RectTransform::screenRect() const {
  UiFrame f;
  return frame(f) ? f.ScreenRect() : Rect{};
}

Canvas* RectTransform::canvas() const {
  UiFrame f;
  return frame(f) ? f.canvas : nullptr;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  UiFrame f;
  float parentSpan = 0;
  // With anchors 0.25 to 0.75 in a parent 400 wide the span is 200, so a size of 150 stores -50.
  // Without a parent frame the span stays 0 and sizeDelta becomes the size itself.
  if (GameObject* p = gameObject().parent(); p && ComputeUiFrame(*p, f))
    parentSpan = axis == 0 ? f.local.width * (anchorMax.x - anchorMin.x) : f.local.height * (anchorMax.y - anchorMin.y);
  (axis == 0 ? sizeDelta.x : sizeDelta.y) = size - parentSpan;
}

void RectTransform::SetFixed(Vector2 anchorAndPivot, Vector2 position, Vector2 size) {
  anchorMin = anchorMax = pivot = anchorAndPivot;
  anchoredPosition = position;
  sizeDelta = size;
}

void RectTransform::SetStretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  sizeDelta = {-(left + right), -(bottom + top)};
  // Uneven margins shift the centre: left 10 and right 30 in a width of 200 give width 160 and
  // offset -10, so the edges lie at 10 and 170.
  anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

}  // namespace engine
