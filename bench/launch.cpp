// A fresh process from launch to the prepare state and out again, as a player starts the game:
// first launch (an empty data folder: no save, the expected "no save file" warnings) against a
// returning player (both save files there). The two should cost about the same; a warning that is
// expensive to log shows up as the difference.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

class TempDirectory {
 public:
  TempDirectory() : path_(fs::temp_directory_path() / ("br-bench-launch-" + std::to_string(std::random_device()()))) {
    fs::create_directories(path_ / "data");
    std::ofstream(path_ / "to-prepare.txt") << "expect-state GamePrepare\nquit\n";
  }
  ~TempDirectory() { fs::remove_all(path_); }
  fs::path data() const { return path_ / "data"; }
  fs::path script() const { return path_ / "to-prepare.txt"; }
  void EmptyData() const {
    for (auto& entry : fs::directory_iterator(data())) fs::remove_all(entry.path());
  }

 private:
  fs::path path_;
};

// Returns the exit code, or -1 when the process could not be started.
int RunGame(const TempDirectory& dir) {
  std::vector<std::string> args = {BR_GAME_EXE,         "--headless", "--data-dir",
                                   dir.data().string(), "--script",   dir.script().string()};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Launch(benchmark::State& state, bool returningPlayer) {
  TempDirectory dir;
  if (returningPlayer && RunGame(dir) != 0) state.SkipWithError("the first run did not reach GamePrepare");
  for (auto _ : state) {
    if (!returningPlayer) {
      state.PauseTiming();
      dir.EmptyData();
      state.ResumeTiming();
    }
    if (RunGame(dir) != 0) {
      state.SkipWithError("the game did not reach GamePrepare and quit cleanly");
      break;
    }
  }
}

void BM_LaunchToPrepareFirstLaunch(benchmark::State& state) { Launch(state, false); }
void BM_LaunchToPrepareReturningPlayer(benchmark::State& state) { Launch(state, true); }
BENCHMARK(BM_LaunchToPrepareFirstLaunch)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LaunchToPrepareReturningPlayer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
