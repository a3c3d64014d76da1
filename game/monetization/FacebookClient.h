// Our stand-in for Facebook's app-events client: every call is recorded in facebook.jsonl (see
// AnalyticsCallLog.h). Its initialisation ends at once, so the completion callback runs inside Init.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/monetization/AnalyticsCallLog.h"

class FacebookClient {
 public:
  struct InitOptions {
    std::string appId;
    std::optional<std::string> clientToken;
    bool cookie = true;
    bool logging = true;
    bool status = true;
    bool xfbml = false;
    bool frictionlessRequests = true;
    std::optional<std::string> authResponse;
    std::string javascriptSDKLocale = "en_US";
  };

  FacebookClient() : m_log(std::make_unique<AnalyticsCallLog>("facebook")) {}

  bool IsInitialized() const { return m_initialized; }
  // The app id the client runs with once initialised.
  const std::string& AppId() const { return m_appId; }
  void Init(const InitOptions& options, const std::function<void()>& onInitComplete);
  void ActivateApp();

 private:
  std::unique_ptr<AnalyticsCallLog> m_log;
  bool m_initialized = false;
  std::string m_appId;
};
