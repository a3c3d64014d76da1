// The shipped UI scene: screens follow the state events, their buttons change the state, the shop
// opens over the prepare screen and closes back to it, the coin bar follows the bag, the level
// buttons of the end screens act once per scene change.
#include <gtest/gtest.h>

#include <any>

#include "engine/core/Find.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Strings.h"
#include "engine/ui/Text.h"
#include "game/events/EventHandle.h"
#include "game/events/EventManager.h"
#include "game/level/SceneChangeController.h"
#include "game/logging/Debugger.h"
#include "game/save/GameSaver.h"
#include "game/save/ObjItem.h"
#include "game/save/ObjPlayer.h"
#include "game/top/GameController.h"
#include "game/ui/MainUI.h"
#include "game/ui/UIGameLose.h"
#include "game/ui/UIGamePrepare.h"
#include "game/ui/UIGameResource.h"
#include "game/ui/UIGameShop.h"
#include "game/ui/UIGameWin.h"
#include "tests/support/game/HeadlessGame.h"
#ifdef BR_DEVELOPMENT
#include "game/ui/UIGamePlaying.h"
#endif

namespace gameplay_ui_test {
namespace {

class Screens : public test_support::HeadlessGame {
 protected:
  void SetUp() override {
    HeadlessGame::SetUp();
    ASSERT_TRUE(Boot("GameUI"));
    Frames(2);
    prepare = engine::FindObjectOfType<UIGamePrepare>();
    win = engine::FindObjectOfType<UIGameWin>();
    lose = engine::FindObjectOfType<UIGameLose>();
    shop = engine::FindObjectOfType<UIGameShop>();
    ASSERT_TRUE(prepare && win && lose && shop);
#ifdef BR_DEVELOPMENT
    playing = engine::FindObjectOfType<UIGamePlaying>();  // the testers' shortcuts, in the debug layer
    ASSERT_NE(playing, nullptr);
#endif
  }
  static void ChangeState(EGameState s) { GameController::Instance().ChangeState(s); }
  static EGameState State() { return GameController::Instance().GameState(); }
  // Which screens show, in the order prepare, playing, win, lose, shop. A release build has no
  // playing screen (it holds only testers' shortcuts): its place reads as hidden.
  std::string Shown() const {
    std::string s;
    for (const UIBasePanel* p :
         {static_cast<const UIBasePanel*>(prepare), playing, static_cast<const UIBasePanel*>(win),
          static_cast<const UIBasePanel*>(lose), static_cast<const UIBasePanel*>(shop)})
      s += p && p->IsShow() ? '1' : '0';
    return s;
  }
  // The expected screens, with the playing screen only where the build has one.
  static std::string Expected(std::string shown) {
#ifndef BR_DEVELOPMENT
    shown[1] = '0';
#endif
    return shown;
  }
  static ObjItem& Coins() { return *GameSaver::Instance().Record().bag.GetItem(2010101); }
  static engine::Text& CoinText() { return *engine::FindObjectOfType<UIGameResource>()->m_count.get(); }

