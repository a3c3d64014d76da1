// The game drawing a level through an OpenGL ES 3.0 context, as phones and browsers give: the
// shaders build from the same sources with the GLES prelude and the picture is a level, not a blank.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/engine/Command.h"
#include "tests/support/engine/TempDir.h"

namespace {

// The 30th frame of Level_01 (a first run: its own data folder), drawn through GLES 3.0 or GL 3.3 core; empty with the
// run's output in `out` when there is no picture.
std::vector<unsigned char> Picture(bool gles, const test_support::TempDir& dir, std::string& out) {
  const std::string shots = (dir.path() / (gles ? "gles" : "gl")).string();
  out = test_support::RunCommand(std::string("SDL_VIDEODRIVER=offscreen ") + BR_GAME_EXE + " --headless" +
                                 (gles ? " --gles" : "") +
                                 " --scene Level_01 --frames 30 --screenshot-every 30 --screenshots " + shots +
                                 " --data-dir " + (dir.path() / (gles ? "data-gles" : "data-gl")).string() + " 2>&1")
            .output;
  int w = 0, h = 0, n = 0;
  unsigned char* img = stbi_load((shots + "/frame_000030.png").c_str(), &w, &h, &n, 4);
  if (!img) return {};
  std::vector<unsigned char> pixels(img, img + static_cast<size_t>(w) * h * 4);
  stbi_image_free(img);
  if (w != 540 || h != 960) return {};
  return pixels;
}

}  // namespace

TEST(GlesRun, ALevelDrawsThroughAGles3ContextAsThroughGl33) {
  test_support::TempDir dir{"br_gles_run"};
  std::string out;
  const std::vector<unsigned char> es = Picture(true, dir, out);
  if (out.find("no OpenGL for screenshots") != std::string::npos) GTEST_SKIP() << "no offscreen GLES 3.0: " << out;
  EXPECT_EQ(out.find("OpenGL renderer unavailable"), std::string::npos) << out;
  EXPECT_EQ(out.find("OpenGL error"), std::string::npos) << out;
  ASSERT_FALSE(es.empty()) << "no 540x960 picture: " << out;
  // A level is sky, floor, walls, blocks and actors: many colours. A blank frame (a shader that did
  // not build, nothing drawn) is one or two.
  std::set<uint32_t> colours;
  for (size_t i = 0; i < es.size(); i += 4 * 7) colours.insert(es[i] | (es[i + 1] << 8) | (es[i + 2] << 16));
  EXPECT_GT(colours.size(), 20u);

  // The same sources with the other prelude: the same picture, give or take precision.
  const std::vector<unsigned char> gl = Picture(false, dir, out);
  ASSERT_EQ(gl.size(), es.size()) << out;
  size_t differ = 0;
  for (size_t i = 0; i < es.size(); i += 4)
    if (std::abs(es[i] - gl[i]) > 2 || std::abs(es[i + 1] - gl[i + 1]) > 2 || std::abs(es[i + 2] - gl[i + 2]) > 2)
      ++differ;
  EXPECT_LT(differ, es.size() / 4 / 100) << "more than 1% of the pixels differ between GLES 3.0 and GL 3.3";
}
