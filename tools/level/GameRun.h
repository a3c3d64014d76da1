// Plays an input script through the game executable, headless, in a fresh data directory.
#pragma once
#include <string>

namespace level_tool {

struct RunResult {
  int exitCode = -1;
  std::string failure;  // the game's last line when it did not exit 0
  double milliseconds = 0;
};

// The arguments go to the game as they are, never through a shell.
RunResult PlayScript(const std::string& game, const std::string& scriptFile);

// The game next to this tool (build/<preset>/blockrescue), found through /proc/self/exe.
std::string DefaultGame();

}  // namespace level_tool
