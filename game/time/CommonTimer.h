// CommonTimer: one second-by-second countdown run by CommonTimeMgr. Every frame it gathers the scaled
// frame time; each full interval (1 s by default) it ticks with the whole seconds left (rounded up),
// and when the time is used up it finishes once. After the application has been in the background,
// the manager lets it catch up: the time away is taken off at once and at most one tick follows.
//
//   auto t = std::make_shared<CommonTimer>(60.0f, [](int32_t left) { ... }, true, [] { ... }, nullptr);
//   CommonTimeMgr::Instance().AddTimer(t);
#pragma once
#include <cstdint>
#include <functional>

class CommonTimer {
 public:
  using PerSeconds = std::function<void(int32_t)>;
  using Finish = std::function<void()>;

  // The time a ticker starts with: the largest finite float, so it never ends by itself.
  static constexpr float kForever = 3.4028235e38f;

  CommonTimer() = default;
  // With playPerActionStart (and perSeconds set), perSeconds is called at once with `times` rounded down.
  CommonTimer(float times, PerSeconds perSeconds, bool playPerActionStart, Finish finish, PerSeconds onEnterForeground);
  // A ticker: kForever seconds, no finish callback.
  CommonTimer(PerSeconds perSeconds, bool playPerActionStart, PerSeconds onEnterForeground);

  float m_remainTime = 0;
  // Ended (time up) or stopped; the manager drops it on its next frame.
  bool m_finish = false;
  // Time between ticks. Zero, negative or not a number: the countdown never ticks (it still
  // finishes), rather than tick for ever within one frame; likewise an interval too small to count.
  float m_interval = 1.0f;

  // One frame of the countdown; the manager calls it.
  void Update();
  // Ends it without calling anything.
  void Stop() { m_finish = true; }
  // The manager calls it when the application is back from the background after backgroundTime
  // real seconds: the foreground callback gets the whole seconds away, the remaining time loses
  // them (not below 0), and the next frame delivers at most one catch-up tick.
  void OnGameRunInForeground(float backgroundTime);

  float secondsTime() const { return m_secondsTime; }

 private:
  float m_secondsTime = 0;
  PerSeconds m_perSeconds;
  Finish m_onFinish;
  PerSeconds m_onEnterForeground;
};
