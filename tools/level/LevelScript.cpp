/*
 * Builds two input scripts as text. Both share an opening that loads the level by id and presses
 * start. The win script then drags the witness blocks and waits for GameWin, and the idle one goes
 * straight to waiting for GameLose.
 */
#include "tools/level/LevelScript.h"

#include <cstdio>

namespace level_tool {
namespace {

// Fixed at two decimals, so 3 is written as 3.00 and -0.5 as -0.50.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

std::string Start(const std::string& scene, int id, const std::string& what) {
  return "# " + scene + " (level " + std::to_string(id) + "): " + what +
         ", written by blockrescue-level.\n"
         "expect-state GamePrepare 1200\n"
         "load-level " +
         std::to_string(id) +
         "\n"
         "frames 30\n"
         "click StartButton\n"
         "expect-state GamePlaying\n";
}

}  // namespace

std::string WinScript(const std::string& scene, int id, const SearchResult& r) {
  std::string s = Start(scene, id, "the checker's witness placement");
  // The start camera sequence (1.5 s hold, 1 s move) ends before the blocks take presses.
  s += "wait 3.2\n";
  // A witness entry of -1 leaves its block alone. Without a winning placement the witness is
  // empty, so no drag is written.
  for (size_t i = 0; i < r.blocks.size() && i < r.witness.size(); ++i) {
    if (r.witness[i] < 0) continue;
    const BlockChoices& b = r.blocks[i];
    const Spot& to = b.spots[static_cast<size_t>(r.witness[i])];
    s += "# " + b.name + " to (" + Num(to.centre.x) + ", " + Num(to.centre.z) + ")\n";
    // Each block is released before the next is pressed, in the order of the block list.
    s += "press-world " + Num(b.start.centre.x) + " 1 " + Num(b.start.centre.z) + "\n";
    s += "move-world " + Num(to.centre.x) + " 1 " + Num(to.centre.z) + " 0.5\n";
    s += "frames 15\nrelease\nframes 10\n";
  }
  s += "expect-state GameWin 1800\n";
  return s;
}

std::string IdleScript(const std::string& scene, int id) {
  return Start(scene, id, "nothing done, the chasers must win") + "expect-state GameLose 3600\n";
}

}  // namespace level_tool
