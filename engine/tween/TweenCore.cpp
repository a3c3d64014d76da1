/*
 * Turns an absolute playhead position into the loop to render and the callbacks due. Goto begins
 * the tween on first arrival, ends each loop that was skipped, renders the current one and marks
 * completion. Callbacks may kill the tween, so `killed` is tested again after them.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <limits>

#include "engine/core/Runtime.h"

namespace engine::detail {

TweenCore::TweenCore() {
  if (Runtime* rt = Runtime::TryCurrent()) bornFrame = rt->time().frameCount;
}

double TweenCore::FullDuration() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

float TweenCore::EaseAt(float fraction) const {
  if (customEase) {
    if (fraction <= 0) return 0;
    if (fraction >= 1) return 1;
    return customEase(fraction);
  }
  return Evaluate(ease, fraction);
}

void TweenCore::Goto(double position) {
  if (killed || complete || position < delay) return;
  locked = true;
  if (!started) {
    started = true;
    Begin();
    if (onStart) onStart();
    if (killed) return;
  }
  const double local = position - delay;
  bool finished = false;
  int loop = 0;
  double inLoop = 0;
  // A zero duration is handled apart because the loop index below divides by it.
  if (duration <= 0) {
    finished = loops >= 0;
    loop = loops > 0 ? loops - 1 : 0;
  } else if (loops >= 0 && local >= static_cast<double>(duration) * loops - kTimeEpsilon) {
    finished = true;
    loop = loops > 0 ? loops - 1 : 0;
    inLoop = duration;
  } else {
    // With duration 0.5, local 1.2 gives loop floor(2.4) = 2 and inLoop 0.2.
    loop = static_cast<int>(std::floor(local / duration));
    inLoop = local - static_cast<double>(loop) * duration;
  }
  // Loops passed over since the last call end properly, so their callbacks are not lost.
  while (completedLoops < loop && !killed) {
    Render(duration, completedLoops);
    ++completedLoops;
    if (onStepComplete) onStepComplete();
  }
  if (killed) return;
  Render(inLoop, loop);
  if (onUpdate) onUpdate();
  if (finished && !killed) {
    complete = true;
    completedLoops = loops > 0 ? loops : 0;
    if (onStepComplete) onStepComplete();
    if (onComplete) onComplete();
  }
}

// `started` stays true, so a replay calls neither Begin nor onStart again.
void TweenCore::Rewind() {
  complete = false;
  completedLoops = 0;
  if (started && !killed) Render(0, 0);
}

void TweenCore::Kill(bool completeFirst) {
  if (killed) return;
  if (completeFirst && loops >= 0 && !complete) Goto(FullDuration());
  if (killed) return;
  // Set before the hooks, so a Kill called from inside them returns at once.
  killed = true;
  OnKilled();
  if (onKill) onKill();
}

}  // namespace engine::detail
