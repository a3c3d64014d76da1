/*
 * Ties four overridable reactions to the game-state events by registering them with the event
 * manager in Start.
 */
#include "game/events/EventObject.h"

#include "engine/core/ComponentRegistry.h"
#include "game/events/EventManager.h"

BR_REGISTER_COMPONENT(EventObject);

bool EventObject::OnGamePrepare(IEvent&) { return true; }
bool EventObject::OnGamePlaying(IEvent&) { return true; }
bool EventObject::OnGameWin(IEvent&) { return true; }
bool EventObject::OnGameLose(IEvent&) { return true; }

void EventObject::Start() {
  // Pointers to virtual members: the call lands in the derived class's override.
  EventManager& manager = EventManager::Instance();
  // The object is passed as well as the bound component: the weak binding silences a freed
  // component, while the object lets the manager drop the entry itself.
  manager.AddListener(EEventType::Game_Prepare, EventHandle::Bind(this, &EventObject::OnGamePrepare), gameObject());
  manager.AddListener(EEventType::Game_Playing, EventHandle::Bind(this, &EventObject::OnGamePlaying), gameObject());
  manager.AddListener(EEventType::Game_Win, EventHandle::Bind(this, &EventObject::OnGameWin), gameObject());
  manager.AddListener(EEventType::Game_Lose, EventHandle::Bind(this, &EventObject::OnGameLose), gameObject());
}
