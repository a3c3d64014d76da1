// UIGamePrepare: the screen before play — start the level, open the shop or switch the language.
// Shown on Game_Prepare, hidden on the other state events; it stays shown under the shop.
#pragma once
#include "game/ui/UIBasePanel.h"

class UIGamePrepare final : public UIBasePanel {
 public:
  const char* TypeName() const override { return "UIGamePrepare"; }

  engine::Ref<engine::Button> m_startBtn;
  engine::Ref<engine::Button> m_shopBtn;
  engine::Ref<engine::Button> m_languageBtn;  // optional: the next language, kept for the next run

  // GameController -> Shop (the shop panel shows over this one).
  void OpenShop();

  void Start() override;
  void Describe(engine::FieldVisitor& v) override;
};
