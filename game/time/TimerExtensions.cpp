/*
 * Starts the timer first, then chains the owner and the component id onto it, so the returned
 * pointer already carries both.
 */
#include "game/time/TimerExtensions.h"

std::shared_ptr<Utility::Timer> TimerExtensions::StartTimer(engine::Component& component, float duration,
                                                            std::function<void()> onComplete,
                                                            std::function<void(float)> onUpdate) {
  return Utility::Timer::Start(duration, std::move(onComplete), std::move(onUpdate))
      ->SetOwner(component.gameObject())
      ->SetId(Utility::TimerId(component));
}