  UIGamePrepare* prepare = nullptr;
  const UIBasePanel* playing = nullptr;
  UIGameWin* win = nullptr;
  UIGameLose* lose = nullptr;
  UIGameShop* shop = nullptr;
};

TEST_F(Screens, EachStateEventShowsItsScreenOnly) {
  EXPECT_EQ(Shown(), "00000");
  struct Case {
    EGameState state;
    const char* shown;
  };
  for (const Case& c : {Case{EGameState::GamePrepare, "10000"}, Case{EGameState::GamePlaying, "01000"},
                        Case{EGameState::GameWin, "00100"}, Case{EGameState::GamePrepare, "10000"},
                        Case{EGameState::GamePlaying, "01000"}, Case{EGameState::GameLose, "00010"},
                        Case{EGameState::GamePrepare, "10000"}, Case{EGameState::Shop, "10001"}}) {
    ChangeState(c.state);
    EXPECT_EQ(Shown(), Expected(c.shown)) << ToString(c.state);
  }
}

TEST_F(Screens, ClickedButtonsChangeTheState) {
  ChangeState(EGameState::GamePrepare);
  EXPECT_EQ(Play("click StartButton\nexpect-state GamePlaying 2\n"), "");
  EXPECT_EQ(Shown(), Expected("01000"));
#ifndef BR_DEVELOPMENT
  EXPECT_EQ(engine::GameObject::Find("WinButton"), nullptr) << "a release build has no testers' shortcuts";
#else
  EXPECT_EQ(Play("click WinButton\nexpect-state GameWin 2\n"), "");
  EXPECT_EQ(Shown(), "00100");
  ChangeState(EGameState::GamePlaying);
  EXPECT_EQ(Play("click LoseButton\nexpect-state GameLose 2\n"), "");
  EXPECT_EQ(Shown(), "00010");
#endif
}

TEST_F(Screens, TheShopOpensOverThePrepareScreenAndClosesBackToIt) {
  ChangeState(EGameState::GamePrepare);
  EXPECT_EQ(Play("click ShopButton\nexpect-state Shop 2\n"), "");
  EXPECT_EQ(Shown(), "10001");
  int prepares = 0;
  EventManager::Instance().AddListener(EEventType::Game_Prepare, EventHandle([&](IEvent&) { return ++prepares > 0; }));
  EXPECT_EQ(Play("click ShopCloseButton\nexpect-state GamePrepare 2\n"), "");
  EXPECT_EQ(prepares, 1);
  EXPECT_EQ(Shown(), "10000");
  // The prepare screen takes presses again once the shop is gone.
  EXPECT_EQ(Play("click StartButton\nexpect-state GamePlaying 2\n"), "");
}

TEST_F(Screens, TheCoinBarShowsTheBagAndFollowsTheCoinButtons) {
  EXPECT_EQ(CoinText().text, std::to_string(Coins().count));
  engine::Image& icon = *engine::FindObjectOfType<UIGameResource>()->m_icon.get();
  ASSERT_TRUE(icon.ResolvedSprite().has_value());
  EXPECT_EQ(icon.ResolvedSprite()->name, "coin");

#ifdef BR_DEVELOPMENT  // the coin buttons are testers' shortcuts
  ChangeState(EGameState::GamePlaying);
  int reduced = 0;
  EventManager::Instance().AddListener(EEventType::Logic_ReduceItem,
                                       EventHandle([&](IEvent&) { return ++reduced > 0; }));
  struct Case {
    int coins;
    const char* button;
    int after;
    const char* shows;  // "=" : the bar is left as it was
  };
  for (const Case& c : {Case{0, "AddCoinButton", 2000, "2000"}, Case{100, "ReduceCoinButton", 100, "="},
                        Case{600, "ReduceCoinButton", 100, "100"}}) {
    Coins().count = c.coins;
    CoinText().text = "=";
    const int reducedBefore = reduced;
    EXPECT_EQ(Play(std::string("click ") + c.button + "\nframes 1\n"), "") << c.button;
    EXPECT_EQ(Coins().count, c.after) << c.coins << " " << c.button;
    EXPECT_EQ(CoinText().text, c.shows) << c.coins << " " << c.button;
    if (c.shows[0] == '=') {
      EXPECT_EQ(reduced, reducedBefore);
    }
  }
#endif
}

TEST_F(Screens, TheCountingAnimationEndsOnThePlusTarget) {
  UIGameResource& bar = *engine::FindObjectOfType<UIGameResource>();
  engine::Text& text = CoinText();
  bar.IncreaseAnim(text, 0, 10);
  Frames(60);
  const std::string halfWay = text.text;
  EXPECT_EQ(halfWay.substr(0, 1), "+");
  EXPECT_NE(halfWay, "+10");
  Frames(62);
  EXPECT_EQ(text.text, "+10");
}

TEST_F(Screens, MainUiNamesNoLevelAndCountsDown) {
  MainUI& main = *engine::FindObjectOfType<MainUI>();
  EXPECT_EQ(main.text_Level->text, "无");
  EXPECT_FALSE(main.countDownGo->activeSelf());
  main.CountDown(0.5f);
  Frames(1);
  EXPECT_FALSE(main.countDownGo->activeSelf());
  main.CountDown(0.6f);
  EXPECT_TRUE(main.countDownGo->activeSelf());
  Frames(5);
  EXPECT_EQ(main.text_CountDown->text, "1");
  EXPECT_TRUE(RunUntil([&] { return !main.countDownGo->activeSelf(); }, 40));
}

// Next and restart start a scene change; a second tap — at once, or while the change runs — must
// pass no second level and start no second change. A screen that is not shown takes no press.
TEST_F(Screens, LevelButtonsActOncePerSceneChange) {
  Tov::Debugger::SetSwitches(true, true);  // the scene change's plain lines count the changes
  struct Case {
    EGameState state;
    const char* button;
    int levelAfter;  // the record's current level after the taps
  };
  ASSERT_EQ(GameSaver::Instance().Record().levels.currentLevelID, 3010101);
  for (const Case& c :
       {Case{EGameState::GameLose, "RestartButton", 3010101}, Case{EGameState::GameWin, "NextButton", 3010102}}) {
    SCOPED_TRACE(c.button);
    // Each case runs on the screens of the UI scene loaded last.
    UIGameWin* winPanel = engine::FindObjectOfType<UIGameWin>();
    UIGameLose* losePanel = engine::FindObjectOfType<UIGameLose>();
    ASSERT_TRUE(winPanel && losePanel);
    engine::Button* button = c.state == EGameState::GameWin ? winPanel->m_nextBtn.get() : losePanel->m_restartBtn.get();
    ASSERT_NE(button, nullptr);
    // Hidden: nothing happens.
    ChangeState(EGameState::GamePlaying);
    button->onClick.Invoke();
    EXPECT_FALSE(SceneChangeController::Instance().IsChanging());

    const int changesBefore = CountLog("[tam]开始切换场景");
    ChangeState(c.state);
    button->onClick.Invoke();
    button->onClick.Invoke();
    Frames(3);
    ASSERT_TRUE(SceneChangeController::Instance().IsChanging());
    // A real tap while the old screen is still up.
    if (engine::GameObject::Find(c.button)) {
      EXPECT_EQ(Play(std::string("click ") + c.button + "\n"), "");
    }
    EXPECT_EQ(CountLog("[tam]开始切换场景"), changesBefore + 1);
    EXPECT_EQ(GameSaver::Instance().Record().levels.currentLevelID, c.levelAfter);
    // The screen itself refused the extra taps; the level manager never saw them.
    EXPECT_GE(CountLog(std::string(c.button) + ": 正在切换, 忽略点击"), 1);
    EXPECT_EQ(CountLog("[Tovka] 正在切换场景,忽略"), 0);
    // The change ends in the prepare state with the new UI scene's prepare screen shown.
    ASSERT_TRUE(RunUntil([] { return !SceneChangeController::Instance().IsChanging(); }, 1200));
    ASSERT_TRUE(RunUntil([] { return State() == EGameState::GamePrepare; }, 60));
    EXPECT_EQ(CountLog("[tam]开始切换场景"), changesBefore + 1);
    UIGamePrepare* newPrepare = engine::FindObjectOfType<UIGamePrepare>();
    ASSERT_NE(newPrepare, nullptr);
    EXPECT_TRUE(newPrepare->IsShow());
  }
}

// The player's language: the prepare screen's button switches every text at once (the objects keep
// their keys), the panel stays usable, and the choice is what the next run starts in.
TEST_F(Screens, TheLanguageButtonSwitchesTextsAtOnceAndTheNextRunStartsInIt) {
  engine::Strings& strings = engine::Runtime::Get<engine::Strings>();
  ASSERT_TRUE(strings.SetLanguage("en"));
  ChangeState(EGameState::GamePrepare);
  engine::Text& start = *prepare->m_startBtn->transform().Find("Label")->gameObject().GetComponent<engine::Text>();
  engine::Text& language =
      *prepare->m_languageBtn->transform().Find("Label")->gameObject().GetComponent<engine::Text>();
  EXPECT_EQ(strings.Resolve(start.text), "Start");
  EXPECT_EQ(strings.Resolve(language.text), "中文") << "the button names the language it switches to";

  ASSERT_EQ(Play("click LanguageButton\nframes 1\n"), "");
  EXPECT_EQ(strings.language(), "zh-Hans");
  EXPECT_EQ(strings.Resolve(start.text), "开始");
  EXPECT_EQ(strings.Resolve(language.text), "English");
  EXPECT_EQ(start.text, "@ui.start");
  EXPECT_EQ(engine::Preferences::Get(engine::Strings::kPreferenceKey), "zh-Hans");

  engine::Strings nextRun;
  EXPECT_TRUE(nextRun.LoadDirectory(engine::CurrentAssetsDir() + "/strings").empty());
  EXPECT_EQ(nextRun.language(), "zh-Hans");

  ASSERT_EQ(Play("click LanguageButton\nframes 1\nclick StartButton\nexpect-state GamePlaying 2\n"), "");
  EXPECT_EQ(strings.language(), "en") << "round to the first language";

  // A preference naming a language without a table: said once, and the system's language is used.
  ASSERT_TRUE(engine::Preferences::Set(engine::Strings::kPreferenceKey, "tlh"));
  log.clear();
  engine::Strings unknown;
  unknown.LoadDirectory(engine::CurrentAssetsDir() + "/strings");
  EXPECT_EQ(CountLog("language 'tlh' has no string table"), 1);
  EXPECT_EQ(unknown.language(), engine::Strings::PreferredLanguage(unknown.languages()).empty()
                                    ? std::string(engine::Strings::kFallbackLanguage)
                                    : engine::Strings::PreferredLanguage(unknown.languages()));
}

}  // namespace
}  // namespace gameplay_ui_test
