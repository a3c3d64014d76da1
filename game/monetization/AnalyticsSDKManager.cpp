/*
 * Builds the set of analytics back-ends once and then turns each game report into one call per
 * back-end. Awake fills m_sdks through AddSDK, and the report methods loop over that list, so a
 * report made before Awake finds it empty and reaches nobody. Level reports also pass
 * InReportedRange and carry the index on as decimal text.
 */
#include "game/monetization/AnalyticsSDKManager.h"

#include "engine/core/ComponentRegistry.h"
#include "game/logging/Debugger.h"
#include "game/monetization/AdjustSDK.h"
#include "game/monetization/AnalyticsSettings.h"
#include "game/monetization/FacebookSDK.h"
#include "game/monetization/GASDK.h"
#include "game/monetization/TalkingDataSDK.h"

BR_REGISTER_COMPONENT(AnalyticsSDKManager);

void AnalyticsSDKManager::Awake() {
  MonoSingleton::Awake();
  // Awake can run again on the same object; without this test the back-ends would be appended a
  // second time and each report would go out twice.
  if (!m_sdks.empty()) return;
  AddSDK<TalkingDataSDK>();
  AddSDK<GASDK>();
  AddSDK<AdjustSDK>();
  AddSDK<FacebookSDK>();
}

// The template body can stay in this source file because its one user, Awake, is here too; a call
// from another source file would not link.
template <class SDK>
void AnalyticsSDKManager::AddSDK() {
  auto sdk = std::make_unique<SDK>();
  // Initialize comes before the id is read, since a back-end such as FacebookSDK fills its id
  // while initialising. The SDK joins the list last: if Initialize throws, the list does not hold
  // it and the unique_ptr frees it.
  sdk->Initialize();
  // Ids and tokens are secrets: only their length goes to the log.
  Tov::Debugger::LogDebug("[Tovka] 添加数据分析SDK：{0}, SDK ID：{1}", SDK::kClassName,
                          AnalyticsSettings::MaskSecret(sdk->sdkID()));
  m_sdks.push_back(std::move(sdk));
}

void AnalyticsSDKManager::Init() { Tov::Debugger::LogDebug("[Tovka] AnalyticsSDKManager初始化"); }

void AnalyticsSDKManager::SetAccount(const std::string& accountID, const std::string& accountName,
                                     const std::string& serverName, const std::string& loginPlatform) {
  for (auto& sdk : m_sdks) sdk->SetAccount(accountID, accountName, serverName, loginPlatform);
}

void AnalyticsSDKManager::GameStart() {
  Tov::Debugger::LogDebug("[Tovka] 游戏开始!!");
  for (auto& sdk : m_sdks) sdk->OnGameStart();
}

// Tells the two refusals apart in the log: zero or a negative index means the level is not known,
// a large one is outside the statistics. Both ends of 1..50 pass, so 50 is reported and 51 is not.
bool AnalyticsSDKManager::InReportedRange(const char* operation, int32_t idx) {
  if (idx <= 0) {
    Tov::Debugger::LogDebug("[Tovka] {0} 没有通过StartGame进入游戏，不知道关卡索引", operation);
    return false;
  }
  if (idx > kMaxReportedLevel) {
    Tov::Debugger::LogDebug("[Tovka] {0} 关卡数据过多，超出统计范围", operation);
    return false;
  }
  return true;
}

void AnalyticsSDKManager::LevelStart(int32_t idx) {
  // Logged ahead of the range check, so a refused index still shows up in the log.
  Tov::Debugger::LogDebug("[Tovka] 进入关卡!! level idx = {0}", idx);
  if (!InReportedRange("LevelStart", idx)) return;
  const std::string text = std::to_string(idx);
  for (auto& sdk : m_sdks) sdk->OnLevelStart(text);
}

void AnalyticsSDKManager::LevelComplete(int32_t idx, int32_t score) {
  Tov::Debugger::LogDebug("[Tovka] 关卡胜利!! level idx = {0} score = {1}", idx, score);
  // Only the index is checked; the score goes on as given, negative or zero included.
  if (!InReportedRange("LevelComplete", idx)) return;
  const std::string text = std::to_string(idx);
  for (auto& sdk : m_sdks) sdk->OnLevelCompleted(text, score);
}

void AnalyticsSDKManager::LevelFail(int32_t idx) {
  Tov::Debugger::LogDebug("[Tovka] 关卡失败!! level idx = {0}", idx);
  if (!InReportedRange("LevelFail", idx)) return;
  const std::string text = std::to_string(idx);
  for (auto& sdk : m_sdks) sdk->OnLevelFailed(text);
}

void AnalyticsSDKManager::AdClick(const std::string& adScene) {
  Tov::Debugger::LogDebug("[Tovka] 点击广告详情页 adScene = {0}", adScene);
  for (auto& sdk : m_sdks) sdk->OnAdClicked(adScene, "");
}

void AnalyticsSDKManager::AdBegin(const std::string& adScene) {
  Tov::Debugger::LogDebug("[Tovka] 开始播放广告 adScene = {0}", adScene);
  for (auto& sdk : m_sdks) sdk->OnAdBegin(adScene, "", "");
}

void AnalyticsSDKManager::AdSuccess(const std::string& adScene) {
  Tov::Debugger::LogDebug("[Tovka] 广告播放结束 adScene = {0}", adScene);
  for (auto& sdk : m_sdks) sdk->OnAdFinished(adScene, "");
}

void AnalyticsSDKManager::AdFail(const std::string& adScene) {
  Tov::Debugger::LogDebug("[Tovka] 广告播放失败 adScene = {0}", adScene);
  for (auto& sdk : m_sdks) sdk->OnAdFailed(adScene, "", "");
}

void AnalyticsSDKManager::ShopOpen() {
  Tov::Debugger::LogDebug("[Tovka] 打开商城界面");
  for (auto& sdk : m_sdks) sdk->OnShopOpened();
}

void AnalyticsSDKManager::CustomEvent(const std::string& eventID, const EventArgsArray& args) {
  // An event without a name is dropped before the log line, so it leaves no trace at all.
  if (eventID.empty()) return;
  std::string text;
  // This text serves the log line only; the back-ends get args itself, with the value types kept.
  // args may be absent, hence the test before it is dereferenced.
  if (args)
    for (const CustomEventArgs& a : *args)
      text += "参数名:" + a.m_evtKey + "  参数：" + CustomEventArgs::ValueText(a.m_evtValue) + "    ";
  Tov::Debugger::LogDebug("[Tovka] 自定义事件 事件名称 = {0}, 事件参数 = {1}", eventID, text);
  for (auto& sdk : m_sdks) sdk->CustomEvent(eventID, args);
}
