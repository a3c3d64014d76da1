// The executable as a tester runs it: options, exit codes, scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/engine/Command.h"
#include "tests/support/engine/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Runs the game's executable through a shell against a tiny assets folder and judges it by exit
// code and text. The fixture writes that folder before each test, Args adds the options a headless
// run needs, Script writes the script file, and RunGame joins environment, program and arguments
// into one command. In these tests exit 2 means the input was refused, 3 that a script's
// expectation failed, and 0 that the run completed.
struct Result {
  int code = -1;
  std::string output;  // stdout and stderr together
};

// The env text stands directly before the program's path, so it may hold variable assignments or a
// whole "env -u NAME" prefix. The shell splits args, so quotes in them work as on a command line.
Result RunGame(const std::string& args, const std::string& env = "") {
  std::string cmd = env + " " + BR_GAME_EXE + " " + args + " 2>&1";
  test_support::CommandRun run = test_support::RunCommand(cmd);
  Result r;
  r.output = std::move(run.output);
  r.code = run.code;
  return r;
}

// GoogleTest builds a new fixture object for each test, so each has its own dir and changes to the
// assets do not leak into the next.
class Executable : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "assets/scenes");
    fs::create_directories(dir / "data");
    std::ofstream(dir / "assets/scenes/Empty.yaml") << "objects:\n  - name: Thing\n";
    std::ofstream(dir / "assets/settings.yaml") << "# nothing but the defaults of each setting\n";
    env = "BLOCKRESCUE_ASSETS_DIR=" + (dir / "assets").string();
  }
  // Adds the Empty scene only when the caller names none, so that --scene is not given twice.
  // "--frames 30" becomes "--headless --scene Empty --data-dir <dir>/data --frames 30".
  std::string Args(const std::string& more) {
    std::string scene = more.find("--scene") == std::string::npos ? "--scene Empty " : "";
    return "--headless " + scene + "--data-dir " + (dir / "data").string() + " " + more;
  }
  // Each call replaces the previous script. The stream closes within the statement, so the next
  // run reads the whole text.
  void Script(const std::string& text) { std::ofstream(dir / "s.txt") << text; }
  test_support::TempDir dir{"br_app"};
  std::string env;
};

}  // namespace

TEST_F(Executable, BadOptionsExitTwoWithOneLine) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--frames abc", "--frames: 'abc' is not a whole number"},
      {"--frames -3", "--frames: '-3' is out of range (from 1 to 2147483647)"},
      {"--frames 0", "--frames: '0' is out of range (from 1 to 2147483647)"},
      {"--frames 1e3", "--frames: '1e3' is not a whole number"},
      {"--frames 99999999999", "--frames: '99999999999' is out of range"},
      {"--seed -1", "--seed: '-1' is out of range (from 0 to 18446744073709551615)"},
      {"--seed 0x10", "--seed: '0x10' is not a whole number"},
      {"--screenshot-every 0", "--screenshot-every: '0' is out of range"},
      {"--headless-frames 0", "--headless-frames"},
      {"--screenshots /dev/null/pictures", "--screenshots: cannot create"},
      {"--bogus", "bogus"},
      {"--size 10by20", "--size"},
      {"--scene ../../etc", "not a plain scene name"},
      {"--scene Missing", "no scene file"},
  };
  for (auto& c : cases) {
    Result r = RunGame(Args(c.args), env);
    EXPECT_EQ(r.code, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    // Both streams are in the output, so the count covers everything the program said.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << "one line, no usage: " << r.output;
    // These are the leading digits of the largest double written out in full; they would show up
    // if an open-ended range were printed with that limit.
    EXPECT_EQ(r.output.find("1797693"), std::string::npos) << "no 300-digit range: " << r.output;
  }
  // An empty folder name would quietly mean the default folder.
  Result empty = RunGame("--headless --scene Empty --frames 1 --data-dir ''", env);
  // This run is put together without Args, which would add a --data-dir of its own.
  EXPECT_EQ(empty.code, 2) << empty.output;
  EXPECT_EQ(empty.output.rfind("blockrescue: --data-dir: an empty path names no folder", 0), 0u) << empty.output;
}

// The settings hold the defaults saves depend on: without them nothing runs and nothing is written.
TEST_F(Executable, AnAssetsFolderWithoutItsSettingsIsRefusedInOneLine) {
  fs::remove(dir / "assets/settings.yaml");
  Result r = RunGame(Args("--frames 2"), env);
  EXPECT_EQ(r.code, 2) << r.output;
  // The whole output is compared, so any additional line on either stream fails the test.
  EXPECT_EQ(r.output, "blockrescue: BLOCKRESCUE_ASSETS_DIR=" + (dir / "assets").string() +
                          " holds no assets (no settings.yaml there)\n");
  // SetUp has already created this folder, so empty means that the run left nothing in it.
  EXPECT_TRUE(fs::is_empty(dir / "data")) << "nothing written";
}

