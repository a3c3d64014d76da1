// The input scripts blockrescue-level plays through the game: the witness placement dragged block
// by block (press-world / move-world / release) until GameWin, and an idle run until GameLose. Both
// start with load-level, so that a kept script can be played again on its own:
//   build/default/blockrescue --headless --script DIR/Level_05_win.txt --data-dir "$(mktemp -d)"
#pragma once
#include <string>

#include "tools/level/LevelSearch.h"

namespace level_tool {

std::string WinScript(const std::string& scene, int id, const SearchResult& r);
std::string IdleScript(const std::string& scene, int id);

}  // namespace level_tool
