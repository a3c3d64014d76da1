// AdvertisingHepler: the ad networks' configuration table, filled once on first use from the build
// settings (assets/settings.yaml, each key overridable by the environment):
//   ads.anyThink.appKey            32 lowercase hexadecimal characters
//   ads.anyThink.appID             "a" + 13 lowercase hexadecimal digits
//   ads.anyThink.rewardAdID        "b" + 13 lowercase hexadecimal digits
//   ads.anyThink.interstitialAdID  "b" + 13 lowercase hexadecimal digits
// A value of another form is still used (the network decides what it accepts) but logged as a
// warning that names the setting, never its value.
#pragma once
#include <vector>

#include "game/monetization/ADPlatform.h"
#include "game/monetization/AdPlatformData.h"

class AdvertisingHepler {
 public:
  static constexpr const char* kAppKeySetting = "ads.anyThink.appKey";
  static constexpr const char* kAppIdSetting = "ads.anyThink.appID";
  static constexpr const char* kRewardAdIdSetting = "ads.anyThink.rewardAdID";
  static constexpr const char* kInterstitialAdIdSetting = "ads.anyThink.interstitialAdID";

  // The rows, in order: one AnyThink row.
  static const std::vector<AdPlatformData>& SDKDatas();
  // The first row for `platform`, or nullptr. The row lives as long as the program.
  static const AdPlatformData* GetPlatformData(ADPlatform platform);

  // Test-only: the next use reads the settings again. See game/singletons/TestReset.h.
  static void ResetForTests();

 private:
  static std::vector<AdPlatformData>& Table();
  static inline bool filled = false;
};
