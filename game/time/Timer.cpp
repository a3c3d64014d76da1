/*
 * Each timer stores a start time and a duration, and the updater drives it through Advance, which
 * reports progress, fires at the loop's end and then either completes or starts the next loop.
 * Pause, kill and completion are recorded as state that Advance reads, so control calls do not
 * have to take the timer out of the updater's list. Since callbacks may change the very timer
 * being advanced, Advance checks its state again after onUpdate and compares a generation counter
 * after onComplete.
 */
#include "game/time/Timer.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/logging/Debugger.h"
#include "game/time/TimerUpdater.h"

namespace Utility {

Timer::Timer(float duration) : _duration(duration), _startTime(engine::Time::time()) {}

std::shared_ptr<Timer> Timer::Start(float duration, std::function<void()> onComplete,
                                    std::function<void(float)> onUpdate) {
  // Uses new because the constructor is private and out of make_shared's reach. The shared_ptr
  // must own the timer before any setting or Restart is called, as these rely on shared_from_this.
  std::shared_ptr<Timer> timer(new Timer(duration));
  timer->onComplete.Add(std::move(onComplete));
  timer->onUpdate.Add(std::move(onUpdate));
  Updater().AddTimer(timer);
  return timer;
}

Timer::TimerUpdater& Timer::Updater() {
  // A destroyed updater leaves the reference not alive, so the next use builds a new one. The
  // object is kept across scene loads so that running timers outlast the scene.
  if (!_updater.alive()) {
    engine::GameObject& go = engine::GameObject::Create("TimerUpdater");
    _updater = engine::Ref<TimerUpdater>(&go.AddComponent<TimerUpdater>());
    engine::Runtime::Current().DontDestroyOnLoad(go);
  }
  return *_updater;
}

float Timer::WorldTime() const { return _isRealTime ? engine::Time::realtimeSinceStartup() : engine::Time::time(); }

float Timer::TimeDelta() const { return _isRealTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime(); }

// ---------------------------------------------------------------------------------------------
// Settings

std::shared_ptr<Timer> Timer::SetId(TimerId id) {
  if (!IsDone() && id.has_value()) _id = std::move(id);
  return shared_from_this();
}

std::shared_ptr<Timer> Timer::SetOwner(engine::GameObject* owner) {
  if (!IsDone() && owner && !owner->IsDestroyPending()) {
    _owner = engine::Ref<engine::GameObject>(owner);
    // Kept apart from the reference, since a dead reference alone would not tell a lost owner from
    // one never set.
    _hasOwner = true;
  }
  return shared_from_this();
}

std::shared_ptr<Timer> Timer::SetLoops(int loops) {
  if (IsDone()) return shared_from_this();
  _loops = loops < -1 ? -1 : (loops == 0 ? 1 : loops);
  _currentLoops = 0;
  return shared_from_this();
}

std::shared_ptr<Timer> Timer::SetDuration(float duration, bool cover) {
  if (IsDone()) return shared_from_this();
  if (duration >= 0) {
    _duration = cover ? duration : _duration + duration;
  } else {
    // A negative value ignores cover: 2 with -5 becomes 0, which is due at the next advance.
    _duration = std::max(0.0f, _duration + duration);
    // Keeps a paused timer's recorded progress within the shortened duration, so the remaining
    // time does not turn negative.
    if (IsPaused() && *_timeElapsedBeforePause > _duration) _timeElapsedBeforePause = _duration;
  }
  return shared_from_this();
}

std::shared_ptr<Timer> Timer::SetUpdate(bool isRealTime) {
  // Must come before Reset, which takes the new start time from the chosen clock; the two clocks'
  // readings are not comparable.
  _isRealTime = isRealTime;
  Reset();
  return shared_from_this();
}

// ---------------------------------------------------------------------------------------------
// Control

std::shared_ptr<Timer> Timer::Pause() {
  // A second Pause changes nothing, so the progress recorded by the first one stays.
  if (!IsPaused() && !IsDone()) _timeElapsedBeforePause = ElapsedTime(false);
  return shared_from_this();
}

std::shared_ptr<Timer> Timer::Resume() {
  if (IsPaused() && !IsDone()) _timeElapsedBeforePause.reset();
  return shared_from_this();
}

void Timer::Kill() {
  if (IsDone()) return;
  // Elapsed time is read before the pause record is cleared, because a paused timer's progress
  // comes from that record.
  _timeElapsedBeforeKill = ElapsedTime(false);
  _timeElapsedBeforePause.reset();
  ++generation_;
}

void Timer::Complete(bool includeLoops) {
  if (_loops == -1 || IsDone()) return;
  ++generation_;
  if (includeLoops) {
    // Calls once for each loop left: with 5 loops and 2 done, three times. The count rises before
    // the call, so the handler already sees its loop as counted.
    while (_currentLoops < _loops) {
      ++_currentLoops;
      CallComplete();
    }
  } else {
    CallComplete();
  }
  isComplete_ = true;
  _timeElapsedBeforePause.reset();
}

void Timer::Reset() {
  _startTime = WorldTime();
  isComplete_ = false;
  _currentLoops = 0;
  _timeElapsedBeforeKill.reset();
  _timeElapsedBeforePause.reset();
  ++generation_;
}

void Timer::Restart() {
  Reset();
  // Hands the timer to the updater again, as a finished one may already have left its list.
  Updater().AddTimer(shared_from_this());
}

// ---------------------------------------------------------------------------------------------
// Queries

bool Timer::AssertOwner() {
  // The owner's end is noticed only when the timer is asked, not signalled. Its first detection is
  // recorded as a kill with the progress at that moment; later calls leave that record alone. This
  // is why IsDone can change state and is not const.
  if (!_hasOwner || _owner.alive()) return false;
  if (!IsKilled()) {
    _timeElapsedBeforeKill = ElapsedTime(false);
    _timeElapsedBeforePause.reset();
    ++generation_;
  }
  return true;
}

bool Timer::IsDone() { return isComplete_ || IsKilled() || AssertOwner(); }

float Timer::Duration(bool includeLoops) const {
  if (!includeLoops) return _duration;
  return _loops == -1 ? std::numeric_limits<float>::infinity() : _duration * static_cast<float>(_loops);
}

float Timer::ElapsedTime(bool includeLoops) const {
  if (isComplete_) return Duration(includeLoops);
  float elapsed;
  // Once the fire time is reached the result is exactly the duration, so the last onUpdate of a
  // loop reports full progress even when the frame overshoots.
  if (WorldTime() >= FireTime())
    elapsed = _duration;
  else if (_timeElapsedBeforeKill)
    elapsed = *_timeElapsedBeforeKill;
  else if (_timeElapsedBeforePause)
    elapsed = *_timeElapsedBeforePause;
  else
    elapsed = WorldTime() - _startTime;
  // Adds the finished loops: 0.5 s into the second loop of a 2 s timer gives 2.5.
  return includeLoops ? elapsed + _duration * static_cast<float>(_currentLoops) : elapsed;
}

// ---------------------------------------------------------------------------------------------
// The per-frame step

namespace {
template <class F>
void Guarded(F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    Tov::Debugger::LogException(e);
  } catch (...) {
    Tov::Debugger::LogException(std::runtime_error("unknown exception in a timer callback"));
  }
}
}  // namespace

