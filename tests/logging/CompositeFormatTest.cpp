/*
 * Compares the text FormatComposite returns with the expected text, and requires a FormatError
 * whenever the format and its parameters do not fit each other.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/logging/CompositeFormat.h"
#include "game/state/EGameState.h"

namespace {

using Tov::FormatComposite;
using Tov::FormatError;

TEST(CompositeFormat, ReplacesItemsByTheParametersTextForms) {
  struct Case {
    std::string got;
    const char* expected;
  };
  // Doubled braces stand for literal ones: in the third case "{{" gives "{", "{0}" gives "1" and
  // "}}" gives "}", hence "{1} }{". Padding counts characters, not UTF-8 bytes, so two Chinese
  // characters in a width of 3 get one space.
  const Case cases[] = {
      {FormatComposite("a {0}", 5), "a 5"},
      {FormatComposite("{1}-{0}-{1}", "x", -2), "-2-x--2"},
      {FormatComposite("{{{0}}} }}{{", 1), "{1} }{"},
      {FormatComposite("[{0,5}|{0,-5}]", 42), "[   42|42   ]"},
      {FormatComposite("{0,3}", "中文"), " 中文"},
      {FormatComposite("{0:F2} {1:F0} {2}", 3.14159, 2.5f, 0.1f), "3.14 2 0.1"},
      {FormatComposite("{0:D4} {1:X} {2:x4} {3:N0} {4:N1}", 7, 255, 10u, 1234567, -1234.56),
       "0007 FF 000a 1,234,567 -1,234.6"},
      {FormatComposite("{0} {1}", true, false), "True False"},
      {FormatComposite("{0}/{1}", EGameState::GameWin, static_cast<EGameState>(9)), "GameWin/9"},
      {FormatComposite("{0}|{1}", nullptr, static_cast<const char*>(nullptr)), "|"},
      {FormatComposite("{0} {1}", 1e20, 'c'), "1E+20 c"},
      {FormatComposite("{0:F2}", "text ignores it"), "text ignores it"},
      {FormatComposite("no items", 1, 2), "no items"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

// An index past the last parameter fails like broken syntax does.
TEST(CompositeFormat, AFormatThatDoesNotFitItsParametersFails) {
  EXPECT_THROW(FormatComposite("{1}", 5), FormatError);
  EXPECT_THROW(FormatComposite("{0}"), FormatError);
  EXPECT_THROW(FormatComposite("{0", 5), FormatError);
  EXPECT_THROW(FormatComposite("a } b", 5), FormatError);
  EXPECT_THROW(FormatComposite("{x}", 5), FormatError);
  EXPECT_THROW(FormatComposite("{0,}", 5), FormatError);
  EXPECT_THROW(FormatComposite("{0:Q}", 5), FormatError);
  // D is accepted for the integer 7 above, so it is the floating-point parameter that makes it
  // fail here.
  EXPECT_THROW(FormatComposite("{0:D2}", 1.5), FormatError);
}

}  // namespace
