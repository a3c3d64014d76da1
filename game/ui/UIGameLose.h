// UIGameLose: the lose screen. Its restart button loads the same level again; guarded like the
// win screen's next button (one change per double tap).
#pragma once
#include "game/ui/UIBasePanel.h"

class UIGameLose final : public UIBasePanel {
 public:
  const char* TypeName() const override { return "UIGameLose"; }

  engine::Ref<engine::Button> m_restartBtn;

  void Start() override;
  void Describe(engine::FieldVisitor& v) override;

 protected:
  bool AcceptPress(const char* what) const override;
};
