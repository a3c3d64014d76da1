// Float seconds to 32-bit whole numbers for callbacks and stamps. A plain cast of a value outside
// the int32 range is undefined (a ticker's remaining time is 3.4e38): these saturate instead, and
// read NaN as 0.
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace Tov::WholeSeconds {

inline int32_t Saturate(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}
inline int32_t Floor(double v) { return Saturate(std::floor(v)); }
inline int32_t Ceil(double v) { return Saturate(std::ceil(v)); }
inline int32_t Truncate(double v) { return Saturate(std::trunc(v)); }

}  // namespace Tov::WholeSeconds
