// Composite formatting for log lines: "{0}", "{1,-8}", "{2:F2}" replaced by the parameters' text
// forms, "{{" and "}}" for literal braces. A format that does not fit its parameters (an index
// without a parameter, a brace out of place, a format string we do not know) throws FormatError
// before any text is produced, so a caller can refuse to print a half-formatted line.
//
// Text forms: strings as they are, integers in decimal, floating point in their shortest exact form,
// booleans as "True"/"False", enumerations with EnumNames() by their enumerator's name (others as
// their number), exceptions by their what(), null pointers as empty text, anything else through
// operator<<. Format strings: D[n] and X[n] for integers, F[n] and N[n] for numbers, G (the default).
#pragma once
#include <concepts>
#include <cstdint>
#include <exception>
#include <initializer_list>
#include <ostream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/Fields.h"

namespace Tov {

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One parameter of a composite format, already reduced to a number or a text.
class FormatArg {
 public:
  using Value = std::variant<std::monostate, bool, int64_t, uint64_t, float, double, std::string>;

  FormatArg() = default;
  FormatArg(std::nullptr_t) {}
  FormatArg(bool v) : value_(v) {}
  FormatArg(char c) : value_(std::string(1, c)) {}
  template <std::signed_integral I>
  requires(!std::same_as<I, char>) FormatArg(I v) : value_(static_cast<int64_t>(v)) {}
  template <std::unsigned_integral I>
  requires(!std::same_as<I, bool> && !std::same_as<I, char>) FormatArg(I v) : value_(static_cast<uint64_t>(v)) {}
  FormatArg(float v) : value_(v) {}
  FormatArg(double v) : value_(v) {}
  FormatArg(const char* s) : value_(s ? std::string(s) : std::string()) {}
  FormatArg(std::string s) : value_(std::move(s)) {}
  FormatArg(std::string_view s) : value_(std::string(s)) {}
  FormatArg(const std::exception& e) : value_(std::string(e.what())) {}
  template <engine::NamedEnum E>
  FormatArg(E e) : value_(NameOf(e)) {}
  template <class E>
  requires(std::is_enum_v<E> && !engine::NamedEnum<E>) FormatArg(E e)
      : FormatArg(static_cast<std::underlying_type_t<E>>(e)) {}
  // Anything that can be written to a stream.
  template <class T>
  requires(!std::is_arithmetic_v<T> && !std::is_enum_v<T> && !std::is_convertible_v<const T&, std::string_view> &&
           !std::is_base_of_v<std::exception, T> && requires(std::ostream & o, const T& t) { o << t; })
      FormatArg(const T& t)
      : value_(Stream(t)) {}

  const Value& value() const { return value_; }

 private:
  template <engine::NamedEnum E>
  static std::string NameOf(E e) {
    auto names = EnumNames(e);
    auto i = static_cast<size_t>(e);
    return i < names.size() ? std::string(names[i]) : std::to_string(static_cast<int64_t>(e));
  }
  template <class T>
  static std::string Stream(const T& t) {
    std::ostringstream out;
    out << t;
    return out.str();
  }

  Value value_;
};

// Throws FormatError when the format does not fit the parameters.
std::string FormatComposite(std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string FormatComposite(std::string_view format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg()};  // the extra one keeps the array non-empty
  return FormatComposite(format, std::span<const FormatArg>(list, sizeof...(Args)));
}

}  // namespace Tov
