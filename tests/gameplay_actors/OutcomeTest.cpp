// GameHandler.Win and Lose: the finger goes off at once, the state follows one second later, and
// a level ends one way only.
#include <gtest/gtest.h>

#include "engine/core/Find.h"
#include "engine/render/ParticleSystem.h"
#include "tests/gameplay_actors/ActorsFixture.h"

using namespace actors_test;

namespace {

using OutcomeTest = ActorsTest;

TEST_F(OutcomeTest, WinAndLoseDisableTheFingerAtOnceAndChangeTheStateOneSecondLater) {
  struct Case {
    void (*end)();
    EGameState state;
    EEventType event;
  };
  for (const Case& c : {Case{&GameHandler::Win, EGameState::GameWin, EEventType::Game_Win},
                        Case{&GameHandler::Lose, EGameState::GameLose, EEventType::Game_Lose}}) {
    TearDown();
    SetUp();
    Finger& finger = MakeFinger();
    Frames(1);
    ASSERT_EQ(GameHandler::Finger.get(), &finger);
    ChangeState(EGameState::GamePlaying);
    int* events = CountEvents(c.event);
    c.end();
    EXPECT_FALSE(finger.enabled());
    RunSeconds(0.95f);
    EXPECT_EQ(State(), EGameState::GamePlaying);
    RunSeconds(0.1f);
    EXPECT_EQ(State(), c.state);
    EXPECT_EQ(*events, 1);
    RunSeconds(2);
    EXPECT_EQ(*events, 1);
  }
}

TEST_F(OutcomeTest, TheFirstOutcomeAskedForIsTheOnlyOne) {
  MakeFinger();
  Frames(1);
  ChangeState(EGameState::GamePlaying);
  int* won = CountEvents(EEventType::Game_Win);
  int* lost = CountEvents(EEventType::Game_Lose);
  GameHandler::Win();
  RunSeconds(0.5f);
  GameHandler::Lose();  // an enemy arrives in the second after the win was found
  GameHandler::Win();
  RunSeconds(2);
  EXPECT_EQ(State(), EGameState::GameWin);
  EXPECT_EQ(*won, 1);
  EXPECT_EQ(*lost, 0);
  // Once the state has changed, the next level may end again.
  ChangeState(EGameState::GamePlaying);
  GameHandler::Lose();
  RunSeconds(1.1f);
  EXPECT_EQ(State(), EGameState::GameLose);
}

TEST_F(OutcomeTest, AnOutcomeDiesWithTheLevelItDecides) {
  Finger& finger = MakeFinger();
  Frames(1);
  ChangeState(EGameState::GamePlaying);
  GameHandler::Win();
  RunSeconds(0.5f);
  // The player leaves within the second: the level goes, the next one is prepared and started.
  engine::Object::Destroy(&finger.gameObject());
  Frames(1);
  ChangeState(EGameState::GamePrepare);
  ChangeState(EGameState::GamePlaying);
  int* won = CountEvents(EEventType::Game_Win);
  RunSeconds(2);
  EXPECT_EQ(State(), EGameState::GamePlaying);
  EXPECT_EQ(*won, 0);
  // The next level's own outcome is not held up by the dead one.
  MakeFinger();
  Frames(1);
  GameHandler::Lose();
  RunSeconds(1.1f);
  EXPECT_EQ(State(), EGameState::GameLose);
}

TEST_F(OutcomeTest, ConfettiBurstsOverTheDestinationOnAWinOnlyAndIsGoneAfter) {
  auto confetti = [] { return engine::FindObjectsOfType<engine::ParticleSystem>(); };
  for (bool win : {false, true}) {
    SCOPED_TRACE(win);
    TearDown();
    SetUp();
    MakeFinger();
    Prefab("Destination", {2, 0, 3});
    Frames(1);
    ChangeState(EGameState::GamePlaying);
    win ? GameHandler::Win() : GameHandler::Lose();
    RunSeconds(1.1f);
    auto found = confetti();
    ASSERT_EQ(found.size(), win ? 1u : 0u);
    if (!win) continue;
    EXPECT_EQ(found[0]->transform().position(), (engine::Vector3{2, 0.5f, 3}));
    EXPECT_FALSE(found[0]->particles().empty());
    RunSeconds(4);
    EXPECT_TRUE(confetti().empty());
  }
}

}  // namespace
