// Plays every standalone tween and sequence once per frame, in the Update phase (after the
// components' Update), on scaled time unless a tween asked for unscaled time. A system of the runtime (see
// AddEngineSystems).
// Tweens whose linked object or target has been destroyed are killed before they would write.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/System.h"
#include "engine/tween/TweenCore.h"

namespace engine {

class Object;

class TweenSystem final : public System {
 public:
  void Add(std::shared_ptr<detail::TweenCore> tween);
  // Kills every standalone tween and sequence writing to `target`; returns how many.
  int KillTweensOf(const Object& target, bool complete = false);
  int KillAll(bool complete = false);
  // Standalone tweens and sequences still alive (nested ones count with their sequence).
  size_t activeCount() const;

  void Update() override;
  void OnQuit() override { tweens_.clear(); }

 private:
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
};

}  // namespace engine
