// Our stand-in for the GameAnalytics client: every call is recorded in gameanalytics.jsonl (see
// AnalyticsCallLog.h). Its keys would come from its own configuration, so none pass through here.
#pragma once
#include <memory>
#include <string>

#include "game/monetization/AnalyticsCallLog.h"

class GameAnalyticsClient {
 public:
  enum class ProgressionStatus { Start, Complete, Fail };
  enum class AdAction { Clicked, Show, FailedShow, RewardReceived };
  enum class AdType { RewardedVideo };
  static const char* NameOf(ProgressionStatus s);
  static const char* NameOf(AdAction a);
  static const char* NameOf(AdType t);

  GameAnalyticsClient() : m_log(std::make_unique<AnalyticsCallLog>("gameanalytics")) {}

  void Initialize();
  void SetCustomId(const std::string& customId);
  void AddProgressionEvent(ProgressionStatus status, const std::string& progression);
  void AddAdEvent(AdAction action, AdType type, const std::string& sdkName, const std::string& placement);

 private:
  std::unique_ptr<AnalyticsCallLog> m_log;
};
