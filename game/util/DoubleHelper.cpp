#include "game/util/DoubleHelper.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

#include "engine/core/Compat.h"

namespace Tov {
namespace {

// d * 10^exponent, exactly rounded (a negative exponent divides by an exact power of ten).
double Scaled(double d, int exponent) {
  return exponent >= 0 ? d * std::pow(10.0, exponent) : d / std::pow(10.0, -exponent);
}

}  // namespace

const std::array<std::string, DoubleHelper::kSuffixCount>& DoubleHelper::Suffixes() {
  static const std::array<std::string, kSuffixCount> suffixes = [] {
    std::array<std::string, kSuffixCount> s;
    s[0] = "K", s[1] = "M", s[2] = "B", s[3] = "T";
    const std::string_view letters = "abcdefghijklmnopqrstuvwxyz";
    for (size_t i = 0; i < letters.size(); ++i) {
      s[4 + i] = std::string("a") + letters[i];
      s[30 + i] = std::string("b") + letters[i];
      s[56 + i] = std::string("c") + letters[i];
    }
    return s;
  }();
  return suffixes;
}

std::string DoubleHelper::ToString(double num) {
  if (num == 0.0) return "0";
  if (std::isnan(num)) return "NaN";
  if (std::isinf(num)) return num > 0 ? "Infinity" : "-Infinity";
  const double value = std::fabs(num);
  // Three significant digits: value = 0.ddd * 10^e, the digits rounded half to even (the default
  // rounding mode); 0.9995 and above carry into the next power.
  int e = static_cast<int>(std::floor(std::log10(value))) + 1;
  double digits = std::nearbyint(value / std::pow(10.0, e) * 1000.0);
  if (digits >= 1000.0) digits /= 10.0, ++e;
  // The rounded number is digits * 10^(e - 3); working from the digits keeps the text exact.
  std::string text;
  const int magnitude = e - 1;  // 10^magnitude <= rounded number < 10^(magnitude + 1)
  if (magnitude < 3) {
    text = fmt::format("{:.15g}", Scaled(digits, e - 3));
  } else {
    const int n = std::min(magnitude / 3 * 3, static_cast<int>(kSuffixCount) * 3);
    text = fmt::format("{:.2f}", Scaled(digits, e - 3 - n));
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    text += Suffixes()[static_cast<size_t>(n / 3 - 1)];
  }
  return num < 0 ? "-" + text : text;
}

std::optional<double> DoubleHelper::ToDouble(std::string_view str) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!str.empty() && blank(str.front())) str.remove_prefix(1);
  while (!str.empty() && blank(str.back())) str.remove_suffix(1);
  if (!str.empty() && str.front() == '+') str.remove_prefix(1);
  double out = 0;
  const auto [end, ec] = engine::FromChars(str.data(), str.data() + str.size(), out);
  if (str.empty() || ec != std::errc{} || end != str.data() + str.size()) return std::nullopt;
  return out;
}

}  // namespace Tov
