#ifdef BR_DEVELOPMENT
#include "game/ui/UIDebugPlaying.h"

#include <any>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Find.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvent.h"
#include "game/input/JoyStick.h"
#include "game/logging/Debugger.h"
#include "game/save/GameSaver.h"
#include "game/save/ObjItem.h"
#include "game/save/ObjPlayer.h"
#include "game/state/IGameController.h"

BR_REGISTER_COMPONENT(UIDebugPlaying);

namespace {
constexpr engine::Rect kFullView{0, 0, 1, 1};

// The panel is open on the ready screen, where the level has not started: a level only ends once
// it was played, so the button starts it first, and the funnel sees a start for every end.
void PlayThenEnd(EGameState end) {
  IGameController& controller = IGameController::Instance();
  if (controller.GameState() == EGameState::GamePrepare) controller.ChangeState(EGameState::GamePlaying);
  controller.ChangeState(end);
}
}  // namespace

void UIDebugPlaying::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("m_winBtn", m_winBtn);
  v("m_loseBtn", m_loseBtn);
  v("m_addCoinBtn", m_addCoinBtn);
  v("m_showInfoTog", m_showInfoTog);
  v("m_screenScaleTog", m_screenScaleTog);
  v("m_joystickTog", m_joystickTog);
  v("m_navMeshTog", m_navMeshTog);
  v("m_screenW", m_screenW);
  v("m_screenH", m_screenH);
}

void UIDebugPlaying::Start() {
  engine::GameObject& self = gameObject();
  // A new UI scene comes with the next level, whose cameras start with their full view again.
  engine::Canvas::SetViewport(kFullView);
  if (engine::Button* b = m_winBtn.get()) b->onClick.AddListener(self, [] { PlayThenEnd(EGameState::GameWin); });
  if (engine::Button* b = m_loseBtn.get()) b->onClick.AddListener(self, [] { PlayThenEnd(EGameState::GameLose); });
  if (engine::Button* b = m_addCoinBtn.get())
    b->onClick.AddListener(self, [] {
      ObjItem* coins = GameSaver::Instance().Record().bag.GetItem(kCoinItemId);
      if (!coins) {
        Tov::Debugger::LogError("[Tovka] 背包里没有道具 id={0}", kCoinItemId);
        return;
      }
      coins->Add(kAddCoins);
    });
  if (engine::Toggle* t = m_showInfoTog.get())
    t->onValueChanged.AddListener(self, [this](bool on) { OnShowInfoChanged(on); });
  if (engine::Toggle* t = m_screenScaleTog.get())
    t->onValueChanged.AddListener(self, [this](bool on) { OnScreenScaleChanged(on); });
  if (engine::Toggle* t = m_joystickTog.get()) {
    t->onValueChanged.AddListener(self, [this](bool on) { OnJoystickChanged(on); });
    const JoyStick* joystick = engine::FindObjectOfType<JoyStick>(true);
    t->set_isOn(joystick && joystick->Initialized());
  }
  if (engine::Toggle* t = m_navMeshTog.get()) {
    // The view belongs to the run, not to the UI scene: a new level's panel shows it as it was.
    const engine::NavMeshWorld* world = engine::Runtime::TryGet<engine::NavMeshWorld>();
    t->set_isOn(world && world->drawDebug);
    t->onValueChanged.AddListener(self, [](bool on) { OnNavMeshChanged(on); });
  }
}

void UIDebugPlaying::OnNavMeshChanged(bool on) {
  if (auto* world = engine::Runtime::TryGet<engine::NavMeshWorld>()) world->drawDebug = on;
}

void UIDebugPlaying::OnShowInfoChanged(bool on) {
  EventManager::Instance().TriggerEvent(GameEvent(EEventType::Debug_Info, std::any(on)));
}

engine::Rect UIDebugPlaying::NextViewport(const engine::Rect& current, int screenWidth, int screenHeight) const {
  if (!(current == kFullView) || screenHeight <= 0 || m_screenW == 0) return kFullView;
  const float h = m_screenH * (static_cast<float>(screenWidth) / static_cast<float>(screenHeight)) / m_screenW;
  return {0, (1 - h) * 0.5f, 1, h};
}

void UIDebugPlaying::OnScreenScaleChanged(bool) {
  // Every change flips the view, whichever way the switch went; the widgets are framed with it.
  for (engine::Camera* cam : engine::Camera::allCameras())
    cam->rect = NextViewport(cam->rect, engine::Screen::width(), engine::Screen::height());
  engine::Canvas::SetViewport(
      NextViewport(engine::Canvas::viewport(), engine::Screen::width(), engine::Screen::height()));
}

void UIDebugPlaying::OnJoystickChanged(bool on) {
  JoyStick* joystick = engine::FindObjectOfType<JoyStick>(true);
  if (!joystick) return;
  if (on) {
    joystick->Register();
  } else {
    joystick->Cancel();
    joystick->gameObject().SetActive(false);
  }
}
#endif
