/*
 * Turns scene-written entries into event listeners. Awake registers one listener per entry,
 * OnEvent decides between running now and starting a timer, and both ways end in Invoke, which
 * runs the entry's actions. Entries are passed along by index, so registerDatas must keep its
 * order after Awake.
 */
#include "game/events/EventRegister.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "game/events/EventManager.h"
#include "game/logging/Debugger.h"
#include "game/time/TimerExtensions.h"

BR_REGISTER_COMPONENT(EventRegister);

void EventRegister::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("registerDatas", registerDatas);
}

void EventRegister::Awake() {
  EventManager& manager = EventManager::Instance();
  for (size_t i = 0; i < registerDatas.size(); ++i) {
    // Held weakly: the listener outlives this component when only the component is destroyed.
    engine::Ref<EventRegister> self(this);
    EventHandle handle([self, i](IEvent&) {
      EventRegister* live = self.get();
      return live ? live->OnEvent(i) : false;
    });
    manager.AddListener(registerDatas[i].registerType, std::move(handle), gameObject());
  }
}

bool EventRegister::OnEvent(size_t entry) {
  // The list may have shrunk since Awake; an entry no longer there counts as handled.
  if (entry >= registerDatas.size()) return true;
  if (registerDatas[entry].delay > 0) {
    engine::Ref<EventRegister> self(this);
    TimerExtensions::StartTimer(*this, registerDatas[entry].delay, [self, entry] {
      if (EventRegister* live = self.get()) live->Invoke(entry);
    });
  } else {
    Invoke(entry);
  }
  return true;
}

void EventRegister::Invoke(size_t entry) {
  // By index, re-checking the bounds: an action may reach back into this component.
  for (size_t a = 0; entry < registerDatas.size() && a < registerDatas[entry].gameEvent.size(); ++a) {
    // A copy, so the action stays valid while it runs even if it changes the list it came from.
    const SceneAction action = registerDatas[entry].gameEvent[a];
    std::string why;
    if (!action.Run(&why)) {
      Tov::Debugger::LogError("[Tovka] EventRegister {0}: {1} action {2} ({3}) skipped: {4}", gameObject().path(),
                              registerDatas[entry].registerType, a, action.action, why);
    }
  }
}
