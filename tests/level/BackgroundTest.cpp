// Sent to the background mid-level, the game stops: the chasers that would catch the protagonist in
// a few seconds stand where they were for as long as the game is away, and the level goes on from
// there when it comes back (the pause's save is written as before).
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

using Background = LevelGame;

TEST_F(Background, NoChaserMovesWhileTheGameIsAwayAndThePlayGoesOnAfterwards) {
  ASSERT_TRUE(Boot());
  // Level 1 left alone is lost some 6 s into play; the pause comes well before that.
  ASSERT_EQ(Play("expect-state GamePrepare 1200\nframes 30\nclick StartButton\nexpect-state GamePlaying\n"
                 "frames 300\npause\n"),
            "");
  const uint64_t frame = engine::Time::frameCount();
  const float time = engine::Time::time();
  ASSERT_EQ(Play("frames 900\n"), "");
  EXPECT_EQ(State(), EGameState::GamePlaying) << "lost while away";
  EXPECT_EQ(engine::Time::frameCount(), frame);
  EXPECT_EQ(engine::Time::time(), time);
  EXPECT_EQ(CountExact("[Tovka] 游戏暂停存档结束. focus =True"), 1);
  ASSERT_EQ(Play("resume\nexpect-state GameLose 1200\n"), "");
  EXPECT_GT(engine::Time::time(), time);
}

}  // namespace
}  // namespace level_test
