/*
 * Checks the game's clock: countdowns and tickers run by CommonTimeMgr, and the texts, stamps and
 * dates of TimeHelper. The timers are driven by stepping the runtime in quarter-second frames, so
 * the expected values can be counted in frames. Callbacks write into the fixture's vectors and
 * counter, which the tests compare after a known number of frames. Time in the background is
 * played by pausing the runtime, running frames and giving focus back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/time/CommonTimeMgr.h"
#include "game/time/CommonTimer.h"
#include "game/time/DateTime.h"
#include "game/time/TimeHelper.h"
#include "tests/support/game/GameWorld.h"

namespace {

using test_support::GameWorld;
using Tov::TimeHelper;
using namespace std::chrono_literals;

// Frames of 0.25 s: four frames are one second of game time and of real time.
class ClockTest : public GameWorld {
 protected:
  ClockTest() : GameWorld(test_support::QuarterSecondFrames) {}
  CommonTimeMgr& mgr() { return CommonTimeMgr::Instance(); }

  // A countdown that records its ticks, foreground calls and finishes.
  std::shared_ptr<CommonTimer> Countdown(float seconds) {
    // The false leaves out the call the constructor would otherwise make at once, so the first
    // entry in ticks comes from a frame.
    auto t = std::make_shared<CommonTimer>(
        seconds, [this](int32_t left) { ticks.push_back(left); }, false, [this] { ++finished; },
        [this](int32_t away) { foreground.push_back(away); });
    mgr().AddTimer(t);
    return t;
  }

  std::vector<int32_t> ticks, foreground;
  int finished = 0;
};

TEST_F(ClockTest, Texts) {
  struct Case {
    std::string text, expected;
  };
  // Hours do not wrap into days: 90061 is 25 * 3600 + 60 + 1 and reads 25:01:01. The short form
  // drops leading zero units unless a flag asks for them, the first for minutes, the second for
  // hours. The Chinese form leaves out zero units anywhere, so 7205 shows no minutes, but 0 still
  // gives a text.
  const std::vector<Case> cases = {
      {TimeHelper::TimeToString(0), "00:00:00"},
      {TimeHelper::TimeToString(-5), "00:00:00"},
      {TimeHelper::TimeToString(3725), "01:02:05"},
      {TimeHelper::TimeToString(90061), "25:01:01"},
      {TimeHelper::TimeToShortString(75), "01:15"},
      {TimeHelper::TimeToShortString(5), "05"},
      {TimeHelper::TimeToShortString(59, true, false), "00:59"},
      {TimeHelper::TimeToShortString(5, false, true), "00:00:05"},
      {TimeHelper::TimeToShortString(3600), "01:00:00"},
      {TimeHelper::MillSecondTimeToShortString(3.25f), "03.25"},
      {TimeHelper::MillSecondTimeToShortString(125.5f), "125.50"},
      {TimeHelper::MillSecondTimeToShortString(0.0f), "00.00"},
      {TimeHelper::TimeToString_Chinese(0), "0秒"},
      {TimeHelper::TimeToString_Chinese(3600), "1时"},
      {TimeHelper::TimeToString_Chinese(3661), "1时1分1秒"},
      {TimeHelper::TimeToString_Chinese(7205), "2时5秒"},
      {TimeHelper::TimeToString_Chinese(60), "1分"},
      {TimeHelper::ConvertTimeStr(90061), "25:01:01"},
      {TimeHelper::ConvertTimeStr(0), "00:00:00"},
  };
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].text, cases[i].expected) << "case " << i;
}

TEST_F(ClockTest, ACountdownTicksEachFullSecondWithTheSecondsLeftThenFinishesOnce) {
  auto t = Countdown(3);
  auto stopped = std::make_shared<CommonTimer>(
      3.0f, nullptr, false, [this] { ++finished; }, nullptr);
  mgr().AddTimer(stopped);
  mgr().AddTimer(stopped);  // already running: not added twice
  std::vector<std::pair<int, int32_t>> at;
  for (int frame = 1; frame <= 16; ++frame) {
    // A tick is paired with its frame by seeing ticks grow. The first, in frame 4, still reads the
    // full 3 and the last, in frame 12, reads 1, so none reads 0.
    const size_t before = ticks.size();
    rt.Frame();
    if (ticks.size() > before) at.emplace_back(frame, ticks.back());
    // Frame 6 is 1.5 s in, half of its 3 s. The loop runs on to 4 s, so a stopped timer that still
    // counted would raise finished to 2.
    if (frame == 6) stopped->Stop();
  }
  EXPECT_EQ(at, (std::vector<std::pair<int, int32_t>>{{4, 3}, {8, 2}, {12, 1}}));
  EXPECT_EQ(finished, 1);  // the stopped one never calls its finish
  EXPECT_TRUE(t->m_finish);
  EXPECT_EQ(mgr().timerCount(), 0u);
}

TEST_F(ClockTest, StartingCallsAndTickersReportWholeSecondsWithoutOverflow) {
  std::vector<int32_t> seen;
  // Not handed to the manager, so its entry in seen comes from the constructor: the true asks for
  // a call at once, and 2.7 s is cut to 2.
  CommonTimer started(
      2.7f, [&](int32_t s) { seen.push_back(s); }, true, nullptr, nullptr);
  // Made without a length, it reports the largest int32_t both times, once when made and once when
  // the four frames complete a second.
  auto ticker = std::make_shared<CommonTimer>([&](int32_t s) { seen.push_back(s); }, true, nullptr);
  mgr().AddTimer(ticker);
  Frames(4);
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(seen, (std::vector<int32_t>{2, kMax, kMax}));
  EXPECT_FALSE(ticker->m_finish);
}

TEST_F(ClockTest, BackFromTheBackgroundACountdownCatchesUpOnceWithTheTimeAway) {
  auto t = Countdown(11);
  Frames(4);  // tick 11, 10 s left
  rt.SetPaused(true);
  Frames(8);
  rt.SetPaused(true);  // a second pause notification does not move the moment it went away
  Frames(8);           // frames that go on in the background do not count down
  EXPECT_FLOAT_EQ(t->m_remainTime, 10);
  rt.SetPaused(false);
  EXPECT_TRUE(foreground.empty());  // resuming alone does nothing
  rt.SetFocused(true);
  // The 16 frames since the first pause are 4 s, so 10 - 4 leaves 6. Counted from the second pause
  // it would be 2 s away and 8 left.
  EXPECT_EQ(foreground, std::vector<int32_t>{4});
  EXPECT_FLOAT_EQ(t->m_remainTime, 6);
  rt.Frame();
  EXPECT_EQ(ticks, (std::vector<int32_t>{11, 6}));  // one catch-up tick
  Frames(8);
  // Then a tick per second again, counted from the catch-up: 5.25 s left reads 6 (rounded up).
  EXPECT_EQ(ticks, (std::vector<int32_t>{11, 6, 6, 5}));
}

TEST_F(ClockTest, ACountdownWhoseTimeRanOutInTheBackgroundFinishesOnTheFirstFrameBack) {
  auto t = Countdown(2);
  rt.Frame();
  rt.SetPaused(true);
  Frames(12);
  rt.SetPaused(false);  // frames run again; the resume itself changes nothing for the clock
  rt.SetFocused(true);
  EXPECT_EQ(foreground, std::vector<int32_t>{3});
  // The 3 s away exceed the 1.75 s that were left, yet regaining focus only reports the time away;
  // the finish callback waits for the next frame.
  EXPECT_EQ(finished, 0);
  rt.Frame();
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(t->m_finish);
}

TEST_F(ClockTest, OneCountdownsCallbacksDoNotDisturbTheOthers) {
  // Declared before it is made because its callback needs it by reference. This pointer also keeps
  // the timer alive while it removes itself from inside its own tick.
  std::shared_ptr<CommonTimer> self;
  self = std::make_shared<CommonTimer>(
      5.0f, [&](int32_t) { mgr().RemoveTimer(self); }, false, nullptr, nullptr);
  auto throws = std::make_shared<CommonTimer>(
      5.0f, [](int32_t) { throw std::runtime_error("tick failed"); }, false, nullptr, nullptr);
  auto noInterval = std::make_shared<CommonTimer>(
      1.0f, [&](int32_t) { ticks.push_back(-1); }, false, [&] { ++finished; }, nullptr);
  // A tick from this timer would show as -1 in ticks. Its length of 1 s still runs out within the
  // four frames.
  noInterval->m_interval = 0;
  mgr().AddTimer(self);
  mgr().AddTimer(throws);
  mgr().AddTimer(noInterval);
  auto last = Countdown(5);
  Frames(4);
  EXPECT_EQ(ticks, std::vector<int32_t>{5});  // reached although an earlier one removed itself
  EXPECT_EQ(finished, 1);                     // the one without interval never ticked but ended
  EXPECT_EQ(log.Count("tick failed"), 1);
  EXPECT_EQ(mgr().timerCount(), 2u);  // the one that threw and the last one go on
  mgr().RemoveTimer(last);
  // Another second would bring the removed timer's next tick, a 4. That ticks stays at {5} and
  // m_finish stays false shows that removing is neither ticking nor finishing.
  Frames(4);
  EXPECT_EQ(ticks, std::vector<int32_t>{5});
  EXPECT_FALSE(last->m_finish);
}

TEST_F(ClockTest, TheClockReadsLocalTimeUntilAnchoredThenRunsOnTheRealClockFromTheStampPlusEightHours) {
  // The local clock moves on during the test, so the unanchored reading is held between two others
  // instead of compared with one; equal values are allowed within one second.
  const int32_t before = mgr().GetTimeStamp(Tov::DateTimes::LocalNow());
  const int32_t unanchored = mgr().GetTimeStamp();
  const int32_t after = mgr().GetTimeStamp(Tov::DateTimes::LocalNow());
  EXPECT_LE(before, unanchored);
  EXPECT_LE(unanchored, after);
  EXPECT_EQ(mgr().m_nowTimeStamp, 0);

  mgr().Init(1000);
  // Eight hours are 8 * 3600 = 28800 s.
  EXPECT_EQ(mgr().GetTimeStamp(), 1000 + 28800);
  EXPECT_EQ(TimeHelper::GetTimeStampInt(), 1000 + 28800);
  Frames(10);  // 2.5 s
  // The anchor of the first Init stays: the reading is not 5 + 28800, but the old stamp plus the
  // 2.5 s run since, cut to 2.
  mgr().Init(5);
  EXPECT_EQ(mgr().GetTimeStamp(), 1000 + 28800 + 2);
  EXPECT_EQ(mgr().m_curDateTime, mgr().GetDateTime(1000 + 28800 + 2));
}

TEST_F(ClockTest, StampsAndDates) {
  const Tov::DateTime dayTwo = Tov::DateTimes::Epoch + 24h;
  // 90061 is 86400 + 3600 + 60 + 1: one day, one hour, one minute and one second after the epoch.
  EXPECT_EQ(TimeHelper::GetDateTime(90061), dayTwo + 1h + 1min + 1s);
  EXPECT_EQ(TimeHelper::GetDateTimeInDay(90061), dayTwo);
  EXPECT_EQ(TimeHelper::GetTimeStamp(dayTwo + 1h + 1min + 1s + 999ms), 90061);
  EXPECT_EQ(TimeHelper::GetTimeStamp(Tov::DateTimes::Epoch - 1500ms), -1);  // truncated towards zero
  EXPECT_EQ(Tov::DateTimes::ToString(dayTwo + 1h + 1min + 1s + 5ms), "1970-01-02 01:01:01.005");

  using namespace std::chrono;
  const auto lo = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  const std::string stamp = TimeHelper::GetTimeStamp();
  // The cast cuts to whole milliseconds, so the upper bound gets one more as room.
  const auto hi = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() + 1;
  // std::stoll would stop quietly at a stray character after the digits, so the text is checked
  // before it is read as a number.
  ASSERT_EQ(stamp.find_first_not_of("0123456789"), std::string::npos) << stamp;
  EXPECT_GE(std::stoll(stamp), lo);
  EXPECT_LE(std::stoll(stamp), hi);
}

}  // namespace
