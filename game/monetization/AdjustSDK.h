// The Adjust back-end: only starts its client (unless the scene's own Adjust component does);
// every report falls to the base and ends in a CustomEvent that sends nothing.
#pragma once
#include "game/monetization/AdjustClient.h"
#include "game/monetization/AnalyticsSDKBase.h"

class AdjustSDK : public AnalyticsSDKBase {
 public:
  static constexpr const char* kClassName = "AdjustSDK";
  void CustomEvent(const std::string&, const EventArgsArray&) override {}

 protected:
  void Init() override;

 private:
  AdjustClient m_client;
};
