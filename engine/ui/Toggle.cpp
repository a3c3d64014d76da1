/*
 * Keeps the on/off state, flips it on a click and hides the graphic through its tint while off.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/ClickSound.h"

namespace engine {

BR_REGISTER_COMPONENT(Toggle);

void Toggle::Describe(FieldVisitor& v) {
  Selectable::Describe(v);
  v("isOn", isOn_);
  v("graphic", graphic);
}

void Toggle::set_isOn(bool on) {
  if (on == isOn_) return;
  // Stored before the listeners run: one that reads isOn sees the new value, and one that sets it
  // again stops at the check above.
  isOn_ = on;
  onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  PlayClickSound(*this, {});
  set_isOn(!isOn_);
}

void Toggle::CollectTints(std::vector<std::pair<Graphic*, Color>>& out) const {
  Selectable::CollectTints(out);
  if (Graphic* g = graphic.get(); g && !isOn_) out.emplace_back(g, Color::clear());
}

}  // namespace engine
