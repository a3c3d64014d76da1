// Line breaking of widget texts, measured with the real CJK font (built on the CPU; no GL).
#include <imgui.h>
#include <imgui_freetype.h>

#include <memory>
#include <string>

#include "UiTestSupport.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFonts.h"

namespace ui_test {
namespace {

// Builds one font atlas for the suite and checks how BreakLines splits strings at widths measured
// with that same font. The suite set-up loads the font file and leaves font_ null when there is
// none, which makes SetUp skip the tests. Limits come from glyph advances at size 20, the size the
// lines are broken at, so the expected lines are not tied to one font's pixel widths.
class TextLayout : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto& file = UiFonts::FontFile();
    if (file.empty()) return;
    atlas_ = std::make_unique<ImFontAtlas>();
    atlas_->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    ImFontGlyphRangesBuilder b;
    b.AddRanges(atlas_->GetGlyphRangesDefault());
    b.AddText("一二三四五六七八九十第关把方块拖到路上，。！");
    // Static because the atlas keeps only a pointer to the ranges, and they must still exist when
    // Build reads them.
    static ImVector<ImWchar> ranges;
    b.BuildRanges(&ranges);
    ImFontConfig cfg;
    // The bytes belong to UiFonts; without this the atlas would free them itself when it is
    // destroyed.
    cfg.FontDataOwnedByAtlas = false;
    font_ = atlas_->AddFontFromMemoryTTF(const_cast<unsigned char*>(file.data()), static_cast<int>(file.size()), 20,
                                         &cfg, ranges.Data);
    atlas_->Build();
  }
  static void TearDownTestSuite() { atlas_.reset(); }
  void SetUp() override {
    if (!font_) GTEST_SKIP() << "the CJK system font is not installed";
  }
  static std::vector<std::string> Lines(std::string_view text, float width) {
    std::vector<std::string> out;
    for (auto& l : BreakLines(*font_, 20, text, width)) out.emplace_back(l.text);
    return out;
  }
  static float Advance(const char* utf8) { return font_->CalcTextSizeA(20, 1e9f, 0, utf8).x; }

  static inline std::unique_ptr<ImFontAtlas> atlas_;
  static inline ImFont* font_ = nullptr;
};

TEST_F(TextLayout, ChineseBreaksBetweenAnyTwoCharacters) {
  // Room for five and a half characters: the sixth does not fit, so ten split five and five.
  float w = Advance("一") * 5.5f;
  EXPECT_EQ(Lines("第一关把方块拖到路上", w), (std::vector<std::string>{"第一关把方", "块拖到路上"}));
}

TEST_F(TextLayout, ClosingPunctuationStaysWithTheLineItEnds) {
  float w = Advance("一") * 4.2f;  // "一二三四" fits, the comma would not
  // A comma may not open a line, so the fourth character moves down with it although it would have
  // fitted.
  EXPECT_EQ(Lines("一二三四，五六", w), (std::vector<std::string>{"一二三", "四，五六"}));
}

TEST_F(TextLayout, LatinBreaksAtBlanksAndKeepsWordsWhole) {
  std::string text = "Drag a block onto the path to stop the chasers";
  float w = Advance("Drag a block onto");
  auto lines = BreakLines(*font_, 20, text, w);
  ASSERT_GT(lines.size(), 1u);
  std::string joined;
  for (auto& l : lines) {
    EXPECT_LE(l.width, w + 0.01f) << l.text;
    EXPECT_NE(l.text.back(), ' ');
    // The blank at a break belongs to neither line, so joining with single blanks must give back
    // the original text.
    joined += (joined.empty() ? "" : " ") + std::string(l.text);
  }
  EXPECT_EQ(joined, text);
  EXPECT_EQ(lines[0].text, "Drag a block onto");
}

TEST_F(TextLayout, NewlinesNoWrappingAndOverlongWords) {
  // Width 0 turns wrapping off; only newlines break.
  EXPECT_EQ(Lines("a\nb", 0), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Lines("a\n", 0), (std::vector<std::string>{"a", ""}));
  EXPECT_EQ(Lines("第一关 First Rescue", 0), (std::vector<std::string>{"第一关 First Rescue"}));
  auto cut = Lines("abcdefghijklmnop", Advance("abcde"));
  ASSERT_GT(cut.size(), 2u);
  EXPECT_EQ(cut[0], "abcde");
  // Mixed: a Latin word after Chinese moves to the next line whole.
  EXPECT_EQ(Lines("第一关 First", Advance("第一关 Fi")), (std::vector<std::string>{"第一关", "First"}));
}

}  // namespace
}  // namespace ui_test
