// The GameAnalytics back-end: progression events for game and level steps, ad events (always of the
// rewarded-video type) for ad steps; custom events, level-ups and upgrades are not its business.
#pragma once
#include "game/monetization/AnalyticsSDKBase.h"
#include "game/monetization/GameAnalyticsClient.h"

class GASDK : public AnalyticsSDKBase {
 public:
  static constexpr const char* kClassName = "GASDK";

  void SetAccount(const std::string& accountID, const std::string& accountName, const std::string& serverName,
                  const std::string& loginPlatform) override;
  void OnGameStart() override;
  void OnLevelStart(const std::string& idx) override;
  void OnLevelCompleted(const std::string& idx, int32_t score) override;
  void OnLevelFailed(const std::string& idx) override;
  void OnAdBegin(const std::string& adScene, const std::string& reason, const std::string& adSDKName) override;
  void OnAdFinished(const std::string& adScene, const std::string& adSDKName) override;
  void OnAdFailed(const std::string& adScene, const std::string& failedReason, const std::string& adSDKName) override;
  void OnAdClicked(const std::string& adScene, const std::string& sdkName) override;
  void OnLevelUp(int32_t) override {}
  void OnUpgrade(const std::string&, const ObjItem&) override {}
  void CustomEvent(const std::string&, const EventArgsArray&) override {}

 protected:
  void Init() override;

 private:
  GameAnalyticsClient m_client;
};
