/*
 * Keeps a table of handlers per event key and hands each event to them, either at once through
 * TriggerEvent or from a queue that Update drains through that same TriggerEvent. Registrations go
 * through Add, which also clears out entries whose object is gone. Waiting routines file their
 * waiter in a separate map, get the event after the handlers have run and notice it on their next
 * check. Handlers may change the table or destroy the manager, so delivery works on a copy, looks
 * the key up again and tests a weak reference to itself.
 */
#include "game/events/EventManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "game/logging/Debugger.h"

BR_REGISTER_COMPONENT(EventManager);

bool EventManager::AddListener(int32_t eventkey, EventHandle eventHandle) {
  if (!eventHandle) {
    Tov::Debugger::LogWarning("[Tovka] AddListener failed due to no listener or event key specified.");
    return false;
  }
  // With no object the entry never counts as gone, so it stays until it is detached or the table
  // is cleared.
  return Add(eventkey, std::move(eventHandle), nullptr);
}

bool EventManager::AddListener(EEventType eventKey, EventHandle eventHandle) {
  return AddListener(static_cast<int32_t>(eventKey), std::move(eventHandle));
}

bool EventManager::AddListener(int32_t eventkey, EventHandle eventHandle, engine::GameObject& gameObj) {
  if (!eventHandle) {
    Tov::Debugger::LogWarning("AddListener failed due to no listener or event key specified.");
    return false;
  }
  return Add(eventkey, std::move(eventHandle), &gameObj);
}

bool EventManager::AddListener(EEventType eventkey, EventHandle eventHandle, engine::GameObject& gameObj) {
  return AddListener(static_cast<int32_t>(eventkey), std::move(eventHandle), gameObj);
}

bool EventManager::Add(int32_t key, EventHandle handle, engine::GameObject* gameObj) {
  auto entry = std::make_shared<EventManagerData>();
  // Recorded apart from the reference, because a reference whose object was freed could not be
  // told from one that never had an object.
  entry->m_objRelate = gameObj != nullptr;
  entry->m_handle = std::move(handle);
  entry->m_gameObj = engine::Ref<engine::GameObject>(gameObj);
  // Creates the list on a key's first registration. It stays even when emptied, which is why a
  // known key counts 0 listeners and not -1.
  Listeners& list = m_listenerTable[key];
  // Delivery drops the listeners of destroyed objects, but some keys are seldom or never raised
  // (the shop, the coin events, the debug switches) while every level's screens register for them
  // again: without this each level would leave its dead listeners behind for good.
  std::erase_if(list, [](const std::shared_ptr<EventManagerData>& e) { return e->ObjectGone(); });
  // No check for duplicates: a handler registered twice is called twice per event and needs two
  // detaches.
  list.push_back(std::move(entry));
  return true;
}

bool EventManager::DetachListener(int32_t eventKey, const EventHandle& eventHandle) {
  auto it = m_listenerTable.find(eventKey);
  if (it == m_listenerTable.end()) return false;
  Listeners& list = it->second;
  // Registered as A, B, A, detaching A leaves B, A. An absent handle equals nothing, so it removes
  // nothing.
  auto found = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->m_handle == eventHandle; });
  if (found != list.end()) list.erase(found);
  return true;
}

bool EventManager::DetachListener(EEventType eventKey, const EventHandle& eventHandle) {
  return DetachListener(static_cast<int32_t>(eventKey), eventHandle);
}

