/*
 * Starts the Facebook client with the configured app id and activates the app, directly if the
 * client is already initialised, otherwise from the completion callback.
 */
#include "game/monetization/FacebookSDK.h"

#include "game/logging/Debugger.h"
#include "game/monetization/AnalyticsSettings.h"

void FacebookSDK::Init() {
  m_sdkID = AnalyticsSettings::FacebookAppId();
  if (m_client.IsInitialized()) {
    m_client.ActivateApp();
    return;
  }
  FacebookClient::InitOptions options;
  options.appId = m_sdkID;
  m_client.Init(options, [this] { OnInitComplete(); });
}

void FacebookSDK::OnInitComplete() {
  Tov::Debugger::LogDebug("[FacebookAnalytics] Init Completed! AppID = {0} ", m_client.AppId());
  m_client.ActivateApp();
}
