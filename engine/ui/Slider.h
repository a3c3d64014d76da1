// Slider: a value between minValue and maxValue set by pressing or dragging along its track. The
// track is the parent rectangle of the handle (else of the fill, else the slider itself). The fill
// is stretched from the start of the track to the value and the handle sits at the value, by their
// anchors. Changing the value (by the pointer or by code) runs onValueChanged with the new value;
// SetValueWithoutNotify does not.
#pragma once
#include <span>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider final : public Selectable {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Direction direction = Direction::LeftToRight;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  UiEvent<float> onValueChanged;

  const char* TypeName() const override { return "Slider"; }
  void Describe(FieldVisitor& v) override;
  void Start() override;
  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;

  float value() const;
  void set_value(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void set_normalizedValue(float t) { set_value(minValue + (maxValue - minValue) * t); }

 private:
  float Clamp(float v) const;
  void UpdateVisuals();
  void SetFromPointer(Vector2 screen);
  float value_ = 0;
};

std::span<const char* const> EnumNames(Slider::Direction);

}  // namespace engine
