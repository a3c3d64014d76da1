// EventWaiter: one wait for the next event of a key, run by EventManager::WaitEvent. Built from the
// key alone it gives up after 10 seconds of scaled game time; a wait time of zero or less never
// gives up. Shared between the caller (who reads the outcome) and the event manager.
#pragma once
#include <cstdint>
#include <memory>

#include "game/events/EEventType.h"
#include "game/events/EEventWaiterState.h"
#include "game/events/IEvent.h"

class EventWaiter {
 public:
  static constexpr float m_defaultWaitTime = 10.0f;

  explicit EventWaiter(int32_t eventKey) : EventWaiter(eventKey, m_defaultWaitTime) {}
  explicit EventWaiter(EEventType eventKey) : EventWaiter(static_cast<int32_t>(eventKey)) {}
  EventWaiter(int32_t eventKey, float waitTime) : m_eventKey(eventKey), m_waitTime(waitTime) {}
  EventWaiter(EEventType eventKey, float waitTime) : EventWaiter(static_cast<int32_t>(eventKey), waitTime) {}

  int32_t m_eventKey;
  float m_waitTime;
  std::shared_ptr<IEvent> m_event;  // the event received; empty until then
  EEventWaiterState m_state = EEventWaiterState::Waiting;
};
