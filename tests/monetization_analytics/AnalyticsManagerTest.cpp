// The manager's fan-out to the four services as their recorded calls show it: the level window,
// the creation line, custom events, and what each service receives for each report.
#include <functional>

#include "engine/core/Settings.h"
#include "game/events/EventManager.h"
#include "game/logging/Debugger.h"
#include "game/monetization/AnalyticsSDKManager.h"
#include "game/top/GameController.h"
#include "tests/monetization_analytics/RecordedCalls.h"
#include "tests/support/game/HeadlessGame.h"

namespace {

using analytics_test::Calls;
using analytics_test::CallsAfter;
using Strings = std::vector<std::string>;

// Drives AnalyticsSDKManager, directly or through GameController, and compares the calls that each
// service's record gained. The fixture keeps one baseline count per service in base: Manager fills
// it after the back-ends have started, Since returns what came later, and Mark moves it forward.
// Manager must therefore run before Since or Mark. The order of the names here fixes the indices
// used throughout: 0 is TalkingData, 1 GameAnalytics, 2 Adjust and 3 Facebook.
const Strings kServices = {"talkingdata", "gameanalytics", "adjust", "facebook"};

class AnalyticsManagerTest : public test_support::HeadlessGame {
 protected:
  // Brings the manager up and remembers how many calls each service had after its creation.
  AnalyticsSDKManager& Manager() {
    auto& m = AnalyticsSDKManager::Instance();
    // Filled only once, so a second Manager() call in a test does not move the baseline. The
    // start-up calls lie before it and do not show up in Since.
    if (base.empty())
      for (auto& s : kServices) base.push_back(Calls(dataDir, s).size());
    return m;
  }
  // Each service's calls since the last Mark.
  std::vector<Strings> Since() {
    std::vector<Strings> out;
    // Reading does not advance base, so a repeated call returns the same calls again plus any
    // newer ones.
    for (size_t i = 0; i < kServices.size(); ++i) out.push_back(CallsAfter(dataDir, kServices[i], base[i]));
    return out;
  }
  void Mark() {
    // Overwrites entries in place, so base must already hold its four counts.
    for (size_t i = 0; i < kServices.size(); ++i) base[i] = Calls(dataDir, kServices[i]).size();
  }
  std::vector<size_t> base;
};

// The back-end object keeps the real id, while the creation lines show one asteriskper character:
// 32 for TalkingData, 12 for Adjust and 7 for Facebook.
TEST_F(AnalyticsManagerTest, BackEndsAreCreatedInOrderAndLoggedWithTheirIdsMasked) {
  auto& m = Manager();
  ASSERT_EQ(m.sdks().size(), 4u);
  EXPECT_EQ(m.sdks()[0]->sdkID(), engine::Settings::GetString("analytics.talkingDataAppId"));
  const Strings lines = {"[Tovka] 添加数据分析SDK：TalkingDataSDK, SDK ID：" + std::string(32, '*'),
                         "[Tovka] 添加数据分析SDK：GASDK, SDK ID：",
                         "[Tovka] 添加数据分析SDK：AdjustSDK, SDK ID：" + std::string(12, '*'),
                         "[Tovka] 添加数据分析SDK：FacebookSDK, SDK ID：*******"};
  Strings seen;
  // The text before "[Tovka]" is cut off. The lines stay in log order, so comparing the whole list
  // checks creation order and catches a duplicate.
  for (auto& l : log)
    if (l.message.find("添加数据分析SDK") != std::string::npos)
      seen.push_back(l.message.substr(l.message.find("[Tovka]")));
  EXPECT_EQ(seen, lines);
  // Each client was started once, before any report.
  EXPECT_EQ(Calls(dataDir, "talkingdata"), Strings{"OnStart [\"" + std::string(32, '*') + "\",\"Android\"]"});
  EXPECT_EQ(Calls(dataDir, "gameanalytics"), Strings{"Initialize []"});
  EXPECT_EQ(
      Calls(dataDir, "adjust"),
      Strings{"Start [{\"appToken\":\"************\",\"environment\":\"production\",\"allowSuppressLogLevel\":true,"
              "\"logLevel\":\"Error\",\"sendInBackground\":true,\"eventBufferingEnabled\":true}]"});
  // The extra parentheses keep the macro from splitting its arguments at the comma between the two
  // strings. This record holds the Facebook id unmasked.
  EXPECT_EQ(Calls(dataDir, "facebook"),
            (Strings{"Init [\"2973114\",null,true,true,true,false,true,null,\"en_US\",null]", "ActivateApp []"}));
  EXPECT_EQ(CountLog("[FacebookAnalytics] Init Completed! AppID = 2973114 "), 1);
}

// Both edges of the window are tried from each side: 0 and 1, 50 and 51. An index below the window
// and one above it are refused with different messages.
TEST_F(AnalyticsManagerTest, OnlyLevelIndices1To50AreReported) {
  auto& m = Manager();
  struct Case {
    int32_t idx;
    bool reported;
    const char* why;  // the operation's refusal line after its name
  };
  const std::vector<Case> cases = {{-1, false, " 没有通过StartGame进入游戏，不知道关卡索引"},
                                   {0, false, " 没有通过StartGame进入游戏，不知道关卡索引"},
                                   {1, true, nullptr},
                                   {50, true, nullptr},
                                   {51, false, " 关卡数据过多，超出统计范围"},
                                   {1000, false, " 关卡数据过多，超出统计范围"}};
  // The name is used to build the expected refusal line, so it must match the spelling that the
  // manager logs.
  const std::vector<std::pair<std::string, std::function<void(int32_t)>>> ops = {
      {"LevelStart", [&](int32_t i) { m.LevelStart(i); }},
      {"LevelComplete", [&](int32_t i) { m.LevelComplete(i, 0); }},
      {"LevelFail", [&](int32_t i) { m.LevelFail(i); }}};
  for (auto& [name, op] : ops) {
    for (auto& c : cases) {
      Mark();
      // Indices -1 and 0 share one message and the log keeps growing, so only the increase counts:
      // for 0 the count goes from 1 to 2.
      const int refusals = c.why ? CountLog("[Tovka] " + name + c.why) : 0;
      op(c.idx);
      auto since = Since();
      // TalkingData and GameAnalytics hear a level report; Adjust and Facebook never do.
      EXPECT_EQ(since[0].size(), c.reported ? 1u : 0u) << name << " " << c.idx;
      EXPECT_EQ(since[1].size(), c.reported ? 1u : 0u) << name << " " << c.idx;
      EXPECT_TRUE(since[2].empty() && since[3].empty());
      if (c.why) {
        EXPECT_EQ(CountLog("[Tovka] " + name + c.why), refusals + 1) << name << " " << c.idx;
      }
    }
  }
  // The entry line appears although 51 was refused, and once although all three operations ran
  // with 51, so just one of them writes it.
  EXPECT_EQ(CountLog("[Tovka] 进入关卡!! level idx = 51"), 1);
}

// Each case runs one report and compares the complete list of new calls, so an extra call fails as
// surely as a missing one.
TEST_F(AnalyticsManagerTest, EachReportReachesEachServiceAsItsOwnCall) {
  auto& m = Manager();
  struct Case {
    std::function<void()> report;
    Strings talkingData;
    Strings gameAnalytics;
  };
  // An empty list means that the service hears nothing: GameAnalytics gets neither the shop nor
  // custom events, and a second Init adds no calls. The level travels to TalkingData as text ("3")
  // but the score as a number (0), while GameAnalytics gets the level inside the event name.
  const std::vector<Case> cases = {
      {[&] { m.GameStart(); },
       {"OnEvent [\"GameStart\",null]"},
       {"AddProgressionEvent [\"Start\",\"event_start_game\"]"}},
      {[&] { m.LevelStart(7); },
       {"OnEvent [\"关卡开始\",{\"关卡\":\"7\"}]"},
       {"AddProgressionEvent [\"Start\",\"event_start_level7\"]"}},
      {[&] { m.LevelComplete(3, 0); },
       {"OnEvent [\"关卡完成\",{\"关卡\":\"3\",\"分数\":0}]"},
       {"AddProgressionEvent [\"Complete\",\"event_finish_level3\"]"}},
      {[&] { m.LevelFail(2); },
       {"OnEvent [\"关卡失败\",{\"关卡\":\"2\"}]"},
       {"AddProgressionEvent [\"Fail\",\"event_fail_level2\"]"}},
      {[&] { m.AdClick("shop"); },
       {"OnEvent [\"ad_click\",{\"ad_scene\":\"shop\",\"ad_sdk\":\"\"}]"},
       {"AddAdEvent [\"Clicked\",\"RewardedVideo\",\"\",\"shop\"]"}},
      {[&] { m.AdBegin("shop"); },
       {"OnEvent [\"ad_begin\",{\"ad_scene\":\"shop\",\"ad_reason\":\"\",\"ad_sdk\":\"\"}]"},
       {"AddAdEvent [\"Show\",\"RewardedVideo\",\"\",\"shop\"]"}},
      {[&] { m.AdSuccess("next_level"); },
       {"OnEvent [\"ad_finished\",{\"ad_scene\":\"next_level\",\"ad_sdk\":\"\"}]"},
       {"AddAdEvent [\"RewardReceived\",\"RewardedVideo\",\"\",\"next_level\"]"}},
      {[&] { m.AdFail(""); },
       {"OnEvent [\"ad_failed\",{\"ad_scene\":\"\",\"failed_reason\":\"\",\"ad_sdk\":\"\"}]"},
       {"AddAdEvent [\"FailedShow\",\"RewardedVideo\",\"\",\"\"]"}},
      {[&] { m.ShopOpen(); }, {"OnEvent [\"打开商城\",null]"}, {}},
      {[&] { m.CustomEvent("custom", nullptr); }, {"OnEvent [\"custom\",null]"}, {}},
      {[&] {
         // The entry with the empty key is dropped and k stays a number, which leaves {"k":5}.
         m.CustomEvent("custom", std::make_shared<const std::vector<CustomEventArgs>>(
                                     std::vector<CustomEventArgs>{{"", "x"}, {"k", 5}}));
       },
       {"OnEvent [\"custom\",{\"k\":5}]"},
       {}},
      {[&] { m.CustomEvent("", nullptr); }, {}, {}},
      {[&] { m.Init(); }, {}, {}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // Moving the baseline before each report keeps the calls of earlier cases out of the
    // comparison.
    Mark();
    cases[i].report();
    auto since = Since();
    EXPECT_EQ(since[0], cases[i].talkingData) << "case " << i;
    EXPECT_EQ(since[1], cases[i].gameAnalytics) << "case " << i;
    EXPECT_EQ(since[2], Strings{}) << "case " << i;
    EXPECT_EQ(since[3], Strings{}) << "case " << i;
  }
}

// Each parameter is followed by four spaces, the last one included. The value of b is absent, so
// its text is blank but its name is still listed.
TEST_F(AnalyticsManagerTest, CustomEventLogsEachParameterInItsPattern) {
  auto& m = Manager();
  m.CustomEvent("evt", std::make_shared<const std::vector<CustomEventArgs>>(
                           std::vector<CustomEventArgs>{{"a", "1"}, {"b", CustomEventArgs::Value{}}}));
  EXPECT_EQ(CountLog("[Tovka] 自定义事件 事件名称 = evt, 事件参数 = 参数名:a  参数：1    参数名:b  参数：    "), 1);
  m.CustomEvent("bare", nullptr);
  EXPECT_EQ(CountLog("[Tovka] 自定义事件 事件名称 = bare, 事件参数 = "), 1);
  // Both events above already match this text, so the check is that an event with an empty name
  // adds no further line.
  const int before = CountLog("自定义事件");
  m.CustomEvent("", nullptr);
  EXPECT_EQ(CountLog("自定义事件"), before);
}

// TalkingData receives the device id in place of the empty account id, split over seven calls in a
// fixed order, while GameAnalytics receives the empty id as it is.
TEST_F(AnalyticsManagerTest, AccountGoesToTalkingDataWithDeviceIdAndToGameAnalyticsUnchanged) {
  Tov::Debugger::SetSwitches(true, true);  // the account line is a plain line
  auto& m = Manager();
  m.SetAccount("", "", "Tovka", "None");
  auto since = Since();
  ASSERT_EQ(since[0].size(), 7u);
  // The id is not known beforehand, so it is taken from the first call: everything after the first
  // space is a JSON array, and its first element is the id.
  const std::string device = nlohmann::json::parse(since[0][0].substr(since[0][0].find(' ')))[0];
  EXPECT_EQ(device.size(), 32u);
  EXPECT_EQ(since[0],
            (Strings{"SetAccount [\"" + device + "\"]", "SetAccountType [\"REGISTERED\"]", "SetAccountName [\"\"]",
                     "SetAge [0]", "SetLevel [0]", "SetGender [\"UNKNOWN\"]", "SetGameServer [\"Tovka\"]"}));
  EXPECT_EQ(since[1], Strings{"SetCustomId [\"\"]"});
  EXPECT_EQ(CountLog("[TalkingData] 统计玩家帐户!! ID=" + device +
                     " Type=REGISTERED Name= Age=0 Level=0 Gender=UNKNOWN> ServerName=Tovka"),
            1);
  // The device id stays the device's: the next account set-up finds the same one.
  Mark();
  m.SetAccount("", "", "Tovka", "None");
  // Mark has hidden the first account set-up, so index 0 is the first call of the second one.
  EXPECT_EQ(Since()[0][0], "SetAccount [\"" + device + "\"]");
}

TEST_F(AnalyticsManagerTest, ControllerReportsAfterTheStateAndBeforeTheEvent) {
  Manager();
  // Whatever listens to a state's event finds the report already made.
  std::vector<size_t> recordedAtEvent;
  for (auto key : {EEventType::Game_Prepare, EEventType::Game_Playing, EEventType::System_Shop})
    EventManager::Instance().AddListener(key, [&](IEvent&) {
      // Takes the length of TalkingData's record at the moment the event fires, which shows
      // whether the report came earlier or later.
      recordedAtEvent.push_back(Calls(dataDir, "talkingdata").size());
      return true;
    });
  auto& gc = GameController::Instance();
  // Taken before the state changes; base[0] then stays put and serves as the reference for the
  // counts below.
  Mark();
  gc.ChangeState(EGameState::GamePrepare);
  gc.ChangeState(EGameState::Shop);
  // No level is current: the level start is refused as index 0.
  gc.ChangeState(EGameState::GamePlaying);
  EXPECT_EQ(Since()[0], Strings{"OnEvent [\"打开商城\",null]"});
  EXPECT_EQ(Since()[1], Strings{});
  // Prepare reports nothing, so its listener sees the base count. Shop has already added its call,
  // giving base + 1; a report made after the event would give base here. The refused level start
  // leaves the count at base + 1.
  EXPECT_EQ(recordedAtEvent, (std::vector<size_t>{base[0], base[0] + 1, base[0] + 1}));
  EXPECT_EQ(CountLog("[Tovka] LevelStart 没有通过StartGame进入游戏，不知道关卡索引"), 1);
}

}  // namespace
