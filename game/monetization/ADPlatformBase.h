// ADPlatformBase: the base of a real ad-network adapter, which finds its configuration row in
// AdvertisingHepler. No adapter derives from it yet; the game runs with the PindleInterface bridge.
#pragma once
#include "game/monetization/ADPlatform.h"
#include "game/monetization/AdPlatformData.h"
#include "game/monetization/IAdvertiseSDK.h"

class ADPlatformBase : public IAdvertiseSDK {
 public:
  // Without a row for `platform` the error is logged and the adapter keeps no row.
  explicit ADPlatformBase(ADPlatform platform);

  void ShowRewardVideo(RewardCallback callback, const std::string& position) override = 0;
  void ShowInterstitial(InterstitialCallback callback, const std::string& position) override = 0;
  virtual bool CanShowRewardVideo() { return true; }
  virtual bool CanShowInterstitial() { return true; }

  // The network the adapter was made for (also when it found no row).
  ADPlatform Platform() const { return m_platform; }

 protected:
  // The table's row (not owned), or nullptr.
  const AdPlatformData* m_platfromData = nullptr;

 private:
  ADPlatform m_platform;
};
