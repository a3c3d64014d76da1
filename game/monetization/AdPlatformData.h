// AdPlatformData: one ad network's configuration row. The app key and ids are settings, not
// something to show: the row's text form names the network and which fields are set, never their
// values, so logging a row cannot leak a key.
#pragma once
#include <ostream>
#include <string>

#include "game/monetization/ADPlatform.h"

class AdPlatformData {
 public:
  explicit AdPlatformData(ADPlatform platform) : m_platform(platform) {}

  ADPlatform m_platform;
  std::string m_appKey;
  std::string m_appID;
  std::string m_rewardAdID;
  std::string m_interstitialAdID;
};

// "AdPlatformData(AnyThink, appKey set, appID set, rewardAdID empty, interstitialAdID set)".
std::ostream& operator<<(std::ostream& os, const AdPlatformData& data);
