#include "game/monetization/AnalyticsSettings.h"

#include <algorithm>
#include <functional>

#include "engine/core/Settings.h"
#include "game/logging/Debugger.h"

namespace AnalyticsSettings {

namespace {

// A value of the wrong form is still used (the service will refuse it, as it would a wrong value of
// the right form); the warning names the setting, never the value.
std::string Read(const char* key, bool (*wellFormed)(const std::string&)) {
  std::string v = engine::Settings::GetString(key);
  if (!wellFormed(v))
    Tov::Debugger::LogWarning("[Tovka] analytics: setting {0} is not of the expected form (environment {1})", key,
                              engine::Settings::EnvironmentName(key));
  return v;
}

bool AllOf(const std::string& v, size_t length, const std::function<bool(char)>& ok) {
  return (length == 0 ? !v.empty() : v.size() == length) && std::all_of(v.begin(), v.end(), ok);
}

}  // namespace

std::string TalkingDataAppId() { return Read("analytics.talkingDataAppId", IsTalkingDataAppId); }
std::string AdjustAppToken() { return Read("analytics.adjustAppToken", IsAdjustAppToken); }
std::string FacebookAppId() { return Read("analytics.facebookAppId", IsFacebookAppId); }

bool IsTalkingDataAppId(const std::string& v) {
  return AllOf(v, 32, [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}
bool IsAdjustAppToken(const std::string& v) {
  return AllOf(v, 12, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}
bool IsFacebookAppId(const std::string& v) {
  return AllOf(v, 0, [](char c) { return c >= '0' && c <= '9'; });
}

std::string MaskSecret(const std::string& secret) {
  std::string out;
  for (unsigned char c : secret)
    if ((c & 0xC0) != 0x80) out += '*';  // continuation bytes belong to the character before
  return out;
}

}  // namespace AnalyticsSettings
