/*
 * Exercises Utility::Timer: firing, loops, pausing, killing, restarting, group operations and
 * callbacks that act on timers while the updater walks them. A started timer waits as pending
 * until the updater merges it into its active list, and Listed counts both, which lets the tests
 * see when a timer is dropped. The frame step is the runtime's default, so waits are measured on
 * the engine's clock and may run over by part of a frame. That is why the durations keep a margin
 * and some comparisons have a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/time/Timer.h"
#include "game/time/TimerExtensions.h"
#include "game/time/TimerUpdater.h"
#include "tests/support/game/GameWorld.h"

namespace {

using test_support::GameWorld;
using Utility::Timer;

// Empty, since a timer only needs some component to be bound to; the tests then destroy it or use
// it as an id.
class Owner : public engine::Component {};

class TimerTest : public GameWorld {
 protected:
  // Frames until at least `seconds` of scaled time have passed.
  void RunSeconds(float seconds) {
    // Measured on the scaled clock, this loop would not end with a time scale of 0, so the test
    // that sets one steps with Frames instead.
    const float start = engine::Time::time();
    while (engine::Time::time() - start < seconds) rt.Frame();
  }
  // Timers known to the updater, pending or active.
  size_t Listed() { return Timer::Updater().timers().size() + Timer::Updater().pendingTimers().size(); }
};

TEST_F(TimerTest, OneSecondTimerFiresOnceOnTheFirstFrameAtLeastOneSecondLaterAndIsDropped) {
  int calls = 0;
  // Read with no frame between it and the start, so both have the same time and the expected count
  // can be worked out afresh in each frame.
  const float start = engine::Time::time();
  auto t = Timer::Start(1.0f, [&] { ++calls; });
  for (int frame = 0; frame < 90; ++frame) {
    rt.Frame();
    EXPECT_EQ(calls, engine::Time::time() >= start + 1.0f ? 1 : 0) << "frame " << frame;
  }
  EXPECT_TRUE(t->IsComplete());
  EXPECT_EQ(Listed(), 0u);
}

TEST_F(TimerTest, ATimeScaleOfZeroStopsScaledTimersButNotRealTimeOnes) {
  int scaled = 0, real = 0;
  // The returned pointer is dropped, which a caller may do: a running timer is kept alive without
  // it, as the second one shows by firing.
  Timer::Start(0.5f, [&] { ++scaled; });
  Timer::Start(0.5f, [&] { ++real; })->SetUpdate(true);
  engine::Time::set_timeScale(0);
  Frames(120);
  EXPECT_EQ(scaled, 0);
  EXPECT_EQ(real, 1);
}

TEST_F(TimerTest, LoopSettings) {
  struct Case {
    int set;
    int loops;
  };
  // Zero becomes a single run, a negative count becomes -1 for endless, so -5 reads back as -1,
  // and a positive count stays.
  for (const Case c : {Case{0, 1}, Case{-5, -1}, Case{-1, -1}, Case{3, 3}}) {
    EXPECT_EQ(Timer::Start(1.0f)->SetLoops(c.set)->loops(), c.loops) << c.set;
  }
  int calls = 0;
  auto three = Timer::Start(0.1f, [&] { ++calls; })->SetLoops(3);
  auto endless = Timer::Start(0.1f)->SetLoops(-5);
  RunSeconds(1.0f);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(three->IsDone());
  // An endless timer has no last loop to jump to, so Complete leaves it running with either
  // argument, and its length over all loops is infinity.
  endless->Complete(true);
  endless->Complete(false);
  EXPECT_FALSE(endless->IsDone());
  EXPECT_EQ(endless->Duration(true), std::numeric_limits<float>::infinity());
}

TEST_F(TimerTest, CompleteCallsOnceOrOncePerRemainingLoop) {
  for (bool includeLoops : {true, false}) {
    SCOPED_TRACE(includeLoops);
    int calls = 0;
    auto t = Timer::Start(0.1f, [&] { ++calls; })->SetLoops(3);
    // 0.15 s lies between the first completion at 0.1 s and the second at 0.2 s, so one of the
    // three loops is done.
    RunSeconds(0.15f);
    ASSERT_EQ(calls, 1);
    // With true the two loops left are both called, 1 + 2 = 3. With false a single call ends the
    // timer, 1 + 1 = 2, and currentLoops stays at the one loop that ran out by itself.
    t->Complete(includeLoops);
    EXPECT_EQ(calls, includeLoops ? 3 : 2);
    EXPECT_TRUE(t->IsDone());
    EXPECT_EQ(t->currentLoops(), includeLoops ? 3 : 1);
    t->Complete(includeLoops);  // a done timer ignores it
    EXPECT_EQ(calls, includeLoops ? 3 : 2);
  }
}

TEST_F(TimerTest, KillCallsNothingAndFreezesElapsedTimeUntilTheOldFireTime) {
  int completes = 0, updates = 0;
  auto t = Timer::Start(
      1.0f, [&] { ++completes; }, [&](float) { ++updates; });
  RunSeconds(0.4f);
  const float atKill = t->ElapsedTime(false);
  const int updatesAtKill = updates;
  t->Kill();
  EXPECT_TRUE(t->IsKilled());
  RunSeconds(0.3f);
  EXPECT_FLOAT_EQ(t->ElapsedTime(false), atKill);
  // 0.4 + 0.3 + 0.5 is 1.2 s, past the 1 s at which it would have fired. From then on a killed
  // timer reads its full duration, so the time of the kill has to be read earlier.
  RunSeconds(0.5f);
  EXPECT_FLOAT_EQ(t->ElapsedTime(false), 1.0f);
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(updates, updatesAtKill);
  EXPECT_EQ(Listed(), 0u);
}

TEST_F(TimerTest, PauseHoldsTheElapsedTimeAndResumeGoesOnFromThere) {
  int calls = 0;
  auto t = Timer::Start(1.0f, [&] { ++calls; });
  RunSeconds(0.5f);
  t->Pause();
  const float held = t->ElapsedTime(false);
  // Longer than the whole duration, so a timer that counted while paused would have fired here.
  RunSeconds(2.0f);
  EXPECT_TRUE(t->IsPaused());
  EXPECT_FLOAT_EQ(t->ElapsedTime(false), held);
  EXPECT_EQ(calls, 0);
  t->Resume();
  // About 0.5 + 0.3 = 0.8 s have counted, short of 1 s; the next 0.3 s carry it past.
  RunSeconds(0.3f);
  EXPECT_EQ(calls, 0);
  EXPECT_NEAR(t->ElapsedTime(false), held + 0.3f, 0.05f);
  RunSeconds(0.3f);
  EXPECT_EQ(calls, 1);
}

TEST_F(TimerTest, SetDuration) {
  struct Case {
    float duration;
    bool cover;
    float expected;
  };
  // True replaces the duration and false adds to it, 1 + 2 = 3. A negative value is added either
  // way, 1 - 0.25 = 0.75, and the result stops at 0, as 1 - 5 shows.
  const Case cases[] = {{2, true, 2}, {2, false, 3}, {-0.25f, true, 0.75f}, {-0.25f, false, 0.75f}, {-5, true, 0}};
  for (const auto& c : cases) {
    EXPECT_FLOAT_EQ(Timer::Start(1.0f)->SetDuration(c.duration, c.cover)->Duration(false), c.expected)
        << c.duration << " " << c.cover;
  }
  auto paused = Timer::Start(1.0f);
  RunSeconds(0.6f);
  // The new length, 1 - 0.5 = 0.5 s, is less than the 0.6 s already run, so the elapsed time is
  // held down to it.
  paused->Pause()->SetDuration(-0.5f, false);
  EXPECT_FLOAT_EQ(paused->ElapsedTime(false), 0.5f);
}

TEST_F(TimerTest, DestroyingTheOwnerStopsAStartTimerTimerBeforeItsNextCallback) {
  auto& owner = engine::GameObject::Create("Owner").AddComponent<Owner>();
  int updates = 0, completes = 0;
  auto t = TimerExtensions::StartTimer(
      owner, 1.0f, [&] { ++completes; }, [&](float) { ++updates; });
  rt.Frame();
  ASSERT_EQ(updates, 1);
  engine::Object::Destroy(&owner.gameObject());  // gone from now on, freed at the end of the frame
  // Longer than the timer's 1 s, so one that outlived its owner would have completed by now.
  RunSeconds(1.5f);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(t->IsKilled());
  EXPECT_EQ(Listed(), 0u);
}

TEST_F(TimerTest, GroupOperationsByIdAndAll) {
  auto& owner = engine::GameObject::Create("Owner").AddComponent<Owner>();
  EXPECT_EQ(Timer::Kill(nullptr), 0);
  auto bound = TimerExtensions::StartTimer(owner, 5.0f);
  EXPECT_EQ(Timer::Pause(owner), 1);  // started this frame: merged first
  EXPECT_TRUE(bound->IsPaused());
  // Reference and pointer to the owner name the same id, as do the literal and the std::string "a"
  // below.
  EXPECT_EQ(Timer::Resume(&owner), 1);
  Timer::Start(5.0f)->SetId("a");
  Timer::Start(5.0f)->SetId("a");
  Timer::Start(5.0f)->SetId(7);
  Timer::Start(5.0f);
  EXPECT_EQ(Timer::Pause("a"), 2);
  EXPECT_EQ(Timer::Resume(std::string("a")), 2);
  EXPECT_EQ(Timer::Restart(7), 1);
  EXPECT_EQ(Timer::Kill("missing"), 0);
  EXPECT_EQ(Timer::Kill(owner), 1);
  EXPECT_TRUE(bound->IsKilled());
  EXPECT_EQ(Timer::PauseAll(), 5);  // the killed one is still listed until the next pass
  EXPECT_EQ(Timer::ResumeAll(), 5);
  int completes = 0;
  Timer::Start(5.0f, [&] { ++completes; })->SetLoops(2);
  // The five from before and the new one make 6, the killed one still counted. Including loops,
  // the new timer calls its completion twice.
  EXPECT_EQ(Timer::CompleteAll(true), 6);
  EXPECT_EQ(completes, 2);
  rt.Frame();
  // The frame dropped the completed and killed timers, so nothing is left to count.
  EXPECT_EQ(Timer::KillAll(), 0);
  EXPECT_EQ(Timer::RestartAll(), 0);
}

TEST_F(TimerTest, RestartingAFinishedTimerTwiceInOneFrameListsItOnce) {
  int calls = 0;
  auto t = Timer::Start(0.1f, [&] { ++calls; });
  RunSeconds(0.2f);
  ASSERT_EQ(Listed(), 0u);
  t->Restart();
  t->Restart();
  EXPECT_EQ(Listed(), 1u);
  RunSeconds(0.2f);
  EXPECT_EQ(calls, 2);
  // A timer finished but still in the active list is not listed twice either.
  auto u = Timer::Start(5.0f);
  // Moves u from the pending timers to the active ones. No frame follows Complete, so u is still
  // in that list when it is restarted.
  rt.Frame();
  u->Complete(false);
  u->Restart();
  u->Restart();
  EXPECT_EQ(Listed(), 1u);
}

TEST_F(TimerTest, CallbacksMayStartKillRestartAndRunGroupOperations) {
  std::vector<std::string> order;
  std::shared_ptr<Timer> victim, restarting;
  int restarts = 0;
  // Starts a zero-length timer: it runs from the next frame, not within this pass.
  Timer::Start(0.1f, [&] {
    order.push_back("starter");
    Timer::Start(0.0f, [&] { order.push_back("started"); });
    EXPECT_EQ(Timer::PauseAll(), 4);  // merges the new one into the list being walked
    // Without this the other timers would stay paused, and "restarting" would be missing from the
    // order below.
    Timer::ResumeAll();
    // The victim comes later in the same pass and is due as well, so the kill has to count at once
    // to keep it out of order.
    victim->Kill();
  });
  victim = Timer::Start(0.1f, [&] { order.push_back("victim"); });
  restarting = Timer::Start(0.1f, [&] {
    order.push_back("restarting");
    if (++restarts < 2) restarting->Restart();
  });
  while (order.empty()) rt.Frame();
  EXPECT_EQ(order, (std::vector<std::string>{"starter", "restarting"}));
  rt.Frame();
  EXPECT_EQ(order.back(), "started");
  RunSeconds(0.2f);
  EXPECT_EQ(restarts, 2);  // restarted by its own completion: ran once more
  EXPECT_TRUE(victim->IsKilled());
  EXPECT_EQ(Listed(), 0u);
}

TEST_F(TimerTest, AKillFromItsOwnUpdateCallbackPreventsTheCompletion) {
  int completes = 0;
  std::shared_ptr<Timer> t;
  // At zero length the update and the completion fall due in the same frame, update first. The
  // callback reads t, which is set by then because no callback runs inside Start.
  t = Timer::Start(
      0.0f, [&] { ++completes; }, [&](float) { t->Kill(); });
  rt.Frame();
  EXPECT_EQ(completes, 0);
  EXPECT_TRUE(t->IsKilled());
}

TEST_F(TimerTest, AThrowingCallbackIsLoggedAndTheTimerGoesOn) {
  int calls = 0, others = 0;
  auto t = Timer::Start(0.1f, [&] {
    ++calls;
    throw std::runtime_error("callback failed");
  });
  t->SetLoops(2);
  t->onComplete.Add([&] { ++others; });
  Timer::Start(0.1f, [&] { ++others; });
  RunSeconds(0.5f);
  EXPECT_EQ(calls, 2);
  // Two from the callback added behind the throwing one, once per loop, and one from the separate
  // timer.
  EXPECT_EQ(others, 3);
  EXPECT_TRUE(t->IsComplete());
  EXPECT_EQ(log.CountOfType(engine::LogType::Exception), 2);
  EXPECT_EQ(log.Count("callback failed"), 2);
}

TEST_F(TimerTest, CallbacksCanBeAddedAndRemoved) {
  int a = 0, b = 0;
  auto t = Timer::Start(0.1f, [&] { ++a; })->SetLoops(2);
  int id = t->onComplete.Add([&] { ++b; });
  RunSeconds(0.12f);
  // Removed between the completions at 0.1 s and 0.2 s, so b misses the second loop while a gets
  // both.
  EXPECT_TRUE(t->onComplete.Remove(id));
  RunSeconds(0.12f);
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
}

TEST_F(TimerTest, ElapsedAndRemainingTimeWithLoops) {
  auto t = Timer::Start(1.0f)->SetLoops(3);
  RunSeconds(1.5f);
  // At 1.5 s one loop of 1 s is done and the second is half way: 1.5 of 3 s with loops, 0.5 of 1 s
  // without.
  EXPECT_EQ(t->currentLoops(), 1);
  EXPECT_NEAR(t->ElapsedTime(true), 1.5f, 0.05f);
  EXPECT_NEAR(t->RemainingTime(true), 1.5f, 0.05f);
  EXPECT_NEAR(t->RemainingTime(false), 0.5f, 0.05f);
  t->Complete(true);
  EXPECT_FLOAT_EQ(t->ElapsedTime(true), 3.0f);
  EXPECT_FLOAT_EQ(t->ElapsedTime(false), 1.0f);
}

TEST_F(TimerTest, TheUpdaterIsPersistentAndComesBackWhenDestroyed) {
  Timer::Start(1.0f);
  Timer::TimerUpdater& first = Timer::Updater();
  EXPECT_EQ(first.gameObject().name(), "TimerUpdater");
  EXPECT_TRUE(first.gameObject().scene().isPersistent());
  rt.UnloadScene(*scene);
  EXPECT_EQ(&Timer::Updater(), &first);  // a scene change does not touch timers
  // The reference first must not be used after this. The next Start has to bring up a new updater,
  // which the callback one frame later proves.
  engine::Object::DestroyImmediate(&first.gameObject());
  int calls = 0;
  Timer::Start(0.0f, [&] { ++calls; });
  rt.Frame();
  EXPECT_EQ(calls, 1);
}

}  // namespace
