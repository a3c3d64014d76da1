/*
 * Derives the clock from an anchor stamp plus the real time elapsed since Init, and advances the
 * countdowns from the same per-frame Update. Pausing stops only the countdown pass; the clock
 * still moves, and regaining focus hands the time away to each countdown. The pass walks the live
 * list by index, which lets callbacks add and remove countdowns, while finished ones are erased
 * only after it. The text helpers share the two-digit formatting and touch no clock state.
 */
#include "game/time/CommonTimeMgr.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "game/logging/Debugger.h"
#include "game/time/WholeSeconds.h"

BR_REGISTER_COMPONENT(CommonTimeMgr);

namespace {

// "{0:d2}": at least two digits, the sign in front ("-05").
std::string D2(int64_t v) {
  std::string digits = std::to_string(v < 0 ? -v : v);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return v < 0 ? "-" + digits : digits;
}

// Hours are not wrapped at a day: 90061 gives "25:01:01".
std::string HoursMinutesSeconds(int32_t s) { return D2(s / 3600) + ":" + D2(s % 3600 / 60) + ":" + D2(s % 60); }

template <class Fn>
void Guarded(Fn&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Tov::Debugger::LogException(e);
  } catch (...) {
    Tov::Debugger::LogError("[Tovka] unknown exception in a countdown callback");
  }
}

}  // namespace

void CommonTimeMgr::Init(int32_t curTimeStamp) {
  if (m_init) return;
  m_init = true;
  // The sum is formed in double, so a stamp near the int32 limit cannot overflow before Saturate
  // sees it.
  m_startTimeStamp = Tov::WholeSeconds::Saturate(static_cast<double>(curTimeStamp) + kAnchorShiftSeconds);
  m_nowTimeStamp = m_startTimeStamp;
  m_curDateTime = GetDateTime(m_nowTimeStamp);
  m_startTime = engine::Time::realtimeSinceStartup();
  UpdateDateTime();
}

void CommonTimeMgr::UpdateDateTime() {
  if (!m_init) return;
  // Elapsed time is measured from the anchor each time rather than summed per frame, so rounding
  // errors do not build up. Truncation keeps the stamp on whole seconds.
  const double elapsed = std::trunc(static_cast<double>(engine::Time::realtimeSinceStartup()) - m_startTime);
  const int32_t now = Tov::WholeSeconds::Saturate(static_cast<double>(m_startTimeStamp) + elapsed);
  if (now == m_nowTimeStamp) return;
  m_curDateTime = GetDateTime(now);
  m_nowTimeStamp = now;
}

void CommonTimeMgr::AddTimer(std::shared_ptr<CommonTimer> timer) {
  if (!timer || std::find(m_timers.begin(), m_timers.end(), timer) != m_timers.end()) return;
  m_timers.push_back(std::move(timer));
}

void CommonTimeMgr::RemoveTimer(const std::shared_ptr<CommonTimer>& timer) {
  auto it = std::find(m_timers.begin(), m_timers.end(), timer);
  if (it == m_timers.end()) return;
  const std::ptrdiff_t index = it - m_timers.begin();
  m_timers.erase(it);
  // Removing an entry at or before the current one shifts the rest down by one. At index 2,
  // removing entry 0 moves the next countdown from 3 to 2; stepping back to 1 lets the loop's
  // increment reach it. Outside a pass the index is -1 and stays so.
  if (m_passIndex >= 0 && index <= m_passIndex) --m_passIndex;
}

int32_t CommonTimeMgr::GetTimeStamp() const {
  return m_init ? m_nowTimeStamp : GetTimeStamp(Tov::DateTimes::LocalNow());
}

int32_t CommonTimeMgr::GetTimeStamp(Tov::DateTime dt) const {
  // duration_cast drops the fraction towards zero, so 1.5 s before the epoch gives -1.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(dt - m_startDateTime).count();
  return Tov::WholeSeconds::Saturate(static_cast<double>(seconds));
}

Tov::DateTime CommonTimeMgr::GetDateTime(int32_t timeStamp) const {
  return m_startDateTime + std::chrono::seconds(timeStamp);
}

std::string CommonTimeMgr::TimeToString(int32_t seconds) {
  return seconds <= 0 ? std::string(zeroSeconds1) : HoursMinutesSeconds(seconds);
}

std::string CommonTimeMgr::TimeToShortString(int32_t seconds, bool showMinutes, bool showHours) {
  if (seconds >= 3600 || showHours) return HoursMinutesSeconds(seconds);
  // Only reached below one hour: 75 gives "01:15", and 45 gives "45" unless showMinutes makes it
  // "00:45".
  if (seconds % 3600 >= 60 || showMinutes) return D2(seconds % 3600 / 60) + ":" + D2(seconds % 60);
  return D2(seconds % 60);
}

std::string CommonTimeMgr::MillSecondTimeToShortString(float time) {
  const int32_t whole = Tov::WholeSeconds::Truncate(time);
  // For 12.5 the whole part is 12 and the rest 0.5 * 100 = 50, giving "12.50".
  const int32_t hundredths = Tov::WholeSeconds::Truncate((time - static_cast<float>(whole)) * 100.0f);
  return D2(whole) + "." + D2(hundredths);
}

std::string CommonTimeMgr::TimeToString_Chinese(int32_t seconds) {
  if (seconds <= 0) return zeroSecondsChinese;
  std::string text;
  // Each part is tested separately, so a zero in the middle is left out: 3605 gives "1时5秒".
  if (seconds >= 3600) text += std::to_string(seconds / 3600) + "时";
  if (seconds % 3600 >= 60) text += std::to_string(seconds % 3600 / 60) + "分";
  if (seconds % 60 > 0) text += std::to_string(seconds % 60) + "秒";
  return text;
}

void CommonTimeMgr::Update() {
  UpdateDateTime();
  if (!m_isGamePause) {
    // By index, re-reading the length: a countdown added meanwhile runs in this pass too.
    for (m_passIndex = 0; m_passIndex < static_cast<std::ptrdiff_t>(m_timers.size()); ++m_passIndex) {
      std::shared_ptr<CommonTimer> timer = m_timers[static_cast<size_t>(m_passIndex)];  // alive through its callbacks
      Guarded([&] { timer->Update(); });
    }
    m_passIndex = -1;
  }
  // Runs during a pause too, so stopped countdowns are dropped even while none are advanced.
  // Erasing here, after the pass, keeps the indices in the loop valid.
  std::erase_if(m_timers, [](const std::shared_ptr<CommonTimer>& t) { return t->m_finish; });
}

void CommonTimeMgr::OnApplicationPause(bool pause) {
  // The first pause is when the application went away; a repeated one must not shorten the time away.
  if (!pause || m_isGamePause) return;
  m_isGamePause = true;
  m_pauseTime = engine::Time::realtimeSinceStartup();
}

void CommonTimeMgr::OnApplicationFocus(bool focus) {
  // Only regained focus ends the pause; OnApplicationPause(false) leaves it in place.
  if (!focus || !m_isGamePause) return;
  m_isGamePause = false;
  const float away = engine::Time::realtimeSinceStartup() - m_pauseTime;
  const std::vector<std::shared_ptr<CommonTimer>> timers = m_timers;  // callbacks may add or remove
  for (const auto& timer : timers) Guarded([&] { timer->OnGameRunInForeground(away); });
  m_pauseTime = 0;
}
