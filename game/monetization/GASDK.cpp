/*
 * Translates game and level reports into progression events and ad reports into ad events, all
 * through one GameAnalyticsClient. Each progression event pairs a status with a name, and each ad
 * event an action with the ad SDK name and the scene. Account names, servers, scores and failure
 * reasons are not passed on.
 */
#include "game/monetization/GASDK.h"

using Status = GameAnalyticsClient::ProgressionStatus;
using Action = GameAnalyticsClient::AdAction;
using AdType = GameAnalyticsClient::AdType;

void GASDK::Init() { m_client.Initialize(); }

void GASDK::SetAccount(const std::string& accountID, const std::string&, const std::string&, const std::string&) {
  m_client.SetCustomId(accountID);
}

void GASDK::OnGameStart() { m_client.AddProgressionEvent(Status::Start, "event_start_game"); }
void GASDK::OnLevelStart(const std::string& idx) {
  // The index is appended without a separator: level 7 gives "event_start_level7".
  m_client.AddProgressionEvent(Status::Start, "event_start_level" + idx);
}
void GASDK::OnLevelCompleted(const std::string& idx, int32_t) {
  m_client.AddProgressionEvent(Status::Complete, "event_finish_level" + idx);
}
void GASDK::OnLevelFailed(const std::string& idx) {
  m_client.AddProgressionEvent(Status::Fail, "event_fail_level" + idx);
}

// Interstitials are counted as rewarded videos too: the dashboards were set up with one ad type.
void GASDK::OnAdBegin(const std::string& adScene, const std::string&, const std::string& adSDKName) {
  // The client takes the SDK name before the scene, the reverse of this method's parameters. Both
  // are strings, so a swap would compile and mix up the two.
  m_client.AddAdEvent(Action::Show, AdType::RewardedVideo, adSDKName, adScene);
}
void GASDK::OnAdFinished(const std::string& adScene, const std::string& adSDKName) {
  m_client.AddAdEvent(Action::RewardReceived, AdType::RewardedVideo, adSDKName, adScene);
}
void GASDK::OnAdFailed(const std::string& adScene, const std::string&, const std::string& adSDKName) {
  m_client.AddAdEvent(Action::FailedShow, AdType::RewardedVideo, adSDKName, adScene);
}
void GASDK::OnAdClicked(const std::string& adScene, const std::string& sdkName) {
  m_client.AddAdEvent(Action::Clicked, AdType::RewardedVideo, sdkName, adScene);
}
