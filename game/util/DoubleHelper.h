// Tov::DoubleHelper: short texts for large numbers, three significant digits and a suffix for each
// power of a thousand ("1.23K", "1M", "4.5B", "1T", "1aa" ... "1cz" = 10^246).
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace Tov {

class DoubleHelper {
 public:
  static constexpr size_t kSuffixCount = 82;
  // Entry k stands for 10^(3 * (k + 1)).
  static const std::array<std::string, kSuffixCount>& Suffixes();

  static std::string ToString(int num) { return ToString(static_cast<double>(num)); }
  static std::string ToString(float num) { return ToString(static_cast<double>(num)); }
  // Below 1000 the rounded number itself ("12", "0.5"); "NaN", "Infinity" and "-Infinity" as such.
  static std::string ToString(double num);
  // The whole text as a number (the point as decimal separator, surrounding blanks allowed);
  // nullopt when it is not one.
  static std::optional<double> ToDouble(std::string_view str);
};

}  // namespace Tov
