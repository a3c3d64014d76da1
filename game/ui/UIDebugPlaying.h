// UIDebugPlaying: the debug panel's buttons and switches (development builds only): win or lose
// the level at once (a level still waiting on its ready screen is started first), add 1000 coins, the frame-rate
// display, a simulated screen of shape m_screenW : m_screenH (4 : 5) as a band across the middle of every full-view
// camera, the on-screen joystick and the navigation mesh's lines over the level (off until switched on;
// the switch holds for the rest of the run).
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // defines how Ref fields are described
#include "engine/core/Ref.h"
#include "engine/math/Geometry.h"

namespace engine {
class Button;
class Toggle;
}  // namespace engine

class UIDebugPlaying final : public engine::Component {
 public:
  static constexpr int32_t kCoinItemId = 2010101;
  static constexpr int32_t kAddCoins = 1000;

  const char* TypeName() const override { return "UIDebugPlaying"; }

  engine::Ref<engine::Button> m_winBtn;
  engine::Ref<engine::Button> m_loseBtn;
  engine::Ref<engine::Button> m_addCoinBtn;
  engine::Ref<engine::Toggle> m_showInfoTog;
  engine::Ref<engine::Toggle> m_screenScaleTog;
  engine::Ref<engine::Toggle> m_joystickTog;
  engine::Ref<engine::Toggle> m_navMeshTog;
  float m_screenW = 4;
  float m_screenH = 5;

  // The viewport a camera gets from the screen-shape switch: the band for a full view, the full
  // view for anything else.
  engine::Rect NextViewport(const engine::Rect& current, int screenWidth, int screenHeight) const;

  void OnShowInfoChanged(bool on);
  void OnScreenScaleChanged(bool on);
  void OnJoystickChanged(bool on);
  static void OnNavMeshChanged(bool on);

  void Start() override;
  void Describe(engine::FieldVisitor& v) override;
};
