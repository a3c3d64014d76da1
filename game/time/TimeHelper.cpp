/*
 * Forwards clock reads and date conversions to the manager instance, and text formatting to its
 * static functions, which need no instance. The millisecond stamp bypasses both and reads the
 * system clock directly, so anchoring the manager's clock does not change it.
 */
#include "game/time/TimeHelper.h"

#include <chrono>

#include "game/time/CommonTimeMgr.h"

namespace Tov {

std::string TimeHelper::GetTimeStamp() {
  using namespace std::chrono;
  return std::to_string(round<milliseconds>(system_clock::now().time_since_epoch()).count());
}

std::string TimeHelper::ConvertTimeStr(int32_t time) {
  // The same text as a clock's hours, minutes and seconds, the hours not wrapped at a day.
  return CommonTimeMgr::TimeToShortString(time, true, true);
}

DateTime TimeHelper::GetDateTimeInDay(int32_t timeStamp) {
  // Flooring to days also finds the right midnight for negative stamps: -1 belongs to 1969-12-31,
  // not 1970-01-01.
  return DateTime(std::chrono::floor<std::chrono::days>(GetDateTime(timeStamp)));
}

DateTime TimeHelper::GetDateTime(int32_t timeStamp) { return CommonTimeMgr::Instance().GetDateTime(timeStamp); }
int32_t TimeHelper::GetTimeStampInt() { return CommonTimeMgr::Instance().GetTimeStamp(); }
int32_t TimeHelper::GetTimeStamp(DateTime dateTime) { return CommonTimeMgr::Instance().GetTimeStamp(dateTime); }
std::string TimeHelper::TimeToString(int32_t v) { return CommonTimeMgr::TimeToString(v); }
std::string TimeHelper::TimeToShortString(int32_t v, bool showMinutes, bool showHours) {
  return CommonTimeMgr::TimeToShortString(v, showMinutes, showHours);
}
std::string TimeHelper::MillSecondTimeToShortString(float v) { return CommonTimeMgr::MillSecondTimeToShortString(v); }
std::string TimeHelper::TimeToString_Chinese(int32_t v) { return CommonTimeMgr::TimeToString_Chinese(v); }

}  // namespace Tov
