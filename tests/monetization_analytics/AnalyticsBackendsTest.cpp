// The back-ends' own rules: TalkingData's account types, level-ups and order ids, Adjust leaving its
// start to the scene's own component, Facebook's activation when already initialised.
#include <regex>

#include "engine/core/GameObject.h"
#include "engine/core/Settings.h"
#include "game/monetization/AdjustAutoStart.h"
#include "game/monetization/AdjustSDK.h"
#include "game/monetization/FacebookSDK.h"
#include "game/monetization/TalkingDataSDK.h"
#include "tests/monetization_analytics/RecordedCalls.h"
#include "tests/support/game/HeadlessGame.h"

namespace {

using analytics_test::Calls;
using analytics_test::CallsAfter;
using Strings = std::vector<std::string>;

using BackEndsTest = test_support::HeadlessGame;

// The name is compared with its case: "FaceBook" gives QQ, while "facebook" falls back to
// REGISTERED like an empty or unknown name.
TEST_F(BackEndsTest, TalkingDataAccountTypeFollowsTheExactLoginPlatformName) {
  const std::vector<std::pair<std::string, std::string>> cases = {{"Wechat", "WEIXIN"},       {"FaceBook", "QQ"},
                                                                  {"facebook", "REGISTERED"}, {"wechat", "REGISTERED"},
                                                                  {"None", "REGISTERED"},     {"", "REGISTERED"}};
  TalkingDataSDK td;
  td.Initialize();
  for (auto& [platform, type] : cases) {
    // Recorded calls pile up over the whole test, so the count taken before each step marks where
    // its own calls begin.
    size_t before = Calls(dataDir, "talkingdata").size();
    td.SetAccount("player-1", "Ann", "S1", platform);
    EXPECT_EQ(CallsAfter(dataDir, "talkingdata", before),
              (Strings{"SetAccount [\"player-1\"]", "SetAccountType [\"" + type + "\"]", "SetAccountName [\"Ann\"]",
                       "SetAge [0]", "SetLevel [0]", "SetGender [\"UNKNOWN\"]", "SetGameServer [\"S1\"]"}))
        << platform;
  }
  EXPECT_EQ(td.accountID(), "player-1");
}

// The first level-up comes before an account is set and must send nothing. The second goes out as
// a single SetLevel, with no OnEvent beside it.
TEST_F(BackEndsTest, TalkingDataLevelUpNeedsAnAccountAndIsNoCustomEvent) {
  TalkingDataSDK td;
  td.Initialize();
  size_t before = Calls(dataDir, "talkingdata").size();
  td.OnLevelUp(4);
  EXPECT_EQ(CallsAfter(dataDir, "talkingdata", before), Strings{});
  td.SetAccount("p", "", "Tovka", "None");
  before = Calls(dataDir, "talkingdata").size();
  td.OnLevelUp(4);
  EXPECT_EQ(CallsAfter(dataDir, "talkingdata", before), Strings{"SetLevel [4]"});
}

// The two calls treat the id differently. The request ignores "given-id" and builds one from the
// account, a 13-digit number and one or two more digits, such as "acc7-1234567890123-7"; the
// success call passes on the id it was given.
TEST_F(BackEndsTest, TalkingDataPurchaseRequestMakesItsOwnOrderIdSuccessReportsTheGivenOne) {
  TalkingDataSDK td;
  td.Initialize();
  td.SetAccount("acc7", "", "Tovka", "None");
  size_t before = Calls(dataDir, "talkingdata").size();
  td.OnRequestPurchase("given-id", "coins_100", 6.0, "CNY", 100.0, "alipay");
  td.OnPurchaseSuccess("given-id");
  auto calls = CallsAfter(dataDir, "talkingdata", before);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(std::regex_match(
      calls[0], std::regex(R"(OnChargeRequest \["acc7-\d{13}-\d{1,2}","coins_100",6\.0,"CNY",100\.0,"alipay"\])")))
      << calls[0];
  EXPECT_EQ(calls[1], "OnChargeSuccess [\"given-id\"]");
  // The id made for the request stays readable afterwards, which is the way to get at it, since
  // the caller's own id was not used.
  EXPECT_TRUE(std::regex_match(td.GetOrderID(), std::regex(R"(acc7-\d{13}-\d{1,2})")));
}

TEST_F(BackEndsTest, TalkingDataRewardAndShopEventsUseItsOwnNames) {
  TalkingDataSDK td;
  td.Initialize();
  size_t before = Calls(dataDir, "talkingdata").size();
  td.OnRewardAdFinished();
  td.OnIntersitialAdFinished();
  td.GetMainHomeTimeReward(1);
  td.GetWinGameReward(1);
  td.OnUnlockItem("9");
  td.GameItemReceived("key", 2, "win");
  // Events without details are sent with null, so the 1 given to the two reward calls does not
  // appear. The item count goes out as the text "2", not as a number.
  EXPECT_EQ(CallsAfter(dataDir, "talkingdata", before),
            (Strings{"OnEvent [\"adv_show_success\",null]", "OnEvent [\"adi_show_success\",null]",
                     "OnEvent [\"点击主页奖励按钮\",null]", "OnEvent [\"点击胜局奖励按钮\",null]",
                     "OnEvent [\"unlock_item\",{\"itme_id\":\"9\"}]",
                     "OnEvent [\"获得道具（不包括游戏代币）\",{\"道具\":\"key\",\"数量\":\"2\",\"原因\":\"win\"}]"}));
}

TEST_F(BackEndsTest, AdjustLeavesTheStartToASelfStartingSceneComponent) {
  // Self-starting component present: one start, the component's, with the client's defaults.
  auto& go = engine::GameObject::Create("Adjust");
  auto& own = go.AddComponent<AdjustAutoStart>();
  EXPECT_TRUE(own.startManually);
  // Has to be cleared before Awake, which reads it: the component defaults to a manual start and
  // would otherwise leave the client alone.
  own.startManually = false;
  own.Awake();
  {
    AdjustSDK sdk;
    sdk.Initialize();
    // The back-end takes its token from the settings even when it leaves the start to the
    // component.
    EXPECT_EQ(sdk.sdkID(), engine::Settings::GetString("analytics.adjustAppToken"));
  }
  auto calls = Calls(dataDir, "adjust");
  ASSERT_EQ(calls.size(), 1u);
  // The log level tells who started the client: Info comes from the component's defaults, Error
  // from the back-end's own configuration.
  EXPECT_NE(calls[0].find("\"logLevel\":\"Info\""), std::string::npos) << calls[0];
  // Marked to start manually: the back-end starts the client with its own configuration.
  own.startManually = true;
  // The component is still in the scene, so its presence alone does not hold the back-end back;
  // only the flag changed.
  AdjustSDK sdk;
  sdk.Initialize();
  calls = Calls(dataDir, "adjust");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NE(calls[1].find("\"logLevel\":\"Error\""), std::string::npos) << calls[1];
  // The token is in use, yet it must not appear in what is recorded of either start.
  for (auto& c : calls) EXPECT_EQ(c.find(engine::Settings::GetString("analytics.adjustAppToken")), std::string::npos);
}

// The first call initialises and then activates; the second finds the client ready and skips
// straight to the activation. That makes one Init and two ActivateApp calls, and the completion
// line is logged once.
TEST_F(BackEndsTest, FacebookAlreadyInitialisedOnlyActivates) {
  FacebookSDK fb;
  fb.Initialize();
  fb.Initialize();
  EXPECT_EQ(Calls(dataDir, "facebook"),
            (Strings{"Init [\"2973114\",null,true,true,true,false,true,null,\"en_US\",null]", "ActivateApp []",
                     "ActivateApp []"}));
  EXPECT_EQ(CountLog("[FacebookAnalytics] Init Completed!"), 1);
}

}  // namespace
