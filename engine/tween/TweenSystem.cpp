#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

void TweenSystem::Add(std::shared_ptr<detail::TweenCore> tween) {
  if (tween) tweens_.push_back(std::move(tween));
}

int TweenSystem::KillTweensOf(const Object& target, bool complete) {
  int n = 0;
  // Copies: a kill callback may start or kill other tweens.
  auto tweens = tweens_;
  for (auto& t : tweens)
    if (!t->killed && !t->sequenced && t->hasTarget && t->target.get() == &target) {
      t->Kill(complete);
      ++n;
    }
  return n;
}

int TweenSystem::KillAll(bool complete) {
  int n = 0;
  auto tweens = tweens_;
  for (auto& t : tweens)
    if (!t->killed && !t->sequenced) {
      t->Kill(complete);
      ++n;
    }
  return n;
}

size_t TweenSystem::activeCount() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->killed && !t->sequenced; }));
}

void TweenSystem::Update() {
  Runtime& rt = Runtime::Current();
  const TimeState& time = rt.time();
  // Tweens started during this pass (from callbacks) are appended and wait for the next frame.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<detail::TweenCore> t = tweens_[i];
    if (t->killed || t->sequenced || t->bornFrame >= time.frameCount) continue;
    if ((t->linked && !t->link.alive()) || !t->TargetAlive()) {
      t->Kill(false);
      continue;
    }
    if (t->paused) continue;
    try {
      t->elapsed += t->unscaledTime ? time.unscaledDeltaTime : time.deltaTime;
      t->Goto(t->elapsed);
      if (t->complete && t->autoKill) t->Kill(false);
    } catch (const std::exception& e) {
      // A throwing callback stops its own tween, not every other one.
      Debug::LogException(e);
      t->Kill(false);
    } catch (...) {
      Debug::LogError("unknown exception in a tween callback");
      t->Kill(false);
    }
  }
  std::erase_if(tweens_, [](auto& t) { return t->killed || t->sequenced; });
}

}  // namespace engine
