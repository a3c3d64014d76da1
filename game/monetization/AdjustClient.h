// Our stand-in for the Adjust attribution client: its start is recorded in adjust.jsonl (see
// AnalyticsCallLog.h) with the configuration it was given, the app token masked.
#pragma once
#include <memory>
#include <string>

#include "game/monetization/AnalyticsCallLog.h"

struct AdjustConfig {
  std::string appToken;
  std::string environment = "production";
  bool allowSuppressLogLevel = false;
  std::string logLevel = "Info";
  bool sendInBackground = false;
  bool eventBufferingEnabled = false;
};

class AdjustClient {
 public:
  AdjustClient() : m_log(std::make_unique<AnalyticsCallLog>("adjust")) {}
  void Start(const AdjustConfig& config);

 private:
  std::unique_ptr<AnalyticsCallLog> m_log;
};
