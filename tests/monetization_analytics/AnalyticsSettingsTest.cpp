// The services' ids: their forms, the warning for a value of another form (naming the setting, never
// the value), and the mask that shows only the length.
#include "engine/core/Settings.h"
#include "game/logging/Debugger.h"
#include "game/monetization/AnalyticsSettings.h"
#include "tests/support/game/HeadlessGame.h"

namespace {

// Checks the id forms, the mask and the warning for an ill-formed setting. The form checks and the
// mask work on plain strings, while the warning test changes a setting, reads it through
// AnalyticsSettings and searches the captured log. That test must put the old value back, since
// other tests read the same setting.
TEST(AnalyticsSettings, FormsOfTheThreeIds) {
  using namespace AnalyticsSettings;
  EXPECT_TRUE(IsTalkingDataAppId("0123456789ABCDEF0123456789ABCDEF"));
  EXPECT_FALSE(IsTalkingDataAppId("0123456789abcdef0123456789abcdef"));  // lowercase
  EXPECT_FALSE(IsTalkingDataAppId("0123456789ABCDEF0123456789ABCDE"));   // 31
  EXPECT_TRUE(IsAdjustAppToken("abcdefghij12"));
  EXPECT_FALSE(IsAdjustAppToken("ABCDEFGHIJ12"));
  EXPECT_FALSE(IsAdjustAppToken("abcdefghij123"));
  EXPECT_TRUE(IsFacebookAppId("2973114"));
  EXPECT_FALSE(IsFacebookAppId(""));
  EXPECT_FALSE(IsFacebookAppId("29x"));
}

TEST(AnalyticsSettings, MaskShowsOneAsteriskPerCharacter) {
  EXPECT_EQ(AnalyticsSettings::MaskSecret(""), "");
  EXPECT_EQ(AnalyticsSettings::MaskSecret("abcdefghij12"), std::string(12, '*'));
  // Characters are counted, not bytes: in UTF-8 the text takes 3 + 3 + 1 = 7 bytes but gives three
  // asterisks.
  EXPECT_EQ(AnalyticsSettings::MaskSecret("密钥a"), "***");
}

using AnalyticsSettingsWarning = test_support::HeadlessGame;

TEST_F(AnalyticsSettingsWarning, AValueOfAnotherFormIsUsedAndWarnedAboutWithoutShowingIt) {
  Tov::Debugger::SetSwitches(true, true);
  const std::string previous = engine::Settings::GetString("analytics.adjustAppToken");
  engine::Settings::Set("analytics.adjustAppToken", "Wrong-Token-Of-Form");
  // Reading the setting is what triggers the warning; the value is still returned unchanged. A
  // plain EXPECT lets the test go on to the restore below even when it fails.
  EXPECT_EQ(AnalyticsSettings::AdjustAppToken(), "Wrong-Token-Of-Form");
  engine::Settings::Set("analytics.adjustAppToken", previous);
  EXPECT_EQ(CountLog("analytics.adjustAppToken is not of the expected form (environment "
                     "BLOCKRESCUE_ANALYTICS_ADJUSTAPPTOKEN)"),
            1);
  EXPECT_EQ(CountLog("Wrong-Token-Of-Form"), 0);
}

}  // namespace
