/*
 * The win panel follows the level's state through the event manager: a win shows it, while
 * preparing, playing or losing hides it. Start makes these bindings and connects the next button
 * to GameLevelManager, and AcceptPress decides which presses count.
 */
#include "game/ui/UIGameWin.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "game/events/EventHandle.h"
#include "game/events/EventManager.h"
#include "game/level/GameLevelManager.h"

BR_REGISTER_COMPONENT(UIGameWin);

void UIGameWin::Describe(engine::FieldVisitor& v) {
  UIBasePanel::Describe(v);
  v("m_nextBtn", m_nextBtn);
}

void UIGameWin::Start() {
  EventManager& events = EventManager::Instance();
  events.AddListener(EEventType::Game_Prepare, EventHandle::Bind(this, &UIGameWin::Hide), gameObject());
  events.AddListener(EEventType::Game_Playing, EventHandle::Bind(this, &UIGameWin::Hide), gameObject());
  events.AddListener(EEventType::Game_Win, EventHandle::Bind(this, &UIGameWin::Show), gameObject());
  events.AddListener(EEventType::Game_Lose, EventHandle::Bind(this, &UIGameWin::Hide), gameObject());
  Connect(
      m_nextBtn, [] { GameLevelManager::Instance().UnlockLevel(); }, true);
}

bool UIGameWin::AcceptPress(const char* what) const {
  // The base check runs first, so a press it turns down never reaches SceneChangeRunning.
  return UIBasePanel::AcceptPress(what) && !SceneChangeRunning(what);
}