void Timer::CallComplete() {
  // Each handler is guarded on its own, so one that throws does not keep the others from running.
  for (auto& handler : onComplete.Snapshot()) Guarded(handler);
}

void Timer::CallUpdate(float elapsed) {
  for (auto& handler : onUpdate.Snapshot()) Guarded([&] { handler(elapsed); });
}

void Timer::Advance() {
  if (IsDone()) return;
  if (IsPaused()) {
    // Moves the fire time along with the clock. Started at 10 for 5 s and paused from 12 to 15,
    // the start becomes 13 and the fire time 18, so 3 s remain as before.
    _startTime += TimeDelta();
    return;
  }
  if (!onUpdate.empty()) {
    CallUpdate(ElapsedTime(false));
    // A handler may just have killed, completed or paused the timer; going on could still fire
    // onComplete.
    if (IsDone() || IsPaused()) return;
  }
  if (WorldTime() < FireTime()) return;
  const uint64_t generation = generation_;
  if (!onComplete.empty()) CallComplete();
  // A changed generation means a handler restarted, killed or completed this timer. Counting the
  // loop now would, for example, take one away from a timer just restarted at zero.
  if (generation != generation_) return;
  ++_currentLoops;
  // An endless timer never matches here, since its limit is -1 and the count rises from 0.
  if (_currentLoops == _loops) {
    isComplete_ = true;
    return;
  }
  // The next loop starts at this frame's time, so overshoot is not carried over: a 0.5 s loop that
  // fires at 0.52 is next due at 1.02. At most one loop ends per frame.
  _startTime = WorldTime();
}

// ---------------------------------------------------------------------------------------------
// Group operations

template <class Op>
int Timer::ForId(const TimerId& id, Op op) {
  if (!id.has_value()) return 0;
  TimerUpdater& updater = Updater();
  // Brings in timers started earlier in this frame, which would otherwise be missed. The list is
  // then copied, because the operation may run callbacks that start or restart timers.
  updater.MoveToUpdateList();
  const auto snapshot = updater.timers();
  int count = 0;
  for (const auto& timer : snapshot)
    if (timer->_id.has_value() && timer->_id == id) {
      op(*timer);
      ++count;
    }
  return count;
}

template <class Op>
int Timer::ForAll(Op op) {
  // Held as a reference because a callback run by the operation could destroy the updater; the
  // result is then 0 instead of a read from a dead component.
  engine::Ref<TimerUpdater> updater(&Updater());
  updater->MoveToUpdateList();
  const auto snapshot = updater->timers();
  for (const auto& timer : snapshot) op(*timer);
  return updater ? static_cast<int>(updater->timers().size()) : 0;
}

int Timer::Restart(const TimerId& id) {
  return ForId(id, [](Timer& t) { t.Restart(); });
}
int Timer::Kill(const TimerId& id) {
  return ForId(id, [](Timer& t) { t.Kill(); });
}
int Timer::Pause(const TimerId& id) {
  return ForId(id, [](Timer& t) { t.Pause(); });
}
int Timer::Resume(const TimerId& id) {
  return ForId(id, [](Timer& t) { t.Resume(); });
}
int Timer::Complete(const TimerId& id, bool includeLoops) {
  return ForId(id, [includeLoops](Timer& t) { t.Complete(includeLoops); });
}
int Timer::RestartAll() {
  return ForAll([](Timer& t) { t.Restart(); });
}
int Timer::KillAll() {
  return ForAll([](Timer& t) { t.Kill(); });
}
int Timer::PauseAll() {
  return ForAll([](Timer& t) { t.Pause(); });
}
int Timer::ResumeAll() {
  return ForAll([](Timer& t) { t.Resume(); });
}
int Timer::CompleteAll(bool includeLoops) {
  return ForAll([includeLoops](Timer& t) { t.Complete(includeLoops); });
}

}  // namespace Utility
