// On launch the player sees the game's name from the first frame: the first scene's splash until
// the loading screen is up, and the loading screen long enough to read before the level shows.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/level/GameLevelManager.h"
#include "tests/level/LevelFixture.h"

namespace level_test {
namespace {

using LaunchScreen = LevelGame;

// The game's name as one of the screens shows it, or empty.
std::string NameOn(const char* object) {
  engine::GameObject* go = engine::GameObject::Find(object);
  auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
  return text ? text->text : "";
}

TEST_F(LaunchScreen, TheNameShowsFromTheFirstFrameAndTheLoadingScreenStaysLongEnoughToRead) {
  ASSERT_TRUE(Boot());
  int frames = 0;
  int loadingFrames = 0;
  // Up to the frame the level itself shows, a screen with the game's name covers everything.
  for (; frames < 1200; ++frames) {
    const std::string splash = NameOn("SplashName");
    const std::string loading = NameOn("LoadingName");
    if (loadingFrames > 0 && loading.empty()) break;  // the loading screen has gone: the level shows
    ASSERT_TRUE(!splash.empty() || !loading.empty()) << "frame " << frames + 1 << " has neither screen";
    if (!loading.empty()) ++loadingFrames;
    runtime->Frame();
  }
  ASSERT_TRUE(RunUntil([this] { return State() == EGameState::GamePrepare; }, 10));
  // A second and a half of headless frames at least, the name and the bar together.
  EXPECT_GE(loadingFrames * engine::kHeadlessFrameStep, 1.4);
  // Later changes are not held back: the loading screen goes as soon as the change is done.
  GameLevelManager::Instance().LoadCurrentLevel();
  int again = 0;
  const int prepares = CountExact("[Tovka] GameController.GamePrepare()  游戏准备");
  while (CountExact("[Tovka] GameController.GamePrepare()  游戏准备") == prepares && again < 1200) {
    runtime->Frame();
    ++again;
  }
  EXPECT_LT(again, 30);
}

}  // namespace
}  // namespace level_test
