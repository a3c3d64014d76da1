/*
 * Turns text into a range-checked number through one template, ReadNumber, which the Int and
 * Number overloads share. An empty return means success; otherwise the returned text says whether
 * the input was malformed, not finite or out of range.
 */
#include "engine/platform/ScriptArgs.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

#include "engine/core/Compat.h"

namespace engine::ScriptArgs {
namespace {

template <class T>
std::string Range(T min, T max) {
  auto text = [](T v) {
    if constexpr (std::is_integral_v<T>) {
      return std::to_string(v);
    } else {
      char buffer[32];
      auto r = engine::ToChars(buffer, buffer + sizeof buffer, v);
      return std::string(buffer, r.ptr);
    }
  };
  return "from " + text(min) + " to " + text(max);
}

template <class T>
std::string ReadNumber(std::string_view text, T min, T max, T& out) {
  const std::string shown = "'" + std::string(text) + "'";
  const char* end = text.data() + text.size();
  T value{};
  std::from_chars_result r;
  if constexpr (std::is_integral_v<T>)
    r = std::from_chars(text.data(), end, value, 10);
  else
    r = engine::FromChars(text.data(), end, value);
  if constexpr (std::is_unsigned_v<T>) {
    // "-1" is a whole number, only not one this reads.
    if (text.size() > 1 && text[0] == '-' && text.find_first_not_of("0123456789", 1) == std::string_view::npos)
      return shown + " is out of range (" + Range(min, max) + ")";
  }
  // An out-of-range result passes this test so that it gets the range message below. Requiring the
  // parse to reach the end rejects leftovers: "1e3" read as an integer stops at the 'e'.
  if (text.empty() || (r.ec != std::errc() && r.ec != std::errc::result_out_of_range) || r.ptr != end) {
    return shown + (std::is_integral_v<T> ? " is not a whole number" : " is not a number");
  }
  // A NaN has to be caught here, since both comparisons in the range test below are false for it.
  if constexpr (!std::is_integral_v<T>) {
    if (r.ec == std::errc() && !std::isfinite(value)) return shown + " is not a finite number";
  }
  if (r.ec == std::errc::result_out_of_range || value < min || value > max)
    return shown + " is out of range (" + Range(min, max) + ")";
  // Written only on success, so a rejected text leaves the caller's value alone; FloatOf then
  // returns its initial 0.
  out = value;
  return {};
}

}  // namespace

std::string Int(std::string_view text, int min, int max, int& out) { return ReadNumber(text, min, max, out); }
std::string Int(std::string_view text, uint64_t min, uint64_t max, uint64_t& out) {
  return ReadNumber(text, min, max, out);
}
std::string Number(std::string_view text, double min, double max, double& out) {
  return ReadNumber(text, min, max, out);
}
std::string Number(std::string_view text, float min, float max, float& out) { return ReadNumber(text, min, max, out); }

float FloatOf(std::string_view text) {
  float v = 0;
  Number(text, -kFloatMax, kFloatMax, v);
  return v;
}

}  // namespace engine::ScriptArgs
