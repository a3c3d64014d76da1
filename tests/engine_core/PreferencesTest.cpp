// The one preferences file: a key written keeps the others' keys, a file that does not read is said
// at its place and never overwritten.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Preferences.h"
#include "tests/support/engine/LogCapture.h"
#include "tests/support/engine/TempDir.h"

namespace {

using engine::Preferences;

// Reads the file whole, line ends included. A file that cannot be opened gives an empty string.
std::string Contents(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Preferences, AKeySetKeepsTheOtherKeysAndReadsBack) {
  test_support::TempDir dir;
  const std::string path = (dir / Preferences::kFileName).string();
  EXPECT_EQ(Preferences::Get("language", path), std::nullopt) << "no file yet";
  // Holds a comment line and two other keys but no language, so the Set below has to add a key.
  dir.Write(Preferences::kFileName, "# sound\nmusic: false\neffects: true\n");
  ASSERT_TRUE(Preferences::Set("language", "zh-Hans", path));
  EXPECT_EQ(Preferences::Get("language", path), "zh-Hans");
  EXPECT_EQ(Preferences::Get("music", path), "false");
  EXPECT_EQ(Preferences::Get("effects", path), "true");
  // The key is there by now, so this Set must replace its value: Get has to give en, not zh-Hans.
  ASSERT_TRUE(Preferences::Set("language", "en", path));
  EXPECT_EQ(Preferences::Get("language", path), "en");
  EXPECT_EQ(Preferences::Get("music", path), "false");
  // A finished Set leaves no .tmp file beside the preferences.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(Preferences, AFileThatDoesNotReadIsSaidAtItsPlaceAndLeftAsItIs) {
  test_support::TempDir dir;
  const std::string path = (dir / Preferences::kFileName).string();
  struct Case {
    const char* name;
    const char* text;
    const char* says;
  };
  for (const Case& c : {Case{"syntax", "music: true\nlanguage: [en\n", ":3:1: "},
                        Case{"not a mapping", "- en\n", ":1:1: expected one `key: value` a line"},
                        Case{"not a value", "language: [en, fr]\n", ":1:11: language must be a plain value"}}) {
    SCOPED_TRACE(c.name);
    dir.Write(Preferences::kFileName, c.text);
    test_support::LogCapture log;
    EXPECT_EQ(Preferences::Get("language", path), std::nullopt);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].message.find(path + c.says), std::string::npos) << log[0].message;
    // The third text is still a mapping with only a value of the wrong kind, so the refusal is
    // asked of the first two alone.
    if (std::string(c.name) != "not a value") {
      EXPECT_FALSE(Preferences::Set("language", "en", path));
      EXPECT_EQ(Contents(path), c.text) << "the player's file is not replaced";
    }
  }
}

}  // namespace
