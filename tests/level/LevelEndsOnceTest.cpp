// A level ends once, and only after it was played, whatever ends it: the blocks cutting the
// enemies off, the playing screen's buttons, the debug panel, or a tester's Space key. Each case
// plays the whole game from start-up with the real levels and screens and reads back the log and
// the analytics funnel as a designer would.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/monetization/AnalyticsFunnel.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

// The playing screen's buttons, the cheat keys and the debug panel are parts of development builds;
// a release build's level ends by its outcome alone (the level suites and the level checker play it).
#ifdef BR_DEVELOPMENT

std::string Script(const std::string& name) {
  std::ifstream in(std::string(BR_TEST_DATA_DIR) + "/../scripts/" + name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Start the prepared level and press the playing screen's win button.
const char* const kStartThenWinButton =
    "expect-state GamePrepare 1200\nframes 30\nclick StartButton\nexpect-state GamePlaying\nframes 10\n"
    "click WinButton\nexpect-state GameWin 60\n";

class LevelEndsOnce : public LevelGame {
 protected:
  void SetUp() override {
    LevelGame::SetUp();
    ASSERT_TRUE(Boot());
  }
  int Wins() const { return CountExact("[Tovka] GameController.GameWin()  游戏胜利"); }
  int Starts() const { return CountExact("[Tovka] GameController.GamePlaying()  游戏开始"); }
  AnalyticsFunnel::Level Funnel(int level) {
    std::string error;
    std::optional<AnalyticsFunnel> funnel = AnalyticsFunnel::ReadFolder(dataDir, &error);
    EXPECT_TRUE(funnel) << error;
    if (!funnel) return {};
    auto it = funnel->levels.find(level);
    return it == funnel->levels.end() ? AnalyticsFunnel::Level{} : it->second;
  }
};

TEST_F(LevelEndsOnce, TheWinButtonWinsOnceWhileTheRescueLiftsTheProtagonistsOffTheField) {
  ASSERT_EQ(Play(kStartThenWinButton), "");
  // The spawner's start delay, its enemies, the rescue and more than the outcome's second.
  ASSERT_EQ(Play("wait 12\n"), "");
  EXPECT_EQ(State(), EGameState::GameWin);
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(CountExact("[Tovka] 关卡胜利!! level idx = 1 score = 0"), 1);
  EXPECT_EQ(Funnel(1).starts, 1);
  EXPECT_EQ(Funnel(1).completions, 1);
}

TEST_F(LevelEndsOnce, NoOutcomeOfOneLevelReachesTheNext) {
  ASSERT_EQ(Play(Script("level_01_win.txt")), "");
  // Level 2: the win button while the spawner is still at work; the rescue lifts the protagonist
  // off the mesh, every enemy reads as cut off, and the next button comes in the second after that.
  ASSERT_EQ(Play(std::string(kStartThenWinButton) + "wait 6.7\nclick NextButton\nexpect-state GamePrepare 1200\n"), "");
  ASSERT_EQ(Play("wait 6\n"), "");
  EXPECT_EQ(State(), EGameState::GamePrepare) << "level 3 has not been started";
  EXPECT_EQ(Wins(), 2);
  EXPECT_EQ(Funnel(3).completions, 0);
  // And level 3 still plays: start it, the state is the playing one.
  ASSERT_EQ(Play("click StartButton\nexpect-state GamePlaying\nframes 60\n"), "");
  EXPECT_EQ(State(), EGameState::GamePlaying);
}

TEST_F(LevelEndsOnce, SpaceStartsTheReadyLevelThroughThePlayingStateAndNothingAfterwards) {
  ASSERT_EQ(Play("expect-state GamePrepare 1200\nframes 30\nkey Space\nexpect-state GamePlaying 10\nframes 10\n"), "");
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Funnel(1).starts, 1);
  // Playing: the key does nothing, nor on the win screen.
  ASSERT_EQ(Play("key Space\nframes 10\nclick WinButton\nexpect-state GameWin 60\nframes 30\nkey Space\nwait 8\n"), "");
  EXPECT_EQ(State(), EGameState::GameWin);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(Funnel(1).starts, 1);
  EXPECT_EQ(Funnel(1).completions, 1);
}

TEST_F(LevelEndsOnce, TheDebugPanelsWinOnTheReadyScreenPlaysTheLevelBeforeItEnds) {
  ASSERT_EQ(Play("expect-state GamePrepare 1200\nframes 20\nclick DebugButton\nframes 20\nclick DebugWinButton\n"
                 "expect-state GameWin 60\nwait 8\n"),
            "");
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Wins(), 1);
  EXPECT_EQ(Funnel(1).starts, 1);
  EXPECT_EQ(Funnel(1).completions, 1);
}

#endif

}  // namespace
}  // namespace level_test
