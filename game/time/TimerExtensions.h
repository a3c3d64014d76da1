// TimerExtensions: a timer bound to a component — owned by the component's scene object (dies with
// it) and carrying the component as its id, so that Timer::Kill(component) stops it.
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "game/time/Timer.h"

class TimerExtensions {
 public:
  static std::shared_ptr<Utility::Timer> StartTimer(engine::Component& component, float duration,
                                                    std::function<void()> onComplete = {},
                                                    std::function<void(float)> onUpdate = {});
};
