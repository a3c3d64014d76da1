// SIGINT and SIGTERM end a run as a player's quit does: the quit runs once and the saves are written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/QuitSignals.h"
#include "tests/support/engine/TempDir.h"

// Checks quitting by signal at two levels: the QuitSignals class inside a GoogleTest death test,
// and the whole game started as a child and signalled from outside. The second test uses
// posix_spawn, which gives it the process id to signal. It waits for a log text that shows the
// level is up, sends the signal and reaps the child, and only then reads the output and looks for
// the saves, since both are final only once the child has ended.
extern char** environ;

namespace fs = std::filesystem;

namespace {

// A file that does not exist gives an empty string. The waiting loop relies on this, because the
// log may not be there yet.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Counts matches that do not overlap. The searched text must not be empty, or the position would
// never advance and the loop would not end.
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

}  // namespace

// The child has three ways out: code 1 if the first signal was not recorded, code 0 if the second
// was swallowed too, and death by SIGTERM. Only the last satisfies KilledBySignal.
TEST(QuitSignalsTest, TheFirstSignalIsHeldForTheRunAndASecondEndsTheProcessAtOnce) {
  EXPECT_EXIT(
      {
        engine::QuitSignals signals;
        std::raise(SIGTERM);
        if (engine::QuitSignals::Received() != SIGTERM) std::_Exit(1);
        std::raise(SIGTERM);
        std::_Exit(0);  // not reached: the second signal ends the process
      },
      ::testing::KilledBySignal(SIGTERM), "");
}

TEST(QuitSignalsTest, AHeadlessRunQuitsOnceAndSavesOnEitherSignal) {
  for (int sig : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(sig == SIGINT ? "SIGINT" : "SIGTERM");
    const test_support::TempDir dir("br_signal");
    const fs::path out = dir / "out.txt";
    // The frame budget is far larger than the wait needs, so that the signal ends the run and not
    // the budget.
    std::vector<std::string> args = {BR_GAME_EXE, "--headless", "--frames", "100000000", "--data-dir", dir.string()};
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must stay unchanged until the spawn. The
    // list has to end with a null pointer.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order added: descriptor 1 is opened on the file first, then 2 becomes
    // a copy of it. The other way round, errors would go to the test's own output.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Wait until the level is up, so that there is a record to save.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadFile(dir / "Debug.log").find("GamePrepare") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(ReadFile(dir / "Debug.log").find("GamePrepare"), std::string::npos);
    kill(pid, sig);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // This is false when the signal itself killed the child, so it tells an orderly quit from a
    // sudden death.
    ASSERT_TRUE(WIFEXITED(status)) << ReadFile(out);
    EXPECT_EQ(WEXITSTATUS(status), 0) << ReadFile(out);
    const std::string said = ReadFile(out);
    EXPECT_EQ(Count(said, std::string("quitting on ") + (sig == SIGINT ? "SIGINT" : "SIGTERM")), 1) << said;
    EXPECT_TRUE(fs::is_regular_file(dir / "SaveData_1"));
    EXPECT_TRUE(fs::is_regular_file(dir / "SaveData_1_BackUp"));
  }
}
