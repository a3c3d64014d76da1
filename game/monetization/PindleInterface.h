// PindleInterface: the bridge to the publisher's ad SDK. No ad network is reachable from this build,
// so the bridge plays every ad at once: it halts game time for an instant and reports the ad as
// watched to the end (an interstitial as over). It knows no keys and keeps nothing.
#pragma once
#include <string>

#include "game/monetization/IAdvertiseSDK.h"

class PindleInterface final : public IAdvertiseSDK {
 public:
  // Makes a bridge and installs it with Advertising::SetSDK.
  static void Init();
  // Logs the three words; reports nothing anywhere.
  static void PindleEvent(const std::string& sort, const std::string& type, const std::string& position);

  // Time scale 0, then 1 (not the scale before the call), then callback(true). No callback: nothing.
  void ShowRewardVideo(RewardCallback callback, const std::string& position) override;
  // Time scale 0, then 1, then callback().
  void ShowInterstitial(InterstitialCallback callback, const std::string& position) override;
};
