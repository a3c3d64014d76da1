#include "engine/ui/Button.h"

#include "engine/core/ComponentRegistry.h"

namespace engine {

BR_REGISTER_COMPONENT(Button);

void Button::OnPointerClick(const PointerEventData&) {
  if (isActiveAndEnabled() && IsInteractable()) onClick.Invoke();
}

}  // namespace engine
