// The shop's ad button played as a player would, and the start-up that installs the bridge.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/events/EventHandle.h"
#include "game/events/EventManager.h"
#include "game/events/GameEvent.h"
#include "game/logging/Debugger.h"
#include "game/monetization/Advertising.h"
#include "game/monetization/PindleInterface.h"
#include "game/save/GameSaver.h"
#include "game/save/ObjItem.h"
#include "game/save/ObjPlayer.h"
#include "game/ui/UIGameShop.h"
#include "tests/monetization_ads/AdsFixture.h"

namespace monetization_ads_test {
namespace {

using Steps = std::vector<std::string>;

class AdCoinsButton : public AdsFixture {
 protected:
  // Ends with the shop open and the ad button ready to click. The listener notes the frame of each
  // added item, which is how the tests learn when the coins were paid.
  void SetUp() override {
    AdsFixture::SetUp();
    ASSERT_TRUE(Boot());
    ASSERT_EQ(Play("expect-state GamePrepare\nclick ShopButton\nexpect-state Shop 2\n"), "");
    EventManager::Instance().AddListener(EEventType::Logic_AddItem, [this](IEvent&) {
      paidFrames.push_back(engine::Time::frameCount());
      return true;
    });
    // Drops whatever was recorded on the way to the shop, so that the tests can compare whole
    // lists.
    steps.clear();
    stepFrames.clear();
  }
  static int Coins() { return GameSaver::Instance().Record().bag.GetItem(2010101)->count; }
  std::vector<int> paidFrames;
};

TEST_F(AdCoinsButton, AClickReportsEveryStepInItsFrameAndPaysTheCoinsOnTheNextFrame) {
  const int before = Coins();
  ASSERT_EQ(Play("click AdCoinsButton\nframes 3\n"), "");
  ASSERT_EQ(steps, (Steps{"click:ShopAdCoins", "begin:ShopAdCoins", "success:ShopAdCoins"}));
  EXPECT_EQ(stepFrames.front(), stepFrames.back()) << "all three inside the request";
  EXPECT_EQ(Coins(), before + UIGameShop::kAdCoins);
  ASSERT_EQ(paidFrames.size(), 1u);
  // The ad ends in the frame of the click, but the façade calls the asker from its next update: a
  // success in frame n is paid in frame n + 1.
  EXPECT_EQ(paidFrames.front(), stepFrames.back() + 1);
  EXPECT_FALSE(Advertising::Instance().Data().isPlaying);
}

TEST_F(AdCoinsButton, ASecondRequestBeforeThePayIsDroppedWithTheBusyLineAndPaysNothing) {
  const int before = Coins();
  // The press's frame ends with the ad finished and unpaid; another request then is refused.
  ASSERT_EQ(Play("click AdCoinsButton\n"), "");
  // Stops as soon as the success step is in, before another frame can deliver the reward; the
  // isFinished check confirms that the result is still waiting.
  ASSERT_TRUE(RunUntil([this] { return steps.size() == 3; }, 5));
  ASSERT_TRUE(Advertising::Instance().Data().isFinished);
  // This callback fails the test if it ever runs, and the three frames below give it the chance
  // to.
  Advertising::Instance().ShowRewardVideo(UIGameShop::kAdCoinsPosition, [](bool) { ADD_FAILURE() << "dropped"; });
  EXPECT_EQ(steps.back(), "busy:ShopAdCoins");
  Frames(3);
  EXPECT_EQ(Coins(), before + UIGameShop::kAdCoins) << "paid once";
  // A refused request reports busy and no click, so the count stays at the one real press.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "click:ShopAdCoins"), 1);

  // Afterwards the button works again.
  ASSERT_EQ(Play("click AdCoinsButton\nframes 3\n"), "");
  EXPECT_EQ(Coins(), before + 2 * UIGameShop::kAdCoins);
}

class StartUp : public AdsFixture {};

TEST_F(StartUp, TheBridgeIsInstalledAfterTheAnalyticsStartBeforeTheFirstFrame) {
  Tov::Debugger::SetSwitches(true, true);  // the SDK line is a plain one
  ASSERT_TRUE(Boot());
  ASSERT_NE(dynamic_cast<const PindleInterface*>(Advertising::Instance().SDK()), nullptr);
  // Gives the index of the first log line containing the text, or -1 if there is none.
  auto at = [this](const std::string& part) {
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i].message.find(part) != std::string::npos) return static_cast<int>(i);
    return -1;
  };
  const int gameStart = at("[Tovka] 游戏开始!!");
  const int bridge = at("[oruk] PindleInterface.Init()");
  const int installed = at("[Tovka] 设置广告SDK：PindleInterface");
  // Needed besides the order checks: a missing first line would give -1, which is less than any
  // real index and would pass the comparison below. A missing later line already fails its own
  // comparison.
  EXPECT_GE(gameStart, 0);
  EXPECT_LT(gameStart, bridge);
  EXPECT_LT(bridge, installed);
  // A second install would show up as a second line.
  EXPECT_EQ(CountLog("设置广告SDK"), 1);
}

}  // namespace
}  // namespace monetization_ads_test
