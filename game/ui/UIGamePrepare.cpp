/*
 * Runs the screen before play: Game_Prepare shows it, and the playing, win and lose events hide
 * it. Its start and shop buttons change the controller's state, while the language button works on
 * the string table and leaves the state alone. Start wires all of this once.
 */
#include "game/ui/UIGamePrepare.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Strings.h"
#include "game/events/EventHandle.h"
#include "game/events/EventManager.h"
#include "game/state/IGameController.h"

BR_REGISTER_COMPONENT(UIGamePrepare);

void UIGamePrepare::Describe(engine::FieldVisitor& v) {
  UIBasePanel::Describe(v);
  v("m_startBtn", m_startBtn);
  v("m_shopBtn", m_shopBtn);
  v("m_languageBtn", m_languageBtn);
}

// System_Shop has no listener here, which is why opening the shop leaves this panel visible
// underneath.
void UIGamePrepare::Start() {
  EventManager& events = EventManager::Instance();
  events.AddListener(EEventType::Game_Prepare, EventHandle::Bind(this, &UIGamePrepare::Show), gameObject());
  events.AddListener(EEventType::Game_Playing, EventHandle::Bind(this, &UIGamePrepare::Hide), gameObject());
  events.AddListener(EEventType::Game_Win, EventHandle::Bind(this, &UIGamePrepare::Hide), gameObject());
  events.AddListener(EEventType::Game_Lose, EventHandle::Bind(this, &UIGamePrepare::Hide), gameObject());

  // The press does not hide the panel itself; that is left to the Game_Playing listener above.
  Connect(
      m_startBtn, [] { IGameController::Instance().ChangeState(EGameState::GamePlaying); }, true);
  // Locked while the shop is open; closing it raises Game_Prepare, which shows (and unlocks) this panel.
  Connect(
      m_shopBtn, [this] { OpenShop(); }, true);
  // Texts change in the same frame; the panel stays open and unlocked.
  Connect(
      m_languageBtn,
      [] {
        // NextLanguage is asked at each press, so repeated presses step on from the language
        // chosen last.
        engine::Strings& strings = engine::Runtime::Get<engine::Strings>();
        strings.ChooseLanguage(strings.NextLanguage());
      },
      false);
}

void UIGamePrepare::OpenShop() { IGameController::Instance().ChangeState(EGameState::Shop); }
