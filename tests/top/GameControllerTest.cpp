/*
 * Checks how GameController moves between game states: what it logs, what it stores and which
 * event it raises, in that order. The fixture listens on the event keys and copies the
 * controller's state at the moment of delivery, so a test can tell whether the state was stored
 * before the event went out. Tests first bring the controller into a starting state, then clear
 * seen and log, so that only the change under test is counted. A win or a loss is accepted only
 * from GamePlaying, which is why several tests pass through it first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Find.h"
#include "game/events/EventManager.h"
#include "game/logging/Debugger.h"
#include "game/state/IGameController.h"
#include "game/top/GameController.h"
#include "tests/support/game/GameWorld.h"

namespace {

using test_support::GameWorld;

// A snapshot taken inside the listener, not after ChangeState returns, so it shows what other
// listeners of that event could read.
struct Seen {
  int key;
  EGameState state;
  bool playing;
  bool over;
};

class GameControllerTest : public GameWorld {
 protected:
  GameControllerTest() {
    // The controller is looked up inside the callback and not here, so building the fixture does
    // not create it; the interface test at the end relies on that.
    for (int key = 0; key <= 7; ++key)
      EventManager::Instance().AddListener(key, [this](IEvent& e) {
        const GameController& c = GameController::Instance();
        seen.push_back({e.GetKey(), c.GameState(), c.IsPlaying(), c.IsGameOver()});
        return true;
      });
  }
  std::vector<Seen> seen;
};

// What entering one state should give: its log line, its event key and the two answers the
// controller gives during delivery.
struct EntryCase {
  EGameState state;
  const char* line;
  EEventType key;
  bool playing;
  bool over;
};

TEST_F(GameControllerTest, EachStateLogsItsLineStoresTheStateThenRaisesItsEvent) {
  const EntryCase cases[] = {
      {EGameState::GamePrepare, "[Tovka] GameController.GamePrepare()  游戏准备", EEventType::Game_Prepare, false,
       false},
      {EGameState::GamePlaying, "[Tovka] GameController.GamePlaying()  游戏开始", EEventType::Game_Playing, true,
       false},
      {EGameState::GameWin, "[Tovka] GameController.GameWin()  游戏胜利", EEventType::Game_Win, false, true},
      {EGameState::GameLose, "[Tovka] GameController.GameLose()  游戏失败", EEventType::Game_Lose, false, true},
      {EGameState::Shop, "[Tovka] GameController.Shop()  游戏商城", EEventType::System_Shop, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // A level ends only while it is played.
    if (c.over) GameController::Instance().ChangeState(EGameState::GamePlaying);
    // Cleared after the step through GamePlaying, whose own event and line would otherwise be
    // counted with those of the state under test.
    seen.clear();
    log.clear();
    GameController::Instance().ChangeState(c.state);
    ASSERT_EQ(seen.size(), 1u);  // delivered before ChangeState returned
    EXPECT_EQ(seen[0].key, static_cast<int>(c.key));
    EXPECT_EQ(seen[0].state, c.state);
    EXPECT_EQ(seen[0].playing, c.playing);
    EXPECT_EQ(seen[0].over, c.over);
    // The controller's own lines; the analytics reports log lines of their own. The UpdateState line is
    // a plain line: not printed by default.
    std::vector<std::string> own;
    // A logged message has a prefix that ends in "]: ". Skipping those three characters leaves the
    // text from "[Tovka]" on, which can be compared whole.
    for (const auto& l : log)
      if (l.message.find("[Tovka] GameController.") != std::string::npos)
        own.push_back(l.message.substr(l.message.find("]: ") + 3));
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0], c.line);
  }
}

TEST_F(GameControllerTest, NoneAndUnknownValuesDoNothing) {
  // Starting from GamePlaying and not from None lets the last check notice if None or 42 had been
  // stored.
  GameController::Instance().ChangeState(EGameState::GamePlaying);
  seen.clear();
  log.clear();
  GameController::Instance().ChangeState(EGameState::None);
  GameController::Instance().ChangeState(static_cast<EGameState>(42));
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(GameController::Instance().GameState(), EGameState::GamePlaying);
}

TEST_F(GameControllerTest, UpdateStateLineNamesBothStatesAndIsSkippedForTheSameState) {
  // The UpdateState line is a plain one and off by default. Without the switch the first count
  // would be 0, and the later check for no such line would prove nothing.
  Tov::Debugger::SetSwitches(true, true);
  GameController::Instance().ChangeState(EGameState::GamePrepare);
  EXPECT_EQ(log.Count("]: [Tovka] GameController.UpdateState()  CurState = None  NextState = GamePrepare"), 1);

  log.clear();
  seen.clear();
  // Entering the current state again is not ignored as a whole: the UpdateState line is left out,
  // but the state's own line and event come a second time.
  GameController::Instance().ChangeState(EGameState::GamePrepare);
  EXPECT_EQ(log.Count("UpdateState"), 0);
  EXPECT_EQ(log.Count("GameController.GamePrepare()"), 1);
  EXPECT_EQ(seen.size(), 1u);  // raised again
}

TEST_F(GameControllerTest, ALevelEndsOnceAndOnlyWhileItIsPlayed) {
  // Warnings are off by default too, and the last check counts one.
  Tov::Debugger::SetSwitches(true, true);
  GameController& c = GameController::Instance();
  // None first: no state leads back to it.
  for (EGameState from :
       {EGameState::None, EGameState::GamePrepare, EGameState::Shop, EGameState::GameWin, EGameState::GameLose}) {
    for (EGameState end : {EGameState::GameWin, EGameState::GameLose}) {
      SCOPED_TRACE(std::string(ToString(end)) + " from " + ToString(from));
      // GameWin and GameLose can themselves be entered only from play, so the starting state needs
      // this step before it.
      if (from == EGameState::GameWin || from == EGameState::GameLose) c.ChangeState(EGameState::GamePlaying);
      // For None this call does nothing; the controller is still in None because the refused
      // endings have not moved it.
      c.ChangeState(from);
      ASSERT_EQ(c.GameState(), from);
      seen.clear();
      log.clear();
      c.ChangeState(end);
      // The ending is refused even where it equals the current state, as with GameWin from
      // GameWin, so a level cannot be won or reported twice.
      EXPECT_EQ(c.GameState(), from);
      EXPECT_TRUE(seen.empty()) << "no event";
      EXPECT_EQ(log.Count("GameController.GameWin()  游戏胜利") + log.Count("GameController.GameLose()  游戏失败"), 0);
      EXPECT_EQ(log.Count("level idx"), 0) << "nothing reported to analytics";
      EXPECT_EQ(log.Count(std::string("忽略：关卡不在进行中  CurState = ") + ToString(from)), 1) << "one warning line";
    }
  }
}

TEST_F(GameControllerTest, AListenerThatThrowsDoesNotStopTheChange) {
  // A win counts only during play, so without this the event would not be raised and the throwing
  // listener would not run.
  GameController::Instance().ChangeState(EGameState::GamePlaying);
  seen.clear();
  EventManager::Instance().AddListener(EEventType::Game_Win, [](IEvent&) -> bool { throw std::runtime_error("boom"); });
  GameController::Instance().ChangeState(EGameState::GameWin);
  // The exception stays within the event delivery: ChangeState returns, the win remains stored,
  // and the fixture's own listener got the event once.
  EXPECT_TRUE(GameController::Instance().IsGameOver());
  EXPECT_EQ(log.Count("Exception in EventTrigger: boom"), 1);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(GameControllerTest, SurvivesASceneChangeWithItsState) {
  GameController& before = GameController::Instance();
  before.ChangeState(EGameState::GamePlaying);
  // A controller made anew would start in None, so GameLose shows that the state was kept, while
  // the address below shows that the object was.
  before.ChangeState(EGameState::GameLose);
  rt.UnloadScene(*scene);
  rt.CreateScene("Next");
  // Objects destroyed in a frame are freed at its end, so one frame passes before the controller
  // is looked up again.
  rt.Frame();
  EXPECT_EQ(&GameController::Instance(), &before);
  EXPECT_EQ(GameController::Instance().GameState(), EGameState::GameLose);
}

// Level flow, screens and actors sit below the controller and reach it only through its interface.
TEST_F(GameControllerTest, TheInterfaceCreatesAndDrivesTheOneController) {
  // This has to come before any use of GameController::Instance() in the test, or it would not
  // show that the interface can create the controller by itself.
  IGameController& viaInterface = IGameController::Instance();  // nothing made it yet
  EXPECT_EQ(&viaInterface, static_cast<IGameController*>(&GameController::Instance()));
  // Asking through both types has to lead to one object, not to a second controller beside the
  // first.
  EXPECT_EQ(engine::FindObjectsOfType<GameController>().size(), 1u);
  viaInterface.ChangeState(EGameState::GamePlaying);
  EXPECT_TRUE(viaInterface.IsPlaying());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].key, static_cast<int>(EEventType::Game_Playing));
  EXPECT_EQ(log.Count("GameController.GamePlaying()  游戏开始"), 1);
}

}  // namespace
