/*
 * Writes a row as one line of text; SetOrEmpty looks only at whether a string is empty, so a
 * malformed value also prints as "set".
 */
#include "game/monetization/AdPlatformData.h"

namespace {

const char* SetOrEmpty(const std::string& value) { return value.empty() ? "empty" : "set"; }

}  // namespace

std::ostream& operator<<(std::ostream& os, const AdPlatformData& data) {
  return os << "AdPlatformData(" << ToString(data.m_platform) << ", appKey " << SetOrEmpty(data.m_appKey) << ", appID "
            << SetOrEmpty(data.m_appID) << ", rewardAdID " << SetOrEmpty(data.m_rewardAdID) << ", interstitialAdID "
            << SetOrEmpty(data.m_interstitialAdID) << ")";
}
