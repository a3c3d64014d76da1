// Selectable: the base of the widgets a player presses (Button, Toggle, Slider). It owns the
// interactable switch and the colour tint of its target graphic (normal, pressed, disabled).
// A selectable is interactable when its own switch is on and no CanvasGroup above it says otherwise.
// A press over a selectable that is not interactable still lands on it (the press is consumed and
// nothing happens), as a greyed-out button swallows a tap.
#pragma once
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

struct ColorBlock {
  Color normalColor = Color::white();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  void Describe(FieldVisitor& v);
};

class Selectable : public Component, public PointerHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;  // empty: the Graphic on this object
  ColorBlock colors;

  void Describe(FieldVisitor& v) override;
  bool IsInteractable() const;
  // Held down by a pointer that is still over it.
  bool isPressed() const { return pressedBy_ != kNone && pointerInside_; }
  // The graphic tinted by this selectable, and the tint it gets now.
  Graphic* tintedGraphic() const;
  Color CurrentTint() const;
  // Colour multipliers this widget applies to graphics when drawing (its tint; a toggle's checkmark).
  virtual void CollectTints(std::vector<std::pair<Graphic*, Color>>& out) const;

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 protected:
  // Whether the pointer's current hit belongs to this selectable (for a press dragged off and back).
  bool HitIsMine(const PointerEventData& e) const;

 private:
  static constexpr int kNone = -1000;
  int pressedBy_ = kNone;
  bool pointerInside_ = false;
};

}  // namespace engine
