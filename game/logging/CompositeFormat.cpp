/*
 * Replaces the {index,alignment:format} items of a format text with the arguments, in one pass.
 * FormatComposite parses an item and pads its text; Text picks the conversion by the type the
 * argument holds, and numbers go on to Integer or Real, which share the parsed NumberFormat.
 * Errors in the text and unsupported number formats throw FormatError, so a caller gets a whole
 * string or none.
 */
#include "game/logging/CompositeFormat.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Compat.h"

namespace Tov {
namespace {

constexpr int kMaxPrecision = 99;
constexpr int kMaxWidth = 1000000;

struct NumberFormat {
  char kind = 0;       // 0: no format string
  int precision = -1;  // -1: the kind's default
};

// Reads one letter and an optional number: "X4" gives kind X, precision 4. The number must take up
// the whole rest and stay within kMaxPrecision, so "F2x" and "N100" throw. Whether the letter is
// known is decided later, by Integer or Real.
NumberFormat ParseNumberFormat(std::string_view text) {
  NumberFormat nf;
  if (text.empty()) return nf;
  nf.kind = text[0];
  if (text.size() > 1) {
    std::string_view digits = text.substr(1);
    int value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc() || end != digits.data() + digits.size() || value > kMaxPrecision)
      throw FormatError("unknown format string \"" + std::string(text) + "\"");
    nf.precision = value;
  }
  return nf;
}

// Keeps a float a float: widened to double, 0.1f would be 0.10000000149 and need more digits.
template <class T>
std::string Shortest(T v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  char buf[64];
  auto res = engine::ToChars(buf, buf + sizeof buf, v);
  std::string out(buf, res.ptr);
  for (char& c : out)
    if (c == 'e') c = 'E';
  return out;
}

std::string Fixed(double v, int precision) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v < 0 ? "-Infinity" : "Infinity";
  // Large enough for the longest finite value: sign, 309 digits, point and 99 decimals make 410
  // characters.
  char buf[512];
  auto res = engine::ToCharsFixed(buf, buf + sizeof buf, v, precision);
  if (res.ec != std::errc()) throw FormatError("number too large to format");
  std::string out(buf, res.ptr);
  // A negative number that rounds to zero prints without its sign, as in "-0.001" with F2 -> "0.00".
  if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
  return out;
}

// Works from the point leftwards, so positions still to come do not shift: "-1234567.50" becomes
// "-1234,567.50", then "-1,234,567.50". The strict comparison keeps a comma from landing in front
// of the first digit.
std::string Grouped(std::string fixed) {
  size_t start = fixed[0] == '-' ? 1 : 0;
  size_t end = fixed.find('.');
  if (end == std::string::npos) end = fixed.size();
  for (size_t i = end; i > start + 3; i -= 3) fixed.insert(i - 3, 1, ',');
  return fixed;
}

// Takes sign and magnitude apart so that the lowest int64_t, whose positive counterpart does not
// fit the type, prints too. `raw` matters only for negative numbers in hex.
std::string Integer(bool negative, uint64_t magnitude, int64_t raw, const NumberFormat& nf) {
  switch (nf.kind) {
    case 0:
    case 'G':
    case 'g':
    case 'D':
    case 'd': {
      std::string digits = std::to_string(magnitude);
      // Precision counts digits without the sign: -42 with D5 gives "-00042".
      if (nf.precision > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<size_t>(nf.precision) - digits.size(), '0');
      return negative ? "-" + digits : digits;
    }
    case 'X':
    case 'x': {
      // Negative numbers show their 64-bit two's complement, so -1 with X is sixteen F's.
      uint64_t bits = negative ? static_cast<uint64_t>(raw) : magnitude;
      char buf[32];
      auto res = std::to_chars(buf, buf + sizeof buf, bits, 16);
      std::string digits(buf, res.ptr);
      if (nf.kind == 'X')
        for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (nf.precision > static_cast<int>(digits.size()))
        digits.insert(0, static_cast<size_t>(nf.precision) - digits.size(), '0');
      return digits;
    }
    case 'F':
    case 'f':
    case 'N':
    case 'n': {
      // Never goes through double, which would round integers beyond 2^53; 1234 with N gives
      // "1,234.00".
      std::string whole = (negative ? "-" : "") + std::to_string(magnitude);
      int precision = nf.precision < 0 ? 2 : nf.precision;
      if (precision > 0) whole += "." + std::string(static_cast<size_t>(precision), '0');
      return nf.kind == 'N' || nf.kind == 'n' ? Grouped(whole) : whole;
    }
    default:
      throw FormatError(std::string("unknown format string for an integer: ") + nf.kind);
  }
}

