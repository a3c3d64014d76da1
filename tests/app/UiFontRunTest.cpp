// The game drawing its Chinese texts: with a font that covers them nothing is said; with one that
// does not, one warning names the font and what to install, however many frames draw them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/engine/Command.h"
#include "tests/support/engine/TempDir.h"

namespace {

std::string RunDrawing(const std::string& fontEnv, const test_support::TempDir& dir) {
  // The texts in Chinese, whatever the machine's locale.
  const std::string cmd = fontEnv + " LC_ALL=zh_CN.UTF-8 SDL_VIDEODRIVER=offscreen " + BR_GAME_EXE +
                          " --headless --frames 30 --screenshot-every 1000 --screenshots " + (dir / "shots").string() +
                          " --data-dir " + (dir / "data").string() + " 2>&1";
  return test_support::RunCommand(cmd).output;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

TEST(UiFontRun, AFontWithoutTheTextsGlyphsIsSaidOnce) {
  const std::string latinOnly = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (!std::filesystem::exists(latinOnly)) GTEST_SKIP() << "no DejaVu Sans to stand for a font without Chinese";
  test_support::TempDir dir{"br_font_run"};
  const std::string out = RunDrawing("BLOCKRESCUE_UI_FONT=" + latinOnly, dir);
  if (out.find("no OpenGL for screenshots") != std::string::npos) GTEST_SKIP() << "no offscreen OpenGL: " << out;
  EXPECT_EQ(Count(out, "has no glyph for"), 1u) << out;
  EXPECT_NE(out.find("UI font: " + latinOnly + " has no glyph for"), std::string::npos) << out;
  EXPECT_NE(out.find("install a font that covers them (fonts-wqy-microhei)"), std::string::npos) << out;

  if (!std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc")) return;
  test_support::TempDir again{"br_font_run"};
  const std::string covered = RunDrawing("", again);
  EXPECT_EQ(Count(covered, "has no glyph for"), 0u) << covered;
  EXPECT_NE(covered.find("UI font: "), std::string::npos) << covered;
}
