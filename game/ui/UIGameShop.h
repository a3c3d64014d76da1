// UIGameShop: the shop, a side screen of the prepare screen. Shown on System_Shop; its close button
// goes back to GamePrepare and then hides the shop (nothing else hides it). Its ad button asks for
// a rewarded video and pays kAdCoins when the ad was watched to the end.
#pragma once
#include <cstdint>

#include "game/ui/UIBasePanel.h"

class UIGameShop final : public UIBasePanel {
 public:
  const char* TypeName() const override { return "UIGameShop"; }

  static constexpr const char* kAdCoinsPosition = "ShopAdCoins";
  static constexpr int32_t kAdCoins = 200;

  engine::Ref<engine::Button> m_closeBtn;
  engine::Ref<engine::Button> m_adCoinsBtn;

  void Start() override;
  void Describe(engine::FieldVisitor& v) override;
};
