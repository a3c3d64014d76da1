/*
 * Drives the event manager through its three ways of delivery: listeners called by TriggerEvent,
 * coroutines that wait on an EventWaiter, and a queue emptied as frames run. Handlers leave traces
 * in the fixture's call list or in captured locals, and each test compares those traces with
 * return values and ListenerCount. A count of -1 means the key has no list, while 0 means its list
 * has become empty. Waiters and queued events need frames to move on, whereas TriggerEvent has
 * called its listeners by the time it returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/events/EventData.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvent.h"
#include "game/events/SysEvent.h"
#include "game/logging/Debugger.h"
#include "tests/support/game/GameWorld.h"

namespace {

using test_support::GameWorld;

// Empty on purpose: StartRoutine is called on a component, so a test that runs a waiter's
// coroutine needs some component to own it.
class Host : public engine::Component {};

// A scene component that registers the way the game's components do.
class Receiver : public engine::Component {
 public:
  // Keeps the key of each event received, so a test can tell which of two receivers was called and
  // with what.
  bool OnEvent(IEvent& e) {
    keys.push_back(e.GetKey());
    return true;
  }
  // Has the same signature as OnEvent, so that two bound handles on one object can differ in the
  // method alone.
  bool Other(IEvent&) { return true; }
  std::vector<int> keys;
};

// A plain function has an address to compare, which gives handles made from it an identity without
// a key. The queue test also uses it as a filler behind a key.
bool FreeHandler(IEvent&) { return true; }

class EventManagerTest : public GameWorld {
 protected:
  EventManager& em = EventManager::Instance();
  std::vector<std::string> calls;

  // The name is both the handle's key and the text it records. Two calls with the same name
  // therefore give equal handles although their lambdas are separate objects, which is how a later
  // Recorder("a") can detach an earlier one. The handler writes into this fixture, so it may run
  // only while the test lives.
  EventHandle Recorder(std::string name) {
    return EventHandle::WithKey(name, [this, name](IEvent&) {
      calls.push_back(name);
      return true;
    });
  }
};

TEST_F(EventManagerTest, HandlersRunInOrderAndAThrowingOneIsLoggedOnceWhileTheOthersRun) {
  // The return type has to be spelled out: the body only throws, so a deduced type would be void
  // and not the bool a handler returns.
  em.AddListener(7, [this](IEvent&) -> bool {
    calls.push_back("first");
    throw std::runtime_error("broken handler");
  });
  em.AddListener(7, Recorder("second"));
  auto waiter = std::make_shared<EventWaiter>(7);
  auto& host = engine::GameObject::Create("Host").AddComponent<Host>();
  // No frame runs between this call and the trigger, so the coroutine must have put its waiter on
  // the list before StartRoutine returns.
  host.StartRoutine(em.WaitEvent(waiter));

  EXPECT_TRUE(em.TriggerEvent(GameEvent(7)));
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(log.Count("Exception in EventTrigger: broken handler"), 1);
  // Counting by type as well shows that no second error was logged under some other text.
  EXPECT_EQ(log.CountOfType(engine::LogType::Error), 1);
  EXPECT_NE(waiter->m_event, nullptr);  // waiters are still told
}

TEST_F(EventManagerTest, ObjectTiedListenersOfGoneObjectsAreSkippedAndDropped) {
  // The act column holds plain function pointers, so its lambdas can't capture and get the object
  // as an argument. The left column is the listener count expected after the trigger.
  struct Case {
    const char* name;
    void (*act)(engine::GameObject&);
    bool called;
    int left;
  };
  // Destroy only marks the object until the end of the frame, yet its listener must already be
  // skipped. An inactive object is still alive, so its listener is called and stays.
  const Case cases[] = {
      {"destroyed at once", [](engine::GameObject& g) { engine::Object::DestroyImmediate(&g); }, false, 0},
      {"destroyed, end of frame pending", [](engine::GameObject& g) { engine::Object::Destroy(&g); }, false, 0},
      {"inactive", [](engine::GameObject& g) { g.SetActive(false); }, true, 1},
  };
  int key = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets its own key (101, 102, 103). The handler refers to a local of this pass, and
    // the inactive case leaves it registered, so the key must not be raised again in a later pass.
    ++key;
    auto& go = engine::GameObject::Create("Listener");
    bool called = false;
    em.AddListener(
        key, [&called](IEvent&) { return called = true; }, go);
    c.act(go);
    // True even where no handler ran: the result tells that the key has a list, not that somebody
    // was called.
    EXPECT_TRUE(em.TriggerEvent(GameEvent(key)));
    EXPECT_EQ(called, c.called);
    EXPECT_EQ(em.ListenerCount(key), c.left);
    rt.Frame();
  }
}

TEST_F(EventManagerTest, AKeyThatIsNeverRaisedKeepsOnlyTheListenersOfLiveObjects) {
  // Every level's screens listen for the shop, which a level may never open: level after level,
  // the key holds this level's listener and the free one, not one per level played.
  em.AddListener(EEventType::System_Shop, Recorder("free"));
  for (int level = 0; level < 50; ++level) {
    auto& screen = engine::GameObject::Create("ShopPanel");
    em.AddListener(EEventType::System_Shop, Recorder("panel"), screen);
    // If entries of destroyed panels stayed, the count would be level + 2, which is 51 in the last
    // pass. The key is not raised in this test, so the clean-up can't depend on a delivery.
    EXPECT_EQ(em.ListenerCount(static_cast<int32_t>(EEventType::System_Shop)), 2);
    // The destroy is carried out by the frame that follows, before the next level's panel
    // registers.
    engine::Object::Destroy(&screen);
    rt.Frame();
  }
}

TEST_F(EventManagerTest, AnObjectDestroyedByAHandlerOfTheSameEventIsDroppedAfterIt) {
  auto& go = engine::GameObject::Create("Victim");
  em.AddListener(
      5,
      [&go](IEvent&) {
        engine::Object::Destroy(&go);
        return true;
      },
      go);
  em.AddListener(5, Recorder("free"));
  // No frame runs before the count is read, so the entry has to be dropped while the destroy of
  // its object is still pending.
  em.TriggerEvent(GameEvent(5));
  EXPECT_EQ(em.ListenerCount(5), 1);
  EXPECT_EQ(calls, std::vector<std::string>{"free"});
}

TEST_F(EventManagerTest, ChangesDuringADeliveryTakeEffectFromTheNextEvent) {
  bool added = false;
  // The first event is delivered to the list as it stood when raised: "doomed" still runs and
  // "late" does not. The second event sees both changes.
  em.AddListener(3, [&](IEvent&) {
    calls.push_back("adder");
    // Without the flag each delivery would add one more "late" entry.
    if (!added) em.AddListener(3, Recorder("late"));
    added = true;
    em.DetachListener(3, Recorder("doomed"));
    return true;
  });
  // Registered behind the adder, so its removal happens before its turn comes; in front of it, the
  // test would prove nothing.
  em.AddListener(3, Recorder("doomed"));
  em.TriggerEvent(GameEvent(3));
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "doomed"}));  // removed meanwhile, still called
  calls.clear();
  em.TriggerEvent(GameEvent(3));
  EXPECT_EQ(calls, (std::vector<std::string>{"adder", "late"}));
}

TEST_F(EventManagerTest, ReturnValuesOfTriggerAndDetach) {
  // False here stands for a key without a list, in contrast to key 41 below, whose list is empty
  // but present.
  EXPECT_FALSE(em.TriggerEvent(GameEvent(40)));  // never registered
  EXPECT_FALSE(em.DetachListener(40, Recorder("x")));

  auto& go = engine::GameObject::Create("Gone");
  em.AddListener(41, Recorder("x"), go);
  engine::Object::DestroyImmediate(&go);
  EXPECT_TRUE(em.TriggerEvent(GameEvent(41)));  // the empty list still exists
  EXPECT_EQ(em.ListenerCount(41), 0);
  EXPECT_TRUE(em.TriggerEvent(GameEvent(41)));

  em.AddListener(42, Recorder("a"));
  // True although nothing was removed, because the key has a list; the unchanged count of 1 shows
  // that the handle matched no entry.
  EXPECT_TRUE(em.DetachListener(42, Recorder("not registered")));
  EXPECT_EQ(em.ListenerCount(42), 1);

  // Registered twice: called twice; a detach takes one registration away.
  em.AddListener(42, Recorder("a"));
  em.TriggerEvent(GameEvent(42));
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_TRUE(em.DetachListener(42, Recorder("a")));
  calls.clear();
  em.TriggerEvent(GameEvent(42));
  EXPECT_EQ(calls.size(), 1u);
}

TEST_F(EventManagerTest, AbsentHandlersAreRefusedWithAWarning) {
  Tov::Debugger::SetSwitches(true, true);
  auto& go = engine::GameObject::Create("G");
  EXPECT_FALSE(em.AddListener(9, EventHandle()));
  EXPECT_FALSE(em.AddListener(EEventType::Game_Win, EventHandle(), go));
  // A refused AddListener must not leave an empty list behind: that would read 0 here and make a
  // later TriggerEvent return true.
  EXPECT_EQ(em.ListenerCount(9), -1);
  EXPECT_EQ(em.ListenerCount(3), -1);
  // Both search texts begin at the bracket before the message. Without it the second text would
  // also be found inside the line that carries the extra tag, and would count 2.
  EXPECT_EQ(log.Count("]: [Tovka] AddListener failed due to no listener or event key specified."), 1);
  EXPECT_EQ(log.Count("]: AddListener failed due to no listener or event key specified."), 1);
}

TEST_F(EventManagerTest, HandlerIdentity) {
  auto& a = engine::GameObject::Create("A").AddComponent<Receiver>();
  auto& b = engine::GameObject::Create("B").AddComponent<Receiver>();
  auto lambda = [](IEvent&) { return true; };
  int tag = 0;
  // The captured value keeps this lambda from converting to a function pointer, so a handle made
  // from it has no address to be compared by.
  auto capturing = [tag](IEvent&) { return tag == 0; };
  // Two handles built from the same capturing lambda differ, but a copy of a handle equals its
  // source. To detach such a handler, a caller has to keep the handle or give it a key.
  EventHandle unique(capturing);
  // A bound handle is identified by object and method together; the next two lines change one of
  // them at a time.
  EXPECT_TRUE(EventHandle::Bind(&a, &Receiver::OnEvent) == EventHandle::Bind(&a, &Receiver::OnEvent));
  EXPECT_FALSE(EventHandle::Bind(&a, &Receiver::OnEvent) == EventHandle::Bind(&b, &Receiver::OnEvent));
  EXPECT_FALSE(EventHandle::Bind(&a, &Receiver::OnEvent) == EventHandle::Bind(&a, &Receiver::Other));
  EXPECT_TRUE(EventHandle(&FreeHandler) == EventHandle(&FreeHandler));
  EXPECT_TRUE(EventHandle::WithKey("k", lambda) == EventHandle::WithKey("k", lambda));
  EXPECT_TRUE(EventHandle(lambda) == EventHandle(lambda));  // a lambda without captures is a function
  EXPECT_FALSE(EventHandle(capturing) == EventHandle(capturing));
  EXPECT_TRUE(unique == EventHandle(unique));

  em.AddListener(EEventType::Game_Playing, EventHandle::Bind(&a, &Receiver::OnEvent), a.gameObject());
  em.AddListener(EEventType::Game_Playing, EventHandle::Bind(&b, &Receiver::OnEvent), b.gameObject());
  // Both entries share key and method, so only the object in the handle decides which one goes.
  EXPECT_TRUE(em.DetachListener(EEventType::Game_Playing, EventHandle::Bind(&a, &Receiver::OnEvent)));
  em.TriggerEvent(GameEvent(EEventType::Game_Playing));
  EXPECT_TRUE(a.keys.empty());
  EXPECT_EQ(b.keys, std::vector<int>{2});
}

TEST_F(EventManagerTest, AHandlerBoundToAFreedComponentOfALiveObjectIsNotCalled) {
  auto& go = engine::GameObject::Create("Holder");
  auto& r = go.AddComponent<Receiver>();
  em.AddListener(11, EventHandle::Bind(&r, &Receiver::OnEvent), go);
  // Only the component is freed. The entry is tied to the object that held it, so the check for
  // gone objects lets it through and the bound handle itself has to notice.
  engine::Object::DestroyImmediate(&r);
  EXPECT_TRUE(em.TriggerEvent(GameEvent(11)));  // nothing to crash into
  EXPECT_EQ(em.ListenerCount(11), 1);           // its object is alive, so the entry stays
}

TEST_F(EventManagerTest, EventsCarryTheirParameters) {
  int count = 0, amount = 0;
  bool noSecond = false;
  // any_cast needs the exact stored type and throws otherwise, which is why the trigger below
  // passes int32_t values. A mismatch would be logged as a handler's exception and leave the sums
  // at 0.
  em.AddListener(EEventType::Logic_AddItem, [&](IEvent& e) {
    count = std::any_cast<int32_t>(e.GetParam1());
    amount = std::any_cast<int32_t>(e.GetParam2());
    return true;
  });
  em.AddListener(EEventType::Debug_Info, [&](IEvent& e) {
    noSecond = std::any_cast<bool>(e.GetParam1()) && !e.GetParam2().has_value();
    return true;
  });
  em.TriggerEvent(GameEvent(EEventType::Logic_AddItem, int32_t{12}, int32_t{2}));
  // Passing an empty std::any must give a parameter without a value, not one that holds another
  // std::any.
  em.TriggerEvent(SysEvent(EEventType::Debug_Info, true, std::any()));
  EXPECT_EQ(count, 12);
  EXPECT_EQ(amount, 2);
  EXPECT_TRUE(noSecond);
  EventData data(EEventType::Game_Lose, Recorder("d"));
  EXPECT_EQ(data.m_key, 4);
}

TEST_F(EventManagerTest, WaiterOutcomes) {
  struct Case {
    const char* name;
    float waitTime;  // < 0: built from the key alone
    float waitSeconds;
    bool trigger;
    EEventWaiterState expected;
  };
  // The first two rows enclose the waiting time of a waiter built from its key alone, at 10 s. The
  // loop may overshoot by a frame and one more follows, but 9.9 s still stays below the limit.
  const Case cases[] = {
      {"key alone, 9.9 s", -1, 9.9f, false, EEventWaiterState::Waiting},
      {"key alone, 10.1 s", -1, 10.1f, false, EEventWaiterState::OutOfTime},
      {"wait 0 never times out", 0, 120.0f, false, EEventWaiterState::Waiting},
      {"received", 2, 1.0f, true, EEventWaiterState::Received},
  };
  auto& host = engine::GameObject::Create("Host").AddComponent<Host>();
  int key = 500;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new key for each case keeps waiters that are still waiting from being told by a later
    // case's event.
    ++key;
    auto waiter = c.waitTime < 0 ? std::make_shared<EventWaiter>(key) : std::make_shared<EventWaiter>(key, c.waitTime);
    host.StartRoutine(em.WaitEvent(waiter));
    const float start = engine::Time::time();
    // Only the 120 s case runs at ten times the speed, which cuts its frames to a tenth.
    engine::Time::set_timeScale(c.waitSeconds > 20 ? 10.0f : 1.0f);  // scaled time is what counts
    while (engine::Time::time() - start < c.waitSeconds) rt.Frame();
    engine::Time::set_timeScale(1.0f);
    if (c.trigger) em.TriggerEvent(GameEvent(key));
    // Gives the coroutine a turn after the event or the elapsed time before its state is read.
    rt.Frame();
    EXPECT_EQ(waiter->m_state, c.expected);
  }
}

TEST_F(EventManagerTest, ATimedOutWaiterIsHandedTheNextEventAndForgotten) {
  auto& host = engine::GameObject::Create("Host").AddComponent<Host>();
  auto waiter = std::make_shared<EventWaiter>(EEventType::Game_Win, 0.1f);
  host.StartRoutine(em.WaitEvent(waiter));
  // Twelve frames of 1/60 s are 0.2 s, twice the waiter's 0.1 s.
  Frames(12);
  ASSERT_EQ(waiter->m_state, EEventWaiterState::OutOfTime);
  EXPECT_FALSE(em.TriggerEvent(GameEvent(EEventType::Game_Win)));  // no listeners, but the waiter is told
  EXPECT_NE(waiter->m_event, nullptr);
  // The late event is stored in the waiter but doesn't turn the timeout into Received.
  EXPECT_EQ(waiter->m_state, EEventWaiterState::OutOfTime);
}

TEST_F(EventManagerTest, QueueDrain) {
  struct Case {
    const char* name;
    bool limit;
    float budgetFrames;  // m_queueProcessTime in frames of 1/60 s
    std::vector<int> perFrame;
  };
  // Without a limit, the five queued events and the one queued by the handler all go in the first
  // frame, giving 6 and then 0. With a limit, six are queued: a budget of 0 still lets one through
  // per frame, and 2.5 frames let three through.
  const Case cases[] = {
      {"no limit: everything, with events queued meanwhile", false, 0, {6, 0}},
      {"limit 0: one per frame", true, 0, {1, 1, 1}},
      {"limit 2.5 frames: three per frame", true, 2.5f, {3, 3, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    em.m_limitQueueProcesing = c.limit;
    em.m_queueProcessTime = c.budgetFrames / 60.0f;
    int delivered = 0;
    bool chained = false;
    em.AddListener(EEventType::Logic_ReduceItem, EventHandle::WithKey("count", [&](IEvent&) {
                     ++delivered;
                     // Chains just once: an unlimited drain also takes events queued meanwhile, so
                     // a handler that queued another each time would keep it from ending.
                     if (!c.limit && !chained) {
                       chained = true;
                       em.QueueEvent(GameEvent(EEventType::Logic_ReduceItem));  // queued during the drain
                     }
                     return true;
                   }));
    for (int i = 0; i < (c.limit ? 6 : 5); ++i) EXPECT_TRUE(em.QueueEvent(GameEvent(EEventType::Logic_ReduceItem)));
    for (int expected : c.perFrame) {
      int before = delivered;
      rt.Frame();
      EXPECT_EQ(delivered - before, expected);
    }
    while (em.QueuedCount() > 0) rt.Frame();
    // The key alone makes this handle equal to the registered one, whatever function it wraps. The
    // detach must come before the pass ends, because the handler refers to the pass's locals.
    em.DetachListener(EEventType::Logic_ReduceItem, EventHandle::WithKey("count", &FreeHandler));
  }
}

TEST_F(EventManagerTest, DestroyingTheManagerEmptiesItWithoutShuttingItsClassDown) {
  em.AddListener(1, Recorder("x"));
  em.QueueEvent(GameEvent(1));
  // From here on em refers to a destroyed component, so the test goes on with what Instance
  // returns.
  engine::Object::DestroyImmediate(&em.gameObject());
  EXPECT_FALSE(EventManager::IsShuttingDown());
  EventManager& fresh = EventManager::Instance();
  // -1 and not 0: the new manager has taken over no list, not even an empty one.
  EXPECT_EQ(fresh.ListenerCount(1), -1);
  EXPECT_EQ(fresh.QueuedCount(), 0u);
}

}  // namespace
