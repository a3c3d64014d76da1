// The player's language: string tables as designers write them, the checks that name file, line and
// column, keys looked up as texts are drawn, the language picked from the locale, and the game's own
// tables holding every key its scenes, prefabs and data tables use.
#include <filesystem>

#include "UiTestSupport.h"
#include "engine/core/Paths.h"
#include "engine/ui/DrawableText.h"
#include "engine/ui/StringKeyUses.h"
#include "engine/ui/Strings.h"
#include "tests/support/engine/TempDir.h"

namespace ui_test {
namespace {

// Covers translated texts from the file to the screen: parsing a table, comparing the tables of
// several languages, resolving keys at run time, choosing a language, and preparing text for
// drawing. Parsing and comparing collect problems as strings that begin with file, line and
// column, and go on working, so one run can report many. A text starting with '@' is a key,
// resolved through the Strings system in the current language. The last test runs the same
// functions over the game's real assets.
TEST(StringTable, ReadsKeysWithTheirPlaceAndReportsEachProblemAtItsPlace) {
  struct Case {
    const char* name;
    const char* yaml;
    const char* error;  // nullptr: no problem
  };
  const Case cases[] = {
      {"plain", "ui.start: Start\nui.shop: \"Shop\"\n", nullptr},
      {"duplicate", "ui.start: Start\nui.shop: Shop\nui.start: Go\n",
       "en.yaml:3:1: duplicate key 'ui.start' (first at line 1)"},
      {"not a string", "ui.start: [a, b]\n", "en.yaml:1:11: the text of 'ui.start' must be a plain string"},
      {"bad key", "ui start: Start\n", "en.yaml:1:1: a key is letters"},
      {"not a mapping", "- ui.start\n", "en.yaml:1:1: a string table is a mapping"},
      {"syntax", "ui.start: Start\nui.shop: [open\n", "en.yaml:3:1: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> errors;
    StringTable t = StringTable::Parse(c.yaml, "en.yaml", "en", errors);
    if (!c.error) {
      // The streamed message is evaluated only when the check fails, so front() is not called on
      // an empty list.
      EXPECT_TRUE(errors.empty()) << errors.front();
      ASSERT_NE(t.Find("ui.shop"), nullptr);
      EXPECT_EQ(*t.Find("ui.shop"), "Shop");
      EXPECT_EQ(t.entries().at("ui.shop").line, 2);
      continue;
    }
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 tests for a prefix: the message must begin with the expected place and
    // may go on after it.
    EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
  }
  // A bad line hides no other text.
  std::vector<std::string> errors;
  StringTable t = StringTable::Parse("a: [x]\nb: B\n", "en.yaml", "en", errors);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_NE(t.Find("b"), nullptr);
}

TEST(StringTable, AKeyMissingFromOneLanguageIsReportedAtThatFileNamingWhereTheOtherHasIt) {
  std::vector<std::string> errors;
  std::vector<StringTable> tables;
  tables.push_back(StringTable::Parse("a: A\nb: B\n", "en.yaml", "en", errors));
  tables.push_back(StringTable::Parse("a: 甲\nc: 丙\n", "zh-Hans.yaml", "zh-Hans", errors));
  // A missing key has no line of its own, so the report uses 1:1 of the file that lacks it and
  // gives the real position from the other file.
  EXPECT_EQ(CompareStringTables(tables),
            (std::vector<std::string>{"zh-Hans.yaml:1:1: missing key 'b' (en.yaml:2:1 has it)",
                                      "en.yaml:1:1: missing key 'c' (zh-Hans.yaml:2:1 has it)"}));
}

// Loads two small tables from a temporary folder, with one key left out of the Chinese file on
// purpose. The files must be written before LoadDirectory runs, and its returned problems are kept
// for the first test to check.
class StringsFixture : public UiFixture {
 protected:
  StringsFixture() : UiFixture(1080, 1920) {
    dir.Write("en.yaml", "ui.start: Start\nui.only_en: Only\n");
    dir.Write("zh-Hans.yaml", "ui.start: 开始\n");
    strings = &Runtime::Get<Strings>();
    loadErrors = strings->LoadDirectory(dir.string());
  }
  test_support::TempDir dir;
  Strings* strings = nullptr;
  std::vector<std::string> loadErrors;
};

TEST_F(StringsFixture, KeysResolveInTheCurrentLanguageAndPlainTextsStayAsTheyAre) {
  ASSERT_EQ(loadErrors.size(), 1u) << "the key English has and Chinese lacks";
  EXPECT_NE(loadErrors[0].find("zh-Hans.yaml:1:1: missing key 'ui.only_en'"), std::string::npos) << loadErrors[0];
  EXPECT_EQ(strings->languages(), (std::vector<std::string>{"en", "zh-Hans"}));
  ASSERT_TRUE(strings->SetLanguage("zh-Hans"));
  EXPECT_EQ(strings->Resolve("@ui.start"), "开始");
  EXPECT_EQ(strings->Resolve("plain"), "plain");
  // A doubled '@' stands for a literal one, so a text can begin with '@' without being taken for a
  // key.
  EXPECT_EQ(strings->Resolve("@@mention"), "@mention");
  EXPECT_EQ(strings->Resolve(""), "");
  // Drops whatever was logged before, so that the count below covers just these lookups: six of
  // them, two messages.
  log.clear();
  // Missing in Chinese: English shows; missing everywhere: the key. Each said once.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(strings->Resolve("@ui.only_en"), "Only");
    EXPECT_EQ(strings->Resolve("@ui.nowhere"), "ui.nowhere");
  }
  ASSERT_EQ(log.size(), 2u);
  EXPECT_NE(log[0].message.find("'ui.only_en'"), std::string::npos);
  EXPECT_NE(log[1].message.find("the key is shown"), std::string::npos);

  uint64_t revision = strings->revision();
  EXPECT_FALSE(strings->SetLanguage("fr")) << "no French table";
  EXPECT_EQ(strings->language(), "zh-Hans");
  // A refused switch leaves both the language and the revision as they were.
  EXPECT_EQ(strings->revision(), revision);
}

TEST_F(StringsFixture, SwitchingTheLanguageChangesTheDrawnTextInTheNextFrameAndKeepsTheKey) {
  Canvas& canvas = MakeCanvas();
  Text& label = MakeWidget(canvas.gameObject(), "Label", {0, 0}, {400, 100}).AddComponent<Text>();
  label.text = "@ui.start";
  // Paints without running a frame and returns the text of the last call. If nothing was drawn it
  // returns an empty string, so the comparison fails cleanly instead of reading past an empty
  // list.
  auto drawn = [&] {
    RecordingPainter p;
    Runtime::Get<UiSystem>().PaintWidgets(p);
    return p.calls.empty() ? std::string() : p.calls.back().detail;
  };
  ASSERT_TRUE(strings->SetLanguage("en"));
  // Painting in English first matters: a text resolved here and then kept would make the Chinese
  // check below fail.
  EXPECT_EQ(drawn(), "Start");
  ASSERT_TRUE(strings->SetLanguage("zh-Hans"));
  EXPECT_EQ(drawn(), "开始");
  EXPECT_EQ(label.text, "@ui.start");
}

TEST(Strings, TheLanguageFollowsTheFirstLocaleThatHasATable) {
  const std::vector<std::string> available = {"en", "zh-Hans"};
  struct Case {
    std::vector<std::string> locales;
    const char* picks;
  };
  // Locales are tried in order and those without a table are passed over: 'fr_FR' finds nothing,
  // so 'en_US' decides. A bare 'zh' or one with a region such as 'zh_SG' still finds 'zh-Hans'. If
  // nothing fits, the result is empty and no default is chosen here.
  const Case cases[] = {
      {{"zh_CN.UTF-8"}, "zh-Hans"},
      {{"zh-Hans"}, "zh-Hans"},
      {{"zh"}, "zh-Hans"},
      {{"en_GB.UTF-8"}, "en"},
      {{"C"}, ""},
      {{"POSIX", "zh_SG"}, "zh-Hans"},
      {{"fr_FR", "en_US"}, "en"},
      {{"de_DE"}, ""},
      {{}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locales.empty() ? "none" : c.locales[0]);
    EXPECT_EQ(Strings::MatchLanguage(c.locales, available), c.picks);
  }
}

TEST(DrawableText, CodePointsAbove16BitsBecomeTheReplacementCharacterWhenTheAtlasCannotHoldThem) {
  if (GlyphsBeyondU16()) GTEST_SKIP() << "this Dear ImGui keeps 32-bit glyphs: nothing is replaced";
  unsigned first = 0;
  // An empty result means there was nothing to replace and the original text can be drawn as it
  // is.
  EXPECT_FALSE(DrawableText("第一关 First Rescue", &first)) << "the usual text is not copied";
  auto replaced = DrawableText("A\U00020000B\U0001F600", &first);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(*replaced, "A\uFFFDB\uFFFD");
  // Two characters are replaced, and the number handed back is that of the earlier one.
  EXPECT_EQ(first, 0x20000u);
  EXPECT_FALSE(DrawableText("cut \xF0\x9F")) << "a sequence cut short is left to ImGui";
}

// The game's own tables: no problem in them, the same keys in every language, and every "@key"
// of a scene, a prefab or a data table is there.
TEST(GameStrings, EveryKeyTheAssetsUseIsInEveryLanguage) {
  const std::filesystem::path assets = DefaultAssetsDir();
  // One list gathers the problems from loading, from scanning the assets and from the missing
  // keys, so the single check at the end covers all three.
  std::vector<std::string> errors;
  std::vector<StringTable> tables = LoadStringTables(assets / "strings", errors);
  EXPECT_EQ(tables.size(), 2u);
  std::vector<StringKeyUse> uses = FindAssetStringKeyUses(assets, errors);
  for (std::string& e : MissingStringKeys(uses, tables)) errors.push_back(std::move(e));
  EXPECT_TRUE(errors.empty()) << errors.front();
  // Without a lower bound, a scan that found no keys at all would pass the check above.
  EXPECT_GT(uses.size(), 60u) << "the screens, the debug layer and the level names all use keys";
}

}  // namespace
}  // namespace ui_test
