/*
 * Converts between the system clock, calendar fields and text at millisecond precision. LocalNow
 * takes the fields down to the second from the C library's local time and adds the milliseconds
 * separately, because std::tm has no place for them.
 */
#include "game/time/DateTime.h"

#include <fmt/format.h>

#include <ctime>

namespace Tov::DateTimes {

DateTime LocalNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t whole = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&whole, &local);
  // std::tm counts years from 1900 and months from 0, hence the two offsets.
  const auto day = local_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch() - floor<seconds>(now.time_since_epoch()));
  return DateTime(day + hours{local.tm_hour} + minutes{local.tm_min} + seconds{local.tm_sec} + ms);
}

std::string ToString(DateTime dt) {
  using namespace std::chrono;
  // Floor rather than truncation keeps the time of day non-negative before 1970: 1 ms before the
  // epoch prints as 1969-12-31 23:59:59.999.
  const auto day = floor<days>(dt);
  const year_month_day ymd{day};
  const hh_mm_ss<milliseconds> time{dt - day};
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}.{:03}", static_cast<int>(ymd.year()),
                     static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), time.hours().count(),
                     time.minutes().count(), time.seconds().count(), time.subseconds().count());
}

}  // namespace Tov::DateTimes
