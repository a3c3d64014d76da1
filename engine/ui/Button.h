// Button: a click is a press and a release over the same button while it is interactable; a
// release elsewhere (the press dragged off) is no click. onClick listeners run in the pointer phase
// of the frame, before components' Update.
#pragma once
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button final : public Selectable {
 public:
  UiEvent<> onClick;
  // Played on each click; empty plays the enclosing canvas's clickSound.
  std::string clickSound;

  const char* TypeName() const override { return "Button"; }
  void Describe(FieldVisitor& v) override;
  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace engine
