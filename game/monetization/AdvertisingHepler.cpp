/*
 * Builds the ad configuration table on demand: the first SDKDatas call reads four settings through
 * Read, which checks their form, and stores one row. Later calls, including those made by
 * GetPlatformData, use the same static vector until ResetForTests clears it together with the
 * filled flag.
 */
#include "game/monetization/AdvertisingHepler.h"

#include <string>

#include "engine/core/Settings.h"
#include "game/logging/Debugger.h"
#include "game/singletons/TestReset.h"

namespace {

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// `prefix` (if any) followed by hexadecimal digits, `length` characters in all.
bool HasForm(const std::string& value, size_t length, char prefix) {
  if (value.size() != length) return false;
  size_t i = 0;
  // The prefix counts towards `length`: with 14 and 'b', one 'b' and 13 digits must follow each
  // other. With '\0' the test stops before i++, so the loop checks from the first character.
  if (prefix != '\0' && value[i++] != prefix) return false;
  for (; i < value.size(); ++i)
    if (!IsLowerHex(value[i])) return false;
  return true;
}

std::string Read(const char* key, size_t length, char prefix) {
  std::string value = engine::Settings::GetString(key);
  if (!HasForm(value, length, prefix)) Tov::Debugger::LogWarning("[Tovka] 广告设置格式不对：{0}", key);
  return value;
}

}  // namespace

std::vector<AdPlatformData>& AdvertisingHepler::Table() {
  static std::vector<AdPlatformData> rows;
  return rows;
}

const std::vector<AdPlatformData>& AdvertisingHepler::SDKDatas() {
  // A static initialiser runs once, so the reset is registered a single time however often the
  // table is refilled.
  static const bool registered = (Tov::TestReset::Register(&ResetForTests), true);
  (void)registered;
  std::vector<AdPlatformData>& rows = Table();
  if (!filled) {
    filled = true;
    rows.clear();
    AdPlatformData anyThink(ADPlatform::AnyThink);
    anyThink.m_appKey = Read(kAppKeySetting, 32, '\0');
    anyThink.m_appID = Read(kAppIdSetting, 14, 'a');
    anyThink.m_rewardAdID = Read(kRewardAdIdSetting, 14, 'b');
    anyThink.m_interstitialAdID = Read(kInterstitialAdIdSetting, 14, 'b');
    rows.push_back(std::move(anyThink));
  }
  return rows;
}

const AdPlatformData* AdvertisingHepler::GetPlatformData(ADPlatform platform) {
  for (const AdPlatformData& row : SDKDatas())
    if (row.m_platform == platform) return &row;
  return nullptr;
}

// Destroys the rows, so a reference or pointer to a row taken earlier must not be used afterwards.
void AdvertisingHepler::ResetForTests() {
  filled = false;
  Table().clear();
}
