/*
 * Keeps two separate amounts: the time left, which decides the finish, and the time gathered since
 * the last tick, which decides the ticks. Update feeds both from the scaled frame time, while the
 * return from the background adjusts both at once and leaves ticking and finishing to the next
 * Update.
 */
#include "game/time/CommonTimer.h"

#include <algorithm>
#include <utility>

#include "engine/core/Time.h"
#include "game/time/WholeSeconds.h"

CommonTimer::CommonTimer(float times, PerSeconds perSeconds, bool playPerActionStart, Finish finish,
                         PerSeconds onEnterForeground)
    : m_remainTime(times),
      m_perSeconds(std::move(perSeconds)),
      m_onFinish(std::move(finish)),
      m_onEnterForeground(std::move(onEnterForeground)) {
  // Uses the member because the parameter has been moved from. The callback runs inside the
  // constructor, before the caller holds the timer; 2.5 is reported as 2.
  if (playPerActionStart && m_perSeconds) m_perSeconds(Tov::WholeSeconds::Floor(times));
}

CommonTimer::CommonTimer(PerSeconds perSeconds, bool playPerActionStart, PerSeconds onEnterForeground)
    : CommonTimer(kForever, std::move(perSeconds), playPerActionStart, nullptr, std::move(onEnterForeground)) {}

void CommonTimer::Update() {
  if (m_finish) return;
  const float delta = engine::Time::deltaTime();
  m_secondsTime += delta;
  if (m_interval > 0) {
    while (m_secondsTime >= m_interval) {
      const float left = m_secondsTime - m_interval;
      if (left == m_secondsTime) break;  // an interval below the float's resolution: no progress
      m_secondsTime = left;
      // This frame's delta is not yet taken off: with 0.5 s frames from 60, the second frame ticks
      // with Ceil(59.5) = 60. Several ticks in one long frame report the same number.
      if (m_perSeconds) m_perSeconds(Tov::WholeSeconds::Ceil(m_remainTime));
    }
  }
  m_remainTime -= delta;
  if (m_remainTime <= 0) {
    // Set before the callback, so a finish callback that throws still leaves the countdown ended
    // and it cannot fire twice.
    m_finish = true;
    if (m_onFinish) m_onFinish();
  }
}

void CommonTimer::OnGameRunInForeground(float backgroundTime) {
  if (m_onEnterForeground) m_onEnterForeground(Tov::WholeSeconds::Floor(backgroundTime));
  m_remainTime = std::max(0.0f, m_remainTime - backgroundTime);
  // Capping at one interval limits the catch-up: 0.3 s gathered plus 10 s away becomes 1 s, not
  // ten ticks' worth.
  m_secondsTime = std::min(m_secondsTime + backgroundTime, m_interval);
}
