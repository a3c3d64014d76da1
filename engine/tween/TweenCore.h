// The playback state every tween and sequence shares: delay, loops, easing, callbacks and the
// playhead. The public handles (Tween, Sequence) and the TweenSystem drive it; nothing else should.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

namespace detail {

class TweenCore {
 public:
  TweenCore();
  virtual ~TweenCore() = default;
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;

  // Settings.
  float duration = 0;  // one loop, seconds
  float delay = 0;
  int loops = 1;  // -1: forever
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;  // the customary default of tweening libraries
  EaseFunction customEase;
  bool unscaledTime = false;
  bool autoKill = true;
  Ref<GameObject> link;  // killed once this object is destroyed
  bool linked = false;
  Ref<Object> target;  // what the tween writes to; it stops when the target is gone
  bool hasTarget = false;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // State.
  bool killed = false;
  bool paused = false;
  bool started = false;    // start values read: the first loop has begun
  bool complete = false;   // the last loop has ended
  bool sequenced = false;  // driven by a parent sequence from now on
  bool locked = false;     // has played: can no longer be put into a sequence
  uint64_t bornFrame = 0;  // a tween starts counting with the frame after the one that made it
  double elapsed = 0;      // standalone playhead, delay included
  int completedLoops = 0;

  // delay + duration * loops; infinity for endless loops.
  double FullDuration() const;
  // Moves the playhead forward to `position` (seconds from the start, delay included): reads the
  // start values on first arrival, writes the value, and fires the callbacks whose moment has come.
  void Goto(double position);
  // Back to the state before the first loop, writing the start value again if it was read (a
  // restarting parent sequence rewinds its children).
  virtual void Rewind();
  // Jumps to the end (unless it loops forever) when asked, then stops for good.
  void Kill(bool completeFirst);
  bool TargetAlive() const { return !hasTarget || target.alive(); }
  float EaseAt(float fraction) const;

 protected:
  // Reads the start values; called once, when the first loop begins.
  virtual void Begin() {}
  // Writes the state at `inLoop` seconds into loop `loopIndex`.
  virtual void Render(double inLoop, int loopIndex) = 0;
  // The tween was killed: sequences pass it on to their children.
  virtual void OnKilled() {}
};

// Floating frame steps must not leave a tween a frame short of its end.
inline constexpr double kTimeEpsilon = 1e-5;

}  // namespace detail
}  // namespace engine
