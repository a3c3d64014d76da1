// UIGameWin: the win screen. Its next button passes the level (saved) and loads the next one; the
// panel locks on the first press and also ignores presses while a scene change runs, so a double
// tap passes one level and starts one change.
#pragma once
#include "game/ui/UIBasePanel.h"

class UIGameWin final : public UIBasePanel {
 public:
  const char* TypeName() const override { return "UIGameWin"; }

  engine::Ref<engine::Button> m_nextBtn;

  void Start() override;
  void Describe(engine::FieldVisitor& v) override;

 protected:
  bool AcceptPress(const char* what) const override;
};
