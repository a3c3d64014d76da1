// UIGameShop: the shop, a side screen of the prepare screen. Shown on System_Shop; its close button
// goes back to GamePrepare and then hides the shop (nothing else hides it).
#pragma once
#include "game/ui/UIBasePanel.h"

class UIGameShop final : public UIBasePanel {
 public:
  const char* TypeName() const override { return "UIGameShop"; }

  engine::Ref<engine::Button> m_closeBtn;

  void Start() override;
  void Describe(engine::FieldVisitor& v) override;
};