TEST_F(Executable, AFirstSceneThatCannotBeBuiltExitsTwoWithTheFileAndLine) {
  std::ofstream(dir / "assets/scenes/Keyed.yaml") << "objects:\n  - ? [a]\n    : 1\n";
  Result r = RunGame(Args("--scene Keyed --frames 2"), env);
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("Keyed.yaml:2: a key of an object: expected a field name"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("internal failure"), std::string::npos) << r.output;
}

TEST_F(Executable, HeadlessRunEndsAfterItsFramesAndSaysWhatItRan) {
  Result r = RunGame(Args("--frames 30"), env);
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("ran 30 frames headless from scene Empty, exit 0"), std::string::npos) << r.output;
}

TEST_F(Executable, WithoutADisplayTheGameFallsBackToHeadlessAndItsFrameBudget) {
  struct Case {
    const char* args;
    const char* says;
  } cases[] = {
      {"--headless-frames 12", "ran 12 frames headless"},
      {"--headless-frames 12 --frames 5", "ran 5 frames headless"},
  };
  // SDL decides, not the variables: a DISPLAY that names no server, or SDL's offscreen driver with a
  // DISPLAY set, is no display either.
  for (const char* display : {" DISPLAY= WAYLAND_DISPLAY=", " SDL_VIDEODRIVER=x11 DISPLAY=:97 WAYLAND_DISPLAY=",
                              " SDL_VIDEODRIVER=offscreen DISPLAY=:0",
                              // SDL's own choice, on a machine without a runtime folder: said quietly.
                              " env -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR DISPLAY= WAYLAND_DISPLAY="}) {
    for (auto& c : cases) {
      // Args is not used here because it adds --headless, and then the fallback would not be
      // tested.
      std::string args = std::string("--scene Empty --data-dir ") + (dir / "data").string() + " " + c.args;
      // Each display text starts with a space, so it can follow the assets assignment. In the last
      // one the assignment comes before the env command, which hands it on to the game.
      Result r = RunGame(args, env + display);
      EXPECT_EQ(r.code, 0) << display << c.args << "\n" << r.output;
      EXPECT_NE(r.output.find("no display; running headless"), std::string::npos) << display << r.output;
      EXPECT_EQ(r.output.find("XDG_RUNTIME_DIR"), std::string::npos) << display << r.output;
      // When both budgets are given, --frames decides: 12 and 5 together must run 5 frames.
      EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
  }
}

TEST_F(Executable, ScriptsAreCheckedFirstAndFailedExpectationsExitThree) {
  // The first line is valid and the unknown command comes second, which is where the 2 in
  // "s.txt:2" comes from.
  Script("frames 2\nfly away\n");
  Result bad = RunGame(Args("--script " + (dir / "s.txt").string()), env);
  EXPECT_EQ(bad.code, 2) << bad.output;
  EXPECT_NE(bad.output.find("s.txt:2: unknown command 'fly'"), std::string::npos) << bad.output;

  // Refused at the check, with exit 2 before the first frame, however the command would have failed.
  for (const char* line : {"frames 1e3", "wait inf", "expect-state GamePrepare 99999999999"}) {
    Script(std::string("frames 2\n") + line + "\n");
    Result refused = RunGame(Args("--script " + (dir / "s.txt").string()), env);
    EXPECT_EQ(refused.code, 2) << line << "\n" << refused.output;
    EXPECT_NE(refused.output.find("s.txt:2: "), std::string::npos) << refused.output;
    // The closing line of a headless run reads "ran N frames headless", so its absence shows that
    // no run got as far as its end.
    EXPECT_EQ(refused.output.find("frames headless"), std::string::npos) << "no frame ran: " << refused.output;
  }

  // The script itself is well formed, so it passes the check and fails only while running: exit 3,
  // not 2.
  Script("frames 2\nexpect-log this line was never logged\n");
  Result failed = RunGame(Args("--script " + (dir / "s.txt").string()), env);
  EXPECT_EQ(failed.code, 3) << failed.output;

  Script("# dump then quit\nframes 3\ndump\nquit\nframes 100\n");
  Result ok = RunGame(Args("--script " + (dir / "s.txt").string()), env);
  EXPECT_EQ(ok.code, 0) << ok.output;
  EXPECT_NE(ok.output.find("Empty | Thing | active | (0.00, 0.00, 0.00) |"), std::string::npos) << ok.output;
  // The run must stop at 4 frames, one past "frames 3", which shows that quit ended it before
  // "frames 100" could count.
  EXPECT_NE(ok.output.find("ran 4 frames"), std::string::npos) << ok.output;
}
