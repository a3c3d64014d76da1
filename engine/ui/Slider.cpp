/*
 * Turns pointer positions and code-set numbers into one stored value, and that value into anchors
 * on the fill and handle. Each write goes through Clamp and then UpdateVisuals, so the drawing
 * follows the value. A press or drag becomes a fraction of the track in SetFromPointer, then takes
 * the same route as set_value and its change event.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

BR_REGISTER_COMPONENT(Slider);

std::span<const char* const> EnumNames(Slider::Direction) {
  static const char* const names[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
  return names;
}

void Slider::Describe(FieldVisitor& v) {
  Selectable::Describe(v);
  v("minValue", minValue);
  v("maxValue", maxValue);
  v("wholeNumbers", wholeNumbers);
  v("value", value_);
  v("direction", direction);
  v("fillRect", fillRect);
  v("handleRect", handleRect);
}

// Accepts bounds in either order, since std::clamp needs lo <= hi.
float Slider::Clamp(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

// Clamps again on reading because Describe fills value_ directly and the bounds are public fields
// that can change after a write.
float Slider::value() const { return Clamp(value_); }

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

void Slider::set_value(float v) {
  // Compares clamped values: with bounds 0..1 and value 1, setting 5 stores 1 again and raises no
  // event.
  float before = value();
  SetValueWithoutNotify(v);
  if (value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  // Equal bounds would divide by zero below. Swapped bounds still work: min 10, max 0, value 7.5
  // gives -2.5 / -10 = 0.25.
  if (maxValue == minValue) return 0;
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::Start() { UpdateVisuals(); }

// Only the anchors on the slider's axis change. At t = 0.25 a reversed slider fills 0.75..1 and
// puts its handle at 0.75.
void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = vertical ? 1 : 0;
  auto set = [axis](Vector2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (RectTransform* fill = fillRect.get()) {
    Vector2 lo = fill->anchorMin, hi = fill->anchorMax;
    set(lo, reversed ? 1 - t : 0);
    set(hi, reversed ? 1 : t);
    fill->anchorMin = lo;
    fill->anchorMax = hi;
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 lo = handle->anchorMin, hi = handle->anchorMax;
    set(lo, reversed ? 1 - t : t);
    set(hi, reversed ? 1 - t : t);
    handle->anchorMin = lo;
    handle->anchorMax = hi;
  }
}

void Slider::SetFromPointer(Vector2 screen) {
  RectTransform* track = nullptr;
  for (RectTransform* part : {handleRect.get(), fillRect.get()}) {
    if (!part || track) continue;
    // A parent without a RectTransform leaves track null, so the next part is tried.
    if (GameObject* parent = part->gameObject().parent()) track = parent->GetComponent<RectTransform>();
  }
  if (!track) track = gameObject().GetComponent<RectTransform>();
  if (!track) return;
  Rect r = track->screenRect();
  bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
  float span = vertical ? r.height : r.width;
  if (span <= 0) return;
  float t = std::clamp(((vertical ? screen.y - r.y : screen.x - r.x)) / span, 0.0f, 1.0f);
  // Mirrors UpdateVisuals: pressing a quarter along a RightToLeft track gives 0.75.
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  set_normalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (isActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
  Selectable::OnDrag(e);
  if (isActiveAndEnabled() && IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
