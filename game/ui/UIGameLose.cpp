/*
 * Shows the lose screen on Game_Lose and hides it on the prepare, playing and win events. Its
 * restart button asks the level manager to load the current level, and presses pass through
 * AcceptPress.
 */
#include "game/ui/UIGameLose.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "game/events/EventHandle.h"
#include "game/events/EventManager.h"
#include "game/level/GameLevelManager.h"

BR_REGISTER_COMPONENT(UIGameLose);

void UIGameLose::Describe(engine::FieldVisitor& v) {
  UIBasePanel::Describe(v);
  v("m_restartBtn", m_restartBtn);
}

void UIGameLose::Start() {
  EventManager& events = EventManager::Instance();
  events.AddListener(EEventType::Game_Prepare, EventHandle::Bind(this, &UIGameLose::Hide), gameObject());
  events.AddListener(EEventType::Game_Playing, EventHandle::Bind(this, &UIGameLose::Hide), gameObject());
  events.AddListener(EEventType::Game_Win, EventHandle::Bind(this, &UIGameLose::Hide), gameObject());
  events.AddListener(EEventType::Game_Lose, EventHandle::Bind(this, &UIGameLose::Show), gameObject());
  Connect(
      m_restartBtn, [] { GameLevelManager::Instance().LoadCurrentLevel(); }, true);
}

// The base class decides first; a press it accepts is still refused when SceneChangeRunning
// returns true, so a restart cannot be requested on top of a running change.
bool UIGameLose::AcceptPress(const char* what) const {
  return UIBasePanel::AcceptPress(what) && !SceneChangeRunning(what);
}
