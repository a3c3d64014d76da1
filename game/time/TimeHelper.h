// Tov::TimeHelper: the static entry to the clock (CommonTimeMgr, created on first use by the forms
// that read it) and two stamps of its own. The game itself uses GetTimeStamp(): the player record's
// and the analytics' millisecond stamps.
#pragma once
#include <cstdint>
#include <string>

#include "game/time/DateTime.h"

namespace Tov {

class TimeHelper {
 public:
  // Milliseconds from 1970-01-01 00:00:00 UTC to now (UTC), rounded, in decimal digits.
  static std::string GetTimeStamp();
  // "HH:mm:ss" with the total hours (days included) of `time` seconds.
  static std::string ConvertTimeStr(int32_t time);
  // Midnight at the start of the day of GetDateTime(timeStamp).
  static DateTime GetDateTimeInDay(int32_t timeStamp);

  // The manager's operations of the same meaning.
  static DateTime GetDateTime(int32_t timeStamp);
  static int32_t GetTimeStampInt();
  static int32_t GetTimeStamp(DateTime dateTime);
  static std::string TimeToString(int32_t v);
  static std::string TimeToShortString(int32_t v, bool showMinutes, bool showHours);
  static std::string TimeToShortString(int32_t v) { return TimeToShortString(v, false, false); }
  static std::string MillSecondTimeToShortString(float v);
  static std::string TimeToString_Chinese(int32_t v);
};

}  // namespace Tov
