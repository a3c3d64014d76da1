// Toggle: an on/off switch. A click flips isOn. Setting isOn to a different value (by a click or
// by code) runs onValueChanged with the new value; SetIsOnWithoutNotify does not. The optional
// graphic (a checkmark) is drawn only while the toggle is on.
#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle final : public Selectable {
 public:
  Ref<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  const char* TypeName() const override { return "Toggle"; }
  void Describe(FieldVisitor& v) override;
  void OnPointerClick(const PointerEventData& e) override;
  void CollectTints(std::vector<std::pair<Graphic*, Color>>& out) const override;

  bool isOn() const { return isOn_; }
  void set_isOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn_ = on; }

 private:
  bool isOn_ = true;
};

}  // namespace engine
