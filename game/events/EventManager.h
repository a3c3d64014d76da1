// EventManager: the game's event bus. Senders deliver an event at once (TriggerEvent) or queue it
// for the once-per-frame drain in Update (QueueEvent); receivers register handlers per key, most of
// them tied to their own scene object so that they are dropped once it is destroyed (nobody
// unregisters by hand; the entry itself goes at the key's next delivery or registration). A routine can wait for one
// event of a key with a time-out (WaitEvent).
//
// Delivery walks a copy of the key's listeners, in registration order: listeners added meanwhile
// wait for the next event, removed ones are still called. A handler that throws is logged
// ("Exception in EventTrigger: {0}") and the others still run. Re-entrant use from handlers
// (triggering, registering, detaching) is safe. Main thread only.
//
// Events are shared objects: TriggerEvent(GameEvent(...)) copies the event once into a shared
// object, which waiters may keep.
#pragma once
#include <concepts>
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/events/EEventType.h"
#include "game/events/EventHandle.h"
#include "game/events/EventManagerData.h"
#include "game/events/EventWaiter.h"
#include "game/events/IEvent.h"
#include "game/singletons/MonoSingleton.h"

class EventManager : public Tov::MonoSingleton<EventManager> {
 public:
  // When set, the per-frame drain stops once m_queueProcessTime seconds of frame time are used up
  // (one event at least per frame).
  bool m_limitQueueProcesing = false;
  float m_queueProcessTime = 0.0f;

  // A free listener; false (with a warning) when the handler is absent.
  bool AddListener(int32_t eventkey, EventHandle eventHandle);
  bool AddListener(EEventType eventKey, EventHandle eventHandle);
  // A listener tied to gameObj; false (with a warning) when the handler is absent.
  bool AddListener(int32_t eventkey, EventHandle eventHandle, engine::GameObject& gameObj);
  bool AddListener(EEventType eventkey, EventHandle eventHandle, engine::GameObject& gameObj);
  // Removes the first registration of this handler; false only when the key was never registered.
  bool DetachListener(int32_t eventKey, const EventHandle& eventHandle);
  bool DetachListener(EEventType eventKey, const EventHandle& eventHandle);

  // Delivers now; true when the key has a listener list (even an empty one). Waiters of the key are
  // handed the event afterwards. A null event delivers nothing and returns false.
  bool TriggerEvent(const std::shared_ptr<IEvent>& evt);
  template <std::derived_from<IEvent> E>
  bool TriggerEvent(E evt) {
    return TriggerEvent(std::shared_ptr<IEvent>(std::make_shared<E>(std::move(evt))));
  }
  // Appends to the queue drained in the next Update; true (false only for a null event).
  bool QueueEvent(std::shared_ptr<IEvent> evt);
  template <std::derived_from<IEvent> E>
  bool QueueEvent(E evt) {
    return QueueEvent(std::shared_ptr<IEvent>(std::make_shared<E>(std::move(evt))));
  }

  // A routine that waits for the waiter's key (the caller starts it with StartRoutine or co_awaits
  // it); when it ends, waiter->m_state says Received or OutOfTime.
  engine::Routine WaitEvent(std::shared_ptr<EventWaiter> waiter);

  // For tests and debugging: the number of listeners of a key, -1 when it was never registered.
  int ListenerCount(int32_t eventKey) const;
  size_t QueuedCount() const { return m_eventQueue.size(); }

  void Update() override;
  // Empties the listener table and the queue; waiters are left as they are. Unlike the other
  // managers, a destroyed event manager does not put its class into shutting down.
  void OnDestroy() override;
  void Describe(engine::FieldVisitor& v) override;

 private:
  using Listeners = std::vector<std::shared_ptr<EventManagerData>>;
  bool Add(int32_t key, EventHandle handle, engine::GameObject* gameObj);
  static engine::Routine Wait(engine::Ref<EventManager> manager, std::shared_ptr<EventWaiter> waiter);

  std::unordered_map<int32_t, Listeners> m_listenerTable;
  std::deque<std::shared_ptr<IEvent>> m_eventQueue;
  std::unordered_map<int32_t, std::vector<std::shared_ptr<EventWaiter>>> m_evtWaiterMap;
};
