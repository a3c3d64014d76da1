/*
 * Turns float and double values into text and back, whatever the process's locale. The public
 * functions use the standard library's charconv when BR_HAVE_FLOAT_CHARCONV is defined and the
 * fallbacks in compat_detail otherwise; the fallbacks are built either way. Fallback reading first
 * measures the number's syntax, then converts just that stretch of text, while fallback writing
 * fills the caller's buffer through fmt. No terminating null is expected or added.
 */
#include "engine/core/Compat.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <string_view>

// libstdc++ 11+ and MSVC have floating-point charconv; libc++ before 17 has not.
#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && _GLIBCXX_RELEASE >= 11)
#define BR_HAVE_FLOAT_CHARCONV 1
#endif

namespace engine {
namespace compat_detail {
namespace {

// Only the text is lowered, so `word` must be given in lower case. Text that ends before the word
// does is no match.
bool NoCaseStartsWith(const char* p, const char* last, const char* word) {
  for (; *word; ++p, ++word)
    if (p == last || std::tolower(static_cast<unsigned char>(*p)) != *word) return false;
  return true;
}

// The length of the longest prefix in from_chars's general syntax: [-](digits[.digits]|.digits)
// [(e|E)[+|-]digits], or [-]inf[inity], or [-]nan[(chars)]; 0 when none.
size_t MatchNumber(const char* first, const char* last, bool& special) {
  const char* p = first;
  if (p != last && *p == '-') ++p;
  special = false;
  // The longer word goes first: testing "inf" first would match three characters of "infinity" and
  // leave "inity" behind.
  if (NoCaseStartsWith(p, last, "infinity")) return special = true, static_cast<size_t>(p + 8 - first);
  if (NoCaseStartsWith(p, last, "inf")) return special = true, static_cast<size_t>(p + 3 - first);
  if (NoCaseStartsWith(p, last, "nan")) {
    special = true;
    p += 3;
    // The bracketed part counts only when it is closed: "nan(1)" gives 6, but "nan(1" gives 3.
    if (p != last && *p == '(') {
      const char* q = p + 1;
      while (q != last && (std::isalnum(static_cast<unsigned char>(*q)) || *q == '_')) ++q;
      if (q != last && *q == ')') p = q + 1;
    }
    return static_cast<size_t>(p - first);
  }
  auto digits = [&](const char*& q) {
    const char* start = q;
    while (q != last && *q >= '0' && *q <= '9') ++q;
    return q != start;
  };
  bool any = digits(p);
  if (p != last && *p == '.') {
    ++p;
    // digits() is called before `any` is looked at, so that p moves past the fraction even when
    // whole digits were found. "5." and ".5" both pass, a lone "." does not.
    any = digits(p) || any;
  }
  if (!any) return 0;
  if (p != last && (*p == 'e' || *p == 'E')) {
    // The exponent is tried on a copy, and p follows only if digits come: "2e+5" gives 4, while
    // "2e+" gives 1 and leaves "e+" unread.
    const char* q = p + 1;
    if (q != last && (*q == '+' || *q == '-')) ++q;
    if (digits(q)) p = q;
  }
  return static_cast<size_t>(p - first);
}

// Leaves `value` alone on any error. With no number the result points at `first`; with one out of
// range it points past the matched text.
template <class T>
std::from_chars_result Parse(const char* first, const char* last, T& value) {
  bool special = false;
  const size_t n = MatchNumber(first, last, special);
  if (n == 0) return {first, std::errc::invalid_argument};
  const bool negative = *first == '-';
  if (special) {
    const bool nan = std::tolower(static_cast<unsigned char>(first[negative ? 1 : 0])) == 'n';
    const T magnitude = nan ? std::numeric_limits<T>::quiet_NaN() : std::numeric_limits<T>::infinity();
    value = negative ? -magnitude : magnitude;
    return {first + n, std::errc()};
  }
  // A stream in the classic locale reads the matched text the same way in every process.
  std::istringstream in(std::string(first, n));
  in.imbue(std::locale::classic());
  T parsed = 0;
  in >> parsed;
  // The syntax is checked above, so a failed read is a value beyond the type's range.
  if (in.fail()) return {first + n, std::errc::result_out_of_range};
  // Nor may a value too small for the type read as zero, as some streams do.
  if (parsed == 0) {
    // Digits of the exponent must not count, or "0e5" would look non-zero. Its mantissa "0" has no
    // digit from 1 to 9 and stays a true zero, whereas "1e-999" has the mantissa "1" and is out of
    // range.
    const std::string_view text(first, n);
    const std::string_view mantissa = text.substr(0, text.find_first_of("eE"));
    if (mantissa.find_first_of("123456789") != std::string_view::npos)
      return {first + n, std::errc::result_out_of_range};
  }
  value = parsed;
  return {first + n, std::errc()};
}

template <class T>
std::to_chars_result Format(char* first, char* last, T value, const char* pattern, int precision = -1) {
  const auto size = static_cast<size_t>(last - first);
  const auto r = precision < 0 ? fmt::format_to_n(first, size, fmt::runtime(pattern), value)
                               : fmt::format_to_n(first, size, fmt::runtime(pattern), value, precision);
  // r.size is the length of the whole text, not of what was written: 12 characters for a buffer of
  // 8 store the first 8 and report value_too_large.
  if (r.size > size) return {last, std::errc::value_too_large};
  return {r.out, std::errc()};
}

}  // namespace

std::from_chars_result FromCharsFallback(const char* first, const char* last, float& value) {
  return Parse(first, last, value);
}
std::from_chars_result FromCharsFallback(const char* first, const char* last, double& value) {
  return Parse(first, last, value);
}
// The float overload formats the float itself: widened to double, 0.1f would need many more digits
// to read back.
std::to_chars_result ToCharsFallback(char* first, char* last, float value) { return Format(first, last, value, "{}"); }
std::to_chars_result ToCharsFallback(char* first, char* last, double value) { return Format(first, last, value, "{}"); }
std::to_chars_result ToCharsFixedFallback(char* first, char* last, double value, int precision) {
  return Format(first, last, value, "{:.{}f}", precision);
}

}  // namespace compat_detail

#ifdef BR_HAVE_FLOAT_CHARCONV
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value, std::chars_format::general);
}
std::to_chars_result ToChars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result ToChars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int precision) {
  return std::to_chars(first, last, value, std::chars_format::fixed, precision);
}
#else
std::from_chars_result FromChars(const char* first, const char* last, float& value) {
  return compat_detail::FromCharsFallback(first, last, value);
}
std::from_chars_result FromChars(const char* first, const char* last, double& value) {
  return compat_detail::FromCharsFallback(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, float value) {
  return compat_detail::ToCharsFallback(first, last, value);
}
std::to_chars_result ToChars(char* first, char* last, double value) {
  return compat_detail::ToCharsFallback(first, last, value);
}
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int precision) {
  return compat_detail::ToCharsFixedFallback(first, last, value, precision);
}
#endif

}  // namespace engine
