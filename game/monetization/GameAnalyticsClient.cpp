/*
 * Turns each client call into a log record made of the method's name and a JSON array of its
 * arguments in parameter order. Enum values pass through NameOf first, so the log holds words
 * rather than numbers.
 */
#include "game/monetization/GameAnalyticsClient.h"

using nlohmann::ordered_json;

const char* GameAnalyticsClient::NameOf(ProgressionStatus s) {
  switch (s) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    // Stands for Fail; a status added to the enum would be recorded as "Fail" until it gets its
    // own case.
    default:
      return "Fail";
  }
}

const char* GameAnalyticsClient::NameOf(AdAction a) {
  switch (a) {
    case AdAction::Clicked:
      return "Clicked";
    case AdAction::Show:
      return "Show";
    case AdAction::FailedShow:
      return "FailedShow";
    // Stands for RewardReceived, and would also catch an action added later.
    default:
      return "RewardReceived";
  }
}

const char* GameAnalyticsClient::NameOf(AdType) { return "RewardedVideo"; }

void GameAnalyticsClient::Initialize() { m_log->Record("Initialize"); }

void GameAnalyticsClient::SetCustomId(const std::string& customId) {
  m_log->Record("SetCustomId", ordered_json::array({customId}));
}

void GameAnalyticsClient::AddProgressionEvent(ProgressionStatus status, const std::string& progression) {
  m_log->Record("AddProgressionEvent", ordered_json::array({NameOf(status), progression}));
}

void GameAnalyticsClient::AddAdEvent(AdAction action, AdType type, const std::string& sdkName,
                                     const std::string& placement) {
  m_log->Record("AddAdEvent", ordered_json::array({NameOf(action), NameOf(type), sdkName, placement}));
}
