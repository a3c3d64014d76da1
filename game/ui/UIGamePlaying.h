// UIGamePlaying: the screen during play, with the testers' shortcuts: declare the level won or
// lost at once, add 2000 or take 500 coins (item 2010101). Part of the debug layer: only development
// builds have the component (a release build keeps only the coin item's id from here).
#pragma once
#include <cstdint>

#include "game/ui/UIBasePanel.h"

class UIGamePlaying final : public UIBasePanel {
 public:
  static constexpr int32_t kCoinItemId = 2010101;
  static constexpr int32_t kAddCoins = 2000;
  static constexpr int32_t kReduceCoins = 500;

  const char* TypeName() const override { return "UIGamePlaying"; }

  engine::Ref<engine::Button> m_winBtn;
  engine::Ref<engine::Button> m_loseBtn;
  engine::Ref<engine::Button> m_addCoinBtn;
  engine::Ref<engine::Button> m_reduceCoinBtn;

  void Start() override;
  void Describe(engine::FieldVisitor& v) override;
};
