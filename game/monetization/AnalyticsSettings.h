// The analytics services' ids and tokens, read from the build settings (analytics.* in
// assets/settings.yaml, each overridable by the environment, see engine/core/Settings.h). The
// TalkingData app id and the Adjust token are secrets: nothing writes them in the clear, only
// MaskSecret's form (one asterisk per character) so that a wrong length still shows.
#pragma once
#include <string>

namespace AnalyticsSettings {

// 32 uppercase hexadecimal characters.
std::string TalkingDataAppId();
// 12 lowercase letters and digits.
std::string AdjustAppToken();
// Decimal digits; public, it is part of the app's store listing.
std::string FacebookAppId();

bool IsTalkingDataAppId(const std::string& v);
bool IsAdjustAppToken(const std::string& v);
bool IsFacebookAppId(const std::string& v);

// Every character (UTF-8 code point) replaced by '*'.
std::string MaskSecret(const std::string& secret);

}  // namespace AnalyticsSettings
