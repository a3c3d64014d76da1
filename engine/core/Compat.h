// What the standard libraries we build with do not all have yet, in one place: libc++ 13 (the web
// toolchain's) has no <coroutine>, no floating-point from_chars/to_chars and no std::bit_cast.
// Code outside this header uses the names below, never the std ones it stands in for.
#pragma once
#include <charconv>
#include <cstring>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#else
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#endif

namespace engine {

template <class To, class From>
To BitCast(const From& from) noexcept {
  static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

// Floating-point text with std::from_chars/std::to_chars's contract (chars_format::general, no
// leading blanks or '+', the C locale whatever the process's locale is): std's where the library
// has them, else the fallbacks in compat_detail.
std::from_chars_result FromChars(const char* first, const char* last, float& value);
std::from_chars_result FromChars(const char* first, const char* last, double& value);
// The shortest text that reads back to the same bits.
std::to_chars_result ToChars(char* first, char* last, float value);
std::to_chars_result ToChars(char* first, char* last, double value);
// Fixed notation with `precision` digits after the point.
std::to_chars_result ToCharsFixed(char* first, char* last, double value, int precision);

namespace compat_detail {
std::from_chars_result FromCharsFallback(const char* first, const char* last, float& value);
std::from_chars_result FromCharsFallback(const char* first, const char* last, double& value);
std::to_chars_result ToCharsFallback(char* first, char* last, float value);
std::to_chars_result ToCharsFallback(char* first, char* last, double value);
std::to_chars_result ToCharsFixedFallback(char* first, char* last, double value, int precision);
}  // namespace compat_detail

}  // namespace engine
