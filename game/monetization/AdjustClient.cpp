/*
 * Turns a start request into one "Start" record whose args array holds a single object with the
 * six settings; ordered_json writes the keys in the order they are assigned.
 */
#include "game/monetization/AdjustClient.h"

#include "game/monetization/AnalyticsSettings.h"

void AdjustClient::Start(const AdjustConfig& c) {
  nlohmann::ordered_json config;
  config["appToken"] = AnalyticsSettings::MaskSecret(c.appToken);
  config["environment"] = c.environment;
  config["allowSuppressLogLevel"] = c.allowSuppressLogLevel;
  config["logLevel"] = c.logLevel;
  config["sendInBackground"] = c.sendInBackground;
  config["eventBufferingEnabled"] = c.eventBufferingEnabled;
  m_log->Record("Start", nlohmann::ordered_json::array({config}));
}
