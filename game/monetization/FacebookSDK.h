// The Facebook back-end: initialises its client and reports the app activation; reports fall to the
// base and end in a CustomEvent that sends nothing.
#pragma once
#include "game/monetization/AnalyticsSDKBase.h"
#include "game/monetization/FacebookClient.h"

class FacebookSDK : public AnalyticsSDKBase {
 public:
  static constexpr const char* kClassName = "FacebookSDK";
  void CustomEvent(const std::string&, const EventArgsArray&) override {}

 protected:
  void Init() override;

 private:
  void OnInitComplete();

  FacebookClient m_client;
};
