// Tov::DateTime: a calendar date and time of day without a time zone, to the millisecond — the
// clock's unit. Stamps of the clock count seconds from DateTime's epoch 1970-01-01 00:00:00 (as a
// plain date: a local time given to them is counted as if it were UTC).
#pragma once
#include <chrono>
#include <string>

namespace Tov {

using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

namespace DateTimes {
// 1970-01-01 00:00:00.
inline constexpr DateTime Epoch{};
// The local date and time now, from the system clock and the process's time zone.
DateTime LocalNow();
// "yyyy-MM-dd HH:mm:ss.fff", for logs and test messages.
std::string ToString(DateTime dt);
}  // namespace DateTimes

}  // namespace Tov
