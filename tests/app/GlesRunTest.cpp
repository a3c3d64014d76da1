// The game drawing a level through an OpenGL ES 3.0 context, as phones and browsers give: the
// shaders build from the same sources with the GLES prelude and the picture is a level, not a blank.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "tests/support/engine/TempDir.h"

namespace {

std::string Output(const std::string& cmd) {
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
  pclose(p);
  return out;
}

}  // namespace

TEST(GlesRun, ALevelDrawsThroughAGles3Context) {
  test_support::TempDir dir{"br_gles_run"};
  const std::string out =
      Output(std::string("SDL_VIDEODRIVER=offscreen ") + BR_GAME_EXE +
             " --headless --gles --scene Level_01 --frames 30 --screenshot-every 30 --screenshots " +
             (dir.path() / "shots").string() + " --data-dir " + (dir.path() / "data").string() + " 2>&1");
  if (out.find("no OpenGL for screenshots") != std::string::npos) GTEST_SKIP() << "no offscreen GLES 3.0: " << out;
  EXPECT_EQ(out.find("OpenGL renderer unavailable"), std::string::npos) << out;
  EXPECT_EQ(out.find("OpenGL error"), std::string::npos) << out;
  EXPECT_EQ(out.find("screenshots need OpenGL"), std::string::npos) << out;

  const std::string png = (dir.path() / "shots" / "frame_000030.png").string();
  int w = 0, h = 0, n = 0;
  unsigned char* img = stbi_load(png.c_str(), &w, &h, &n, 4);
  ASSERT_NE(img, nullptr) << png << "\n" << out;
  EXPECT_EQ(w, 540);
  EXPECT_EQ(h, 960);
  // A level is sky, floor, walls, blocks and actors: many colours. A blank frame (a shader that did
  // not build, nothing drawn) is one or two.
  std::set<uint32_t> colours;
  for (int i = 0; i < w * h; i += 7) {
    const unsigned char* p = img + 4 * i;
    colours.insert(p[0] | (p[1] << 8) | (p[2] << 16));
  }
  stbi_image_free(img);
  EXPECT_GT(colours.size(), 20u);
}
