/*
 * Holds the number conversions that stand in for charconv, and BitCast, to exact results. Parsing
 * is compared with std::from_chars on the same text, formatting is read back through
 * std::from_chars and must give the same value, and BitCast is checked against known bit patterns.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/core/Compat.h"

using namespace engine;

namespace {

template <class T>
void ExpectSameAsStd(std::string_view text) {
  T mine = 7, theirs = 7;
  const char* end = text.data() + text.size();
  const auto a = compat_detail::FromCharsFallback(text.data(), end, mine);
  const auto b = std::from_chars(text.data(), end, theirs, std::chars_format::general);
  EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << text;
  EXPECT_EQ(a.ec, b.ec) << text;
  // The values are compared only on success, because from_chars leaves its output untouched on an
  // error. NaN needs its own branch, as it never equals itself.
  if (b.ec == std::errc()) {
    if (std::isnan(theirs))
      EXPECT_TRUE(std::isnan(mine)) << text;
    else
      EXPECT_EQ(mine, theirs) << text;
  }
}

}  // namespace

// The fallback serves where the library has no floating-point charconv (libc++ before 17); here,
// where it has, the two must read every text alike: where a number ends, its value and its error.
TEST(Compat, FallbackFloatParsingMatchesFromChars) {
  // Several texts stop early: "1e" reads as 1 and ends before the e, and "0x10" reads as 0 and
  // ends at the x. "1e39" overflows float but fits double.
  for (const char* text :
       {"0",   "-0",        "1.5",          "-2.25e3", ".5",    "5.",   "1e",
        "1e+", "1e-2x",     "3.4028235e38", "1e39",    "1e-50", "0.1",  "123456789012345678901234567890",
        "inf", "-Infinity", "nan",          "nan(x1)", "",      "-",    "+1",
        " 1",  "abc",       "1.2.3",        "0x10",    "1,5",   "7e-1f"}) {
    ExpectSameAsStd<float>(text);
    ExpectSameAsStd<double>(text);
  }
}

TEST(Compat, FallbackFormattingReadsBackToTheSameBits) {
  for (double v : {0.0, 0.1, -1.5, 1e20, 3.141592653589793, 5e-324, 1.7976931348623157e308}) {
    char buf[64];
    const auto r = compat_detail::ToCharsFallback(buf, buf + sizeof buf, v);
    double back = 0;
    std::from_chars(buf, r.ptr, back);
    EXPECT_EQ(back, v) << std::string(buf, r.ptr);
    const auto f = compat_detail::ToCharsFallback(buf, buf + sizeof buf, static_cast<float>(v));
    float fback = 0;
    std::from_chars(buf, f.ptr, fback);
    EXPECT_EQ(fback, static_cast<float>(v)) << std::string(buf, f.ptr);
  }
  char buf[16];
  const auto fixed = compat_detail::ToCharsFixedFallback(buf, buf + sizeof buf, -2.005, 2);
  EXPECT_EQ(std::string(buf, fixed.ptr), "-2.00");  // -2.005 is a little above -2.005 in binary
  // "0.125" needs five characters and the buffer has three, so an error must come back.
  char tiny[3];
  EXPECT_EQ(compat_detail::ToCharsFallback(tiny, tiny + sizeof tiny, 0.125).ec, std::errc::value_too_large);
}

TEST(Compat, BitCastKeepsTheBits) {
  // 1.0f has sign 0, exponent field 127 and no fraction bits, which is 0x3f800000.
  EXPECT_EQ(BitCast<uint32_t>(1.0f), 0x3f800000u);
  EXPECT_EQ(BitCast<float>(0xc0000000u), -2.0f);
}
