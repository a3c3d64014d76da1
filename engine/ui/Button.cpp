/*
 * Turns a delivered pointer click into the button's sound and then its onClick listeners, provided
 * the button is active, enabled and interactable at that moment.
 */
#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/ClickSound.h"

namespace engine {

BR_REGISTER_COMPONENT(Button);

void Button::Describe(FieldVisitor& v) {
  Selectable::Describe(v);
  v("clickSound", clickSound);
}

void Button::OnPointerClick(const PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  PlayClickSound(*this, clickSound);
  onClick.Invoke();
}

}  // namespace engine
