// The ad network table read from the settings, the network base, and the keys staying out of
// every log line and every file the game writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Settings.h"
#include "game/logging/Debugger.h"
#include "game/monetization/ADPlatformBase.h"
#include "game/monetization/AdvertisingHepler.h"
#include "game/singletons/TestReset.h"
#include "tests/monetization_ads/AdsFixture.h"

namespace monetization_ads_test {
namespace {

class TestNetwork final : public ADPlatformBase {
 public:
  using ADPlatformBase::ADPlatformBase;
  void ShowRewardVideo(RewardCallback callback, const std::string&) override { callback(true); }
  void ShowInterstitial(InterstitialCallback callback, const std::string&) override { callback(); }
  const AdPlatformData* Row() const { return m_platfromData; }
};

// Settings given through the environment for one test, taken back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* key, const char* value) : name_(engine::Settings::EnvironmentName(key)) {
    setenv(name_.c_str(), value, 1);
  }
  ~ScopedEnv() { unsetenv(name_.c_str()); }

 private:
  std::string name_;
};

class AdPlatforms : public AdsFixture {};

TEST_F(AdPlatforms, TheTableHoldsOneAnyThinkRowWithTheShippedPlaceholdersOfTheRightForm) {
  ASSERT_EQ(AdvertisingHepler::SDKDatas().size(), 1u);
  const AdPlatformData* row = AdvertisingHepler::GetPlatformData(ADPlatform::AnyThink);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row, &AdvertisingHepler::SDKDatas().front());
  EXPECT_EQ(row->m_appKey.size(), 32u);
  EXPECT_EQ(row->m_appID.front(), 'a');
  EXPECT_EQ(row->m_rewardAdID.front(), 'b');
  EXPECT_EQ(row->m_interstitialAdID.size(), 14u);
  EXPECT_EQ(CountLog("广告设置格式不对"), 0) << "the shipped placeholders have the forms the network expects";
  for (ADPlatform other : {ADPlatform::None, ADPlatform::EngineAds, ADPlatform::Union})
    EXPECT_EQ(AdvertisingHepler::GetPlatformData(other), nullptr) << ToString(other);
}

TEST_F(AdPlatforms, ANetworkBaseFindsItsRowOrLogsThatItHasNone) {
  TestNetwork anyThink(ADPlatform::AnyThink);
  EXPECT_EQ(anyThink.Row(), AdvertisingHepler::GetPlatformData(ADPlatform::AnyThink));
  EXPECT_EQ(anyThink.Platform(), ADPlatform::AnyThink);
  EXPECT_TRUE(anyThink.CanShowRewardVideo() && anyThink.CanShowInterstitial());
  EXPECT_EQ(CountLog("没有填充平台信息"), 0);

  for (ADPlatform missing : {ADPlatform::None, ADPlatform::Union}) {
    TestNetwork none(missing);
    EXPECT_EQ(none.Row(), nullptr);
    EXPECT_EQ(none.Platform(), missing);
    EXPECT_EQ(CountLog(std::string("[Tovka] 没有填充平台信息：") + std::string(ToString(missing))), 1);
  }
}

// The keys come from the environment here, with values that can be searched for; one of them has a
// wrong form so that the warning about it is written too.
TEST_F(AdPlatforms, KeysFromTheEnvironmentAreUsedButNeverWrittenInTheClear) {
  const std::string key = "c0ffee00c0ffee00c0ffee00c0ffee00";
  const std::string appId = "a1234567890abc";
  const std::string reward = "b1234567890abc";
  const std::string inter = "NOT-A-PLACEMENT-SECRET";
  ScopedEnv e1(AdvertisingHepler::kAppKeySetting, key.c_str());
  ScopedEnv e2(AdvertisingHepler::kAppIdSetting, appId.c_str());
  ScopedEnv e3(AdvertisingHepler::kRewardAdIdSetting, reward.c_str());
  ScopedEnv e4(AdvertisingHepler::kInterstitialAdIdSetting, inter.c_str());
  Tov::TestReset::All();                   // the table reads the settings again
  Tov::Debugger::SetSwitches(true, true);  // plain lines and warnings reach the log and the file too

  const AdPlatformData* row = AdvertisingHepler::GetPlatformData(ADPlatform::AnyThink);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->m_appKey, key);
  EXPECT_EQ(row->m_appID, appId);
  EXPECT_EQ(row->m_rewardAdID, reward);
  EXPECT_EQ(row->m_interstitialAdID, inter);
  EXPECT_EQ(CountLog("[Tovka] 广告设置格式不对：ads.anyThink.interstitialAdID"), 1);
  EXPECT_EQ(CountLog("广告设置格式不对"), 1);

  // Whatever logs a row or a network only shows what is set.
  Tov::Debugger::LogError("row: {0}", *row);
  TestNetwork network(ADPlatform::AnyThink);
  Tov::Debugger::LogError("network: {0}", static_cast<const IAdvertiseSDK&>(network));
  EXPECT_EQ(CountLog("row: AdPlatformData(AnyThink, appKey set, appID set, rewardAdID set, interstitialAdID set)"), 1);

  // A whole game run with an ad watched from the shop.
  ASSERT_TRUE(Boot());
  EXPECT_EQ(Play("expect-state GamePrepare\nclick ShopButton\nexpect-state Shop 2\nclick AdCoinsButton\nframes 3\n"),
            "");
  EXPECT_NE(std::find(steps.begin(), steps.end(), "success:ShopAdCoins"), steps.end());
  runtime.reset();  // quitting saves; every file is closed
  Tov::TestReset::All();

  for (const std::string& secret : {key, appId, reward, inter}) {
    for (const Line& l : log) EXPECT_EQ(l.message.find(secret), std::string::npos) << l.message;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir)) {
      if (!entry.is_regular_file()) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      EXPECT_EQ(content.find(secret), std::string::npos) << entry.path().filename();
    }
  }
}

}  // namespace
}  // namespace monetization_ads_test
