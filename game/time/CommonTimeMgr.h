// CommonTimeMgr: the game's wall clock and countdown runner, a persistent manager (created on first
// use). The clock counts seconds from Tov::DateTime's epoch; Init anchors it, once, to a stamp given
// from outside (a server's UTC stamp) shifted to UTC+8, after which it runs on the real clock —
// not the scaled game clock, and on through the background. Until then GetTimeStamp reads the
// local date and time.
//
// Countdowns (CommonTimer) run once per frame in the order they were added. When the application
// goes to the background (OnApplicationPause(true)) they hold still; when it has the focus again they
// catch up at once with the real time spent away. Holding still matters where frames go on in the
// background (a minimised desktop window): counting those frames and then the time away too would
// take the same seconds off twice. A countdown callback that throws is logged and the others go on.
//
// The text forms of second counts are static: they need no manager. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/singletons/MonoSingleton.h"
#include "game/time/CommonTimer.h"
#include "game/time/DateTime.h"

class CommonTimeMgr : public Tov::MonoSingleton<CommonTimeMgr> {
 public:
  // Added to an anchoring stamp so that a UTC stamp reads as UTC+8.
  static constexpr int32_t kAnchorShiftSeconds = 28800;

  // The epoch of every stamp of the clock.
  Tov::DateTime m_startDateTime = Tov::DateTimes::Epoch;
  // The clock: seconds since m_startDateTime; 0 while not anchored.
  int32_t m_nowTimeStamp = 0;
  // The clock as a date and time (the current second), set when anchored and whenever the second changes.
  Tov::DateTime m_curDateTime{};

  // Anchors the clock at curTimeStamp + 8 hours; a second call does nothing.
  void Init(int32_t curTimeStamp);
  // Advances the clock from the real time since anchoring (also done every frame).
  void UpdateDateTime();
  // Starts running a countdown (nothing for null or one already running).
  void AddTimer(std::shared_ptr<CommonTimer> timer);
  // Stops running it at once, without finishing it.
  void RemoveTimer(const std::shared_ptr<CommonTimer>& timer);

  // The clock, or GetTimeStamp(local date and time now) while not anchored.
  int32_t GetTimeStamp() const;
  // Whole seconds from m_startDateTime to dt, truncated towards zero (saturated to the int32 range).
  int32_t GetTimeStamp(Tov::DateTime dt) const;
  Tov::DateTime GetDateTime(int32_t timeStamp) const;

  // "00:00:00" for 0 or less, else "HH:mm:ss" (hours may pass 24).
  static std::string TimeToString(int32_t seconds);
  // "HH:mm:ss" from an hour on (or showHours), else "mm:ss" from a minute on (or showMinutes), else "ss".
  static std::string TimeToShortString(int32_t seconds, bool showMinutes, bool showHours);
  // "ss.cc": the whole seconds and the hundredths (truncated) of a time.
  static std::string MillSecondTimeToShortString(float time);
  // "0秒" for 0 or less, else "{h}时{m}分{s}秒" with the parts that are not zero ("1时", "1时1分1秒").
  static std::string TimeToString_Chinese(int32_t seconds);

  bool initialized() const { return m_init; }
  bool isGamePause() const { return m_isGamePause; }
  size_t timerCount() const { return m_timers.size(); }

  void Update() override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationFocus(bool focus) override;

 private:
  static constexpr const char* zeroSeconds1 = "00:00:00";
  static constexpr const char* zeroSecondsChinese = "0秒";

  std::vector<std::shared_ptr<CommonTimer>> m_timers;
  bool m_isGamePause = false;
  float m_pauseTime = 0;
  bool m_init = false;
  int32_t m_startTimeStamp = 0;
  float m_startTime = 0;
  // The countdown the frame pass is at, so that RemoveTimer from a callback skips no other one.
  std::ptrdiff_t m_passIndex = -1;
};