template <class T>
std::string Real(T v, const NumberFormat& nf) {
  switch (nf.kind) {
    case 0:
    case 'G':
    case 'g':
    case 'R':
    case 'r':
      // Only G with a number ends here; R accepts one and ignores it.
      if (nf.precision >= 0 && nf.kind != 0 && nf.kind != 'R' && nf.kind != 'r')
        throw FormatError("precision with G is not supported");
      return Shortest(v);
    case 'F':
    case 'f':
      return Fixed(static_cast<double>(v), nf.precision < 0 ? 2 : nf.precision);
    case 'N':
    case 'n':
      return Grouped(Fixed(static_cast<double>(v), nf.precision < 0 ? 2 : nf.precision));
    default:
      throw FormatError(std::string("unknown format string for a number: ") + nf.kind);
  }
}

std::string Text(const FormatArg& arg, std::string_view formatString) {
  NumberFormat nf = ParseNumberFormat(formatString);
  return std::visit(
      [&](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          // An empty argument prints as nothing but is still padded.
          return {};
        } else if constexpr (std::is_same_v<V, bool>) {
          return v ? "True" : "False";
        } else if constexpr (std::is_same_v<V, int64_t>) {
          // Negates in unsigned arithmetic, where it wraps; negating the lowest int64_t as signed
          // would overflow.
          uint64_t magnitude = v < 0 ? uint64_t(0) - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
          return Integer(v < 0, magnitude, v, nf);
        } else if constexpr (std::is_same_v<V, uint64_t>) {
          return Integer(false, v, 0, nf);
        } else if constexpr (std::is_same_v<V, float> || std::is_same_v<V, double>) {
          return Real(v, nf);
        } else {
          return v;  // text ignores its format string
        }
      },
      arg.value());
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so that padding treats a
// three-byte character as one.
size_t CodePoints(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

std::string FormatComposite(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  size_t i = 0;
  const size_t n = format.size();
  auto fail = [&](const char* why) -> FormatError {
    return FormatError(std::string(why) + " in format \"" + std::string(format) + "\"");
  };
  while (i < n) {
    char c = format[i];
    // In "{0}}}" the first closing brace ends the item and the other two reach this point as one
    // literal '}'.
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      throw fail("unmatched '}'");
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    if (i + 1 < n && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    ++i;
    // {index[,alignment][:formatString]}
    size_t index = 0;
    size_t digitsStart = i;
    while (i < n && format[i] >= '0' && format[i] <= '9') {
      index = index * 10 + static_cast<size_t>(format[i] - '0');
      // Checked at each digit, before the next multiplication could overflow.
      if (index > 1000000) throw fail("index too large");
      ++i;
    }
    if (i == digitsStart) throw fail("missing index");
    while (i < n && format[i] == ' ') ++i;
    int width = 0;
    bool leftAlign = false;
    if (i < n && format[i] == ',') {
      ++i;
      while (i < n && format[i] == ' ') ++i;
      if (i < n && format[i] == '-') {
        leftAlign = true;
        ++i;
      }
      size_t widthStart = i;
      while (i < n && format[i] >= '0' && format[i] <= '9') {
        width = width * 10 + (format[i] - '0');
        if (width > kMaxWidth) throw fail("alignment too large");
        ++i;
      }
      if (i == widthStart) throw fail("missing alignment");
      while (i < n && format[i] == ' ') ++i;
    }
    std::string_view formatString;
    if (i < n && format[i] == ':') {
      size_t formatStart = ++i;
      while (i < n && format[i] != '}') {
        if (format[i] == '{') throw fail("'{' inside a format string");
        ++i;
      }
      formatString = format.substr(formatStart, i - formatStart);
    }
    if (i >= n || format[i] != '}') throw fail("unterminated format item");
    ++i;
    // Arguments that no item names are ignored; an item without an argument throws.
    if (index >= args.size()) throw fail("index beyond the parameters");
    std::string text = Text(args[index], formatString);
    size_t length = CodePoints(text);
    // A width is a minimum: 42 in "{0,5}" gets three spaces in front, in "{0,-5}" three behind,
    // and longer text is kept whole.
    if (static_cast<size_t>(width) > length && !leftAlign) out.append(static_cast<size_t>(width) - length, ' ');
    out += text;
    if (static_cast<size_t>(width) > length && leftAlign) out.append(static_cast<size_t>(width) - length, ' ');
  }
  return out;
}

}  // namespace Tov
