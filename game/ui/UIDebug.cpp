/*
 * Compiled for development builds alone: the debug screen appears on Game_Prepare and goes away on
 * play, win, lose and shop, while its button opens and closes an inner panel that starts closed.
 */
#ifdef BR_DEVELOPMENT
#include "game/ui/UIDebug.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "game/events/EventHandle.h"
#include "game/events/EventManager.h"

BR_REGISTER_COMPONENT(UIDebug);

void UIDebug::Describe(engine::FieldVisitor& v) {
  UIBasePanel::Describe(v);
  v("m_debugPanel", m_debugPanel);
  v("m_debugBtn", m_debugBtn);
}

void UIDebug::Start() {
  EventManager& events = EventManager::Instance();
  events.AddListener(EEventType::Game_Prepare, EventHandle::Bind(this, &UIDebug::Show), gameObject());
  events.AddListener(EEventType::Game_Playing, EventHandle::Bind(this, &UIDebug::Hide), gameObject());
  events.AddListener(EEventType::Game_Lose, EventHandle::Bind(this, &UIDebug::Hide), gameObject());
  events.AddListener(EEventType::Game_Win, EventHandle::Bind(this, &UIDebug::Hide), gameObject());
  events.AddListener(EEventType::System_Shop, EventHandle::Bind(this, &UIDebug::Hide), gameObject());
  // Added directly instead of through Connect, so this button neither checks nor sets the panel's
  // lock.
  if (engine::Button* btn = m_debugBtn.get()) btn->onClick.AddListener(gameObject(), [this] { ToggleDebugPanel(); });
  if (engine::GameObject* panel = m_debugPanel.get()) panel->SetActive(false);
}

void UIDebug::ToggleDebugPanel() {
  // Show and Hide switch m_uiRoot and not this flag, so an inner panel left open is still marked
  // open at the next Game_Prepare.
  if (engine::GameObject* panel = m_debugPanel.get()) panel->SetActive(!panel->activeSelf());
}
#endif
