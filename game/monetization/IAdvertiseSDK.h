// IAdvertiseSDK: what the advertising façade needs from an ad network. The network calls the
// callback exactly once when the ad is over, from inside the show call or later.
#pragma once
#include <functional>
#include <ostream>
#include <string>

class IAdvertiseSDK {
 public:
  using RewardCallback = std::function<void(bool)>;  // true: watched to the end
  using InterstitialCallback = std::function<void()>;

  virtual ~IAdvertiseSDK() = default;
  virtual void ShowRewardVideo(RewardCallback callback, const std::string& position) = 0;
  virtual void ShowInterstitial(InterstitialCallback callback, const std::string& position) = 0;
};

// The text form of an SDK object is its class name ("PindleInterface"), as the façade logs it.
std::ostream& operator<<(std::ostream& os, const IAdvertiseSDK& sdk);