bool EventManager::TriggerEvent(const std::shared_ptr<IEvent>& evt) {
  if (!evt) return false;
  const int32_t key = evt->GetKey();
  bool result = false;
  // A handler may destroy this manager at once; from then on nothing of it may be touched.
  engine::Ref<EventManager> self(this);
  if (auto it = m_listenerTable.find(key); it != m_listenerTable.end()) {
    // Copying the shared pointers keeps each entry alive while its handler runs, even if that
    // handler detaches itself or makes the list reallocate.
    const Listeners copy = it->second;
    for (const auto& entry : copy) {
      // Tested at each entry's turn, so an object destroyed by an earlier handler in this same
      // delivery is skipped.
      if (!entry->m_handle || entry->ObjectGone()) continue;
      try {
        entry->m_handle(*evt);
      } catch (const std::exception& e) {
        Tov::Debugger::LogError("Exception in EventTrigger: {0}", e.what());
      } catch (...) {
        Tov::Debugger::LogError("Exception in EventTrigger: {0}", "unknown exception");
      }
      if (!self) return false;
    }
    // The table may have changed under the handlers; look the list up again.
    if (auto again = m_listenerTable.find(key); again != m_listenerTable.end()) {
      // Entries are matched by pointer, so only that very registration goes, not another one with
      // an equal handler.
      Listeners& live = again->second;
      for (const auto& entry : copy)
        if (entry->ObjectGone()) live.erase(std::remove(live.begin(), live.end(), entry), live.end());
    }
    result = true;
  }
  if (auto waiting = m_evtWaiterMap.find(key); waiting != m_evtWaiterMap.end()) {
    // Waiters are served even when the key has no listener list; the result then stays false.
    // Taking them out of the map makes each wait good for one event.
    auto waiters = std::move(waiting->second);
    m_evtWaiterMap.erase(waiting);
    for (const auto& waiter : waiters) waiter->m_event = evt;
  }
  return result;
}

bool EventManager::QueueEvent(std::shared_ptr<IEvent> evt) {
  if (!evt) return false;
  m_eventQueue.push_back(std::move(evt));
  return true;
}

engine::Routine EventManager::WaitEvent(std::shared_ptr<EventWaiter> waiter) {
  return Wait(engine::Ref<EventManager>(this), std::move(waiter));
}

// Static, so that the suspended routine holds a weak manager reference and a share of the waiter
// instead of a bare this pointer.
engine::Routine EventManager::Wait(engine::Ref<EventManager> manager, std::shared_ptr<EventWaiter> waiter) {
  if (!waiter) co_return;
  if (manager) manager->m_evtWaiterMap[waiter->m_eventKey].push_back(waiter);
  const float waitTime = waiter->m_waitTime;
  const float startTime = engine::Time::time();
  while (true) {
    // Checked before the time-out, so an event that arrived by the frame in which time runs out
    // still counts as received.
    if (waiter->m_event) {
      waiter->m_state = EEventWaiterState::Received;
      co_return;
    }
    // With a wait of 10 begun at time 5, the routine gives up on the first frame whose time is
    // past 15.
    if (waiter->m_waitTime > 0 && engine::Time::time() - startTime > waitTime) {
      waiter->m_state = EEventWaiterState::OutOfTime;
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

int EventManager::ListenerCount(int32_t eventKey) const {
  auto it = m_listenerTable.find(eventKey);
  return it == m_listenerTable.end() ? -1 : static_cast<int>(it->second.size());
}

void EventManager::Update() {
  engine::Ref<EventManager> self(this);
  float used = 0.0f;
  // With the limit on, a budget of 0.05 and a frame time of 0.02, events go out at used 0, 0.02
  // and 0.04; at 0.06 the rest wait for the next frame.
  while (!m_eventQueue.empty() && !(m_limitQueueProcesing && used > m_queueProcessTime)) {
    std::shared_ptr<IEvent> evt = std::move(m_eventQueue.front());
    // Popped before delivery, so a handler that queues more events or clears the queue does not
    // disturb the one in hand.
    m_eventQueue.pop_front();
    TriggerEvent(evt);
    if (!self) return;
    if (m_limitQueueProcesing) used += engine::Time::deltaTime();
  }
}

void EventManager::OnDestroy() {
  m_listenerTable.clear();
  m_eventQueue.clear();
}

void EventManager::Describe(engine::FieldVisitor& v) {
  MonoSingleton::Describe(v);
  v("m_limitQueueProcesing", m_limitQueueProcesing);
  v("m_queueProcessTime", m_queueProcessTime);
}
