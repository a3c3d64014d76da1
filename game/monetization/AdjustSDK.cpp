/*
 * Starts its client with fixed settings unless the scene holds an AdjustAutoStart that starts
 * itself.
 */
#include "game/monetization/AdjustSDK.h"

#include "engine/core/Find.h"
#include "game/monetization/AdjustAutoStart.h"
#include "game/monetization/AnalyticsSettings.h"

void AdjustSDK::Init() {
  // Set before the early return, so sdkID() is filled even when the scene component does the
  // starting.
  m_sdkID = AnalyticsSettings::AdjustAppToken();
  if (auto* own = engine::FindObjectOfType<AdjustAutoStart>(); own && !own->startManually) return;
  AdjustConfig config;
  config.appToken = m_sdkID;
  config.environment = "production";
  config.allowSuppressLogLevel = true;
  config.logLevel = "Error";
  config.sendInBackground = true;
  config.eventBufferingEnabled = true;
  m_client.Start(config);
}
