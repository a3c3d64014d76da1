// Utility::Timer: delayed and repeating callbacks without a component per use. A timer waits its
// duration on the scaled game clock (or the real clock), reports its progress to onUpdate every
// frame, calls onComplete at the end of every loop and repeats `loops` times (-1: for ever). One
// hidden, persistent updater component ("TimerUpdater") advances all timers once per frame.
//
//   Timer::Start(1.0f, [] { ... });                        // once, one second from now
//   Timer::Start(0.5f, tick)->SetLoops(-1)->SetId("hud");  // every half second until Kill("hud")
//
// A timer with an owner scene object dies with it (the owner counts as gone from its Destroy() on).
// Ids group timers for the static operations (Kill(id), PauseAll(), ...).
//
// A timer started in a frame runs from the next one. The per-frame pass walks a snapshot of the
// active timers, so callbacks may start, kill, restart or complete timers and run group operations;
// a timer that its own callback restarted, killed or completed is left as the callback left it.
// A callback that throws is logged (Tov::Debugger::LogException) and the timer goes on as if it had
// returned. Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/time/TimerCallback.h"
#include "game/time/TimerId.h"

namespace Utility {

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  class TimerUpdater;

  // One loop on the scaled clock, no id, no owner, started now; either callback may be absent.
  static std::shared_ptr<Timer> Start(float duration, std::function<void()> onComplete = {},
                                      std::function<void(float)> onUpdate = {});

  // Called at the end of every loop.
  TimerCallback<> onComplete;
  // Called every frame with the elapsed time of the current loop.
  TimerCallback<float> onUpdate;

  // Settings: each returns the timer and does nothing on a done timer (but SetUpdate).
  std::shared_ptr<Timer> SetId(TimerId id);
  std::shared_ptr<Timer> SetOwner(engine::GameObject* owner);
  std::shared_ptr<Timer> SetOwner(engine::GameObject& owner) { return SetOwner(&owner); }
  // Below -1: for ever (-1); 0: once (1).
  std::shared_ptr<Timer> SetLoops(int loops);
  // cover: replace the duration, else add to it. A negative duration always shortens (not below 0).
  std::shared_ptr<Timer> SetDuration(float duration, bool cover);
  // Chooses the clock and starts the current loop again on it; also on a done timer, which is not
  // handed back to the updater.
  std::shared_ptr<Timer> SetUpdate(bool isRealTime);

  std::shared_ptr<Timer> Pause();
  std::shared_ptr<Timer> Resume();
  // Stops without calling anything.
  void Kill();
  // Ends the timer now, calling onComplete once, or once per remaining loop with includeLoops.
  // An endless timer ignores it.
  void Complete(bool includeLoops);
  // From the start again (loops included) on the same clock; a finished timer becomes active again.
  void Restart();

  bool IsComplete() const { return isComplete_; }
  bool IsPaused() const { return _timeElapsedBeforePause.has_value(); }
  bool IsKilled() const { return _timeElapsedBeforeKill.has_value(); }
  // Complete, killed, or its owner is gone (which kills it on the spot).
  bool IsDone();

  float Duration(bool includeLoops) const;
  float ElapsedTime(bool includeLoops) const;
  float RemainingTime(bool includeLoops) const { return Duration(includeLoops) - ElapsedTime(includeLoops); }

  int loops() const { return _loops; }
  int currentLoops() const { return _currentLoops; }
  bool isRealTime() const { return _isRealTime; }
  const TimerId& id() const { return _id; }

  // Group operations on the active timers (started earlier in this frame included). With an id: the
  // number of timers with that id (0, doing nothing, for no id). The ...All forms: the number of
  // timers in the active list afterwards (done ones not yet removed included).
  static int Restart(const TimerId& id);
  static int Kill(const TimerId& id);
  static int Pause(const TimerId& id);
  static int Resume(const TimerId& id);
  static int Complete(const TimerId& id, bool includeLoops);
  static int RestartAll();
  static int KillAll();
  static int PauseAll();
  static int ResumeAll();
  static int CompleteAll(bool includeLoops);

  // The shared updater, created (again) when there is none.
  static TimerUpdater& Updater();

 private:
  explicit Timer(float duration);

  float WorldTime() const;
  float TimeDelta() const;
  float FireTime() const { return _startTime + _duration; }
  bool AssertOwner();
  void Reset();
  void Advance();
  void CallComplete();
  void CallUpdate(float elapsed);
  template <class Op>
  static int ForId(const TimerId& id, Op op);
  template <class Op>
  static int ForAll(Op op);

  float _duration;
  float _startTime;
  bool _isRealTime = false;
  int _loops = 1;
  int _currentLoops = 0;
  std::optional<float> _timeElapsedBeforeKill;
  std::optional<float> _timeElapsedBeforePause;
  TimerId _id;
  engine::Ref<engine::GameObject> _owner;
  bool _hasOwner = false;
  bool isComplete_ = false;
  // Bumped by Restart, Kill, Complete and SetUpdate: tells the pass that a callback took over.
  uint64_t generation_ = 0;

  static inline engine::Ref<TimerUpdater> _updater;
};

}  // namespace Utility
