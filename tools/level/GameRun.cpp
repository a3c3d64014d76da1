/*
 * Runs the game as a child process on a script and waits for it to end. PlayScript gives the child
 * a new temporary data directory, collects its output in a file there, draws the failure text from
 * that file and then deletes the directory. DefaultGame works out a path that can be passed as the
 * game.
 */
#include "tools/level/GameRun.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

extern char** environ;

namespace level_tool {

std::string DefaultGame() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return "blockrescue";
  // Installed, the game sits beside the tool; in a build folder, one folder up (build/<preset>/tools).
  for (const std::filesystem::path& dir : {self.parent_path(), self.parent_path().parent_path()}) {
    std::filesystem::path game = dir / "blockrescue";
    if (std::filesystem::is_regular_file(game, ec)) return game.string();
  }
  // Found in neither place: the build folder's path is returned all the same, and PlayScript's
  // failure then names it.
  return (self.parent_path().parent_path() / "blockrescue").string();
}

RunResult PlayScript(const std::string& game, const std::string& scriptFile) {
  auto began = std::chrono::steady_clock::now();
  RunResult r;
  std::string pattern = (std::filesystem::temp_directory_path() / "br_level_run_XXXXXX").string();
  // mkdtemp replaces the Xs in place, so pattern holds the real name afterwards.
  if (!mkdtemp(pattern.data())) {
    r.failure = "cannot make a temporary data directory";
    return r;
  }
  const std::string dataDir = pattern, out = dataDir + "/output.txt";
  std::vector<std::string> args{game, "--headless", "--script", scriptFile, "--data-dir", dataDir};
  // These pointers lead into the strings of args, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // Must follow the opening of descriptor 1: stderr becomes a copy of it, and both share one file
  // position.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  int err = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) {
    r.failure = "cannot start the game " + game;
  } else {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code and counts as -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (r.exitCode != 0) {
      std::ifstream in(out);
      for (std::string line; std::getline(in, line);)
        if (line.find("blockrescue") != std::string::npos || line.find("script") != std::string::npos) r.failure = line;
      if (r.failure.empty()) r.failure = "the game exited with " + std::to_string(r.exitCode);
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  r.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  return r;
}

}  // namespace level_tool
