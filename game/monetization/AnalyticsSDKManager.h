// The single entry for every analytics report: forwards each report to its back-ends (TalkingData,
// GameAnalytics, Adjust, Facebook, created in that order when the manager is created) in that order.
// Level reports outside the indices 1..50 are logged and reach no back-end. A back-end that throws
// ends the walk for that report and the exception reaches the caller.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/monetization/AnalyticsSDKBase.h"
#include "game/singletons/MonoSingleton.h"

class AnalyticsSDKManager : public Tov::MonoSingleton<AnalyticsSDKManager> {
 public:
  static constexpr int32_t kMaxReportedLevel = 50;

  void Init();
  void SetAccount(const std::string& accountID, const std::string& accountName, const std::string& serverName,
                  const std::string& loginPlatform);
  void GameStart();
  void LevelStart(int32_t idx);
  void LevelComplete(int32_t idx, int32_t score);
  void LevelFail(int32_t idx);
  void AdClick(const std::string& adScene);
  void AdBegin(const std::string& adScene);
  void AdSuccess(const std::string& adScene);
  void AdFail(const std::string& adScene);
  void ShopOpen();
  void CustomEvent(const std::string& eventID, const EventArgsArray& args);

  const std::vector<std::unique_ptr<AnalyticsSDKBase>>& sdks() const { return m_sdks; }

  void Awake() override;

 private:
  template <class SDK>
  void AddSDK();
  // False (with the operation's line) for an index that is not reported.
  static bool InReportedRange(const char* operation, int32_t idx);

  std::vector<std::unique_ptr<AnalyticsSDKBase>> m_sdks;
};
