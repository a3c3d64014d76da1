#include "game/monetization/Advertising.h"

#include <exception>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "game/logging/Debugger.h"
#include "game/monetization/AnalyticsSDKManager.h"

BR_REGISTER_COMPONENT(Advertising);

namespace {

constexpr const char* kBusyLine = "[Tovka] 当前已有广告正在播放 Position = {0}";
constexpr const char* kBeginLine = "[Tovka] 开始播放广告 Position = {0}";

}  // namespace

void Advertising::SetSDK(std::shared_ptr<IAdvertiseSDK> ad) {
  m_ad = std::move(ad);
  if (m_ad)
    Tov::Debugger::Log("[Tovka] 设置广告SDK：{0}", *m_ad);
  else
    Tov::Debugger::Log("[Tovka] 设置广告SDK：{0}", "");
}

void Advertising::ShowRewardVideo(const std::string& position, AdvertiseData::ResultCallback onAdFinished) {
  if (m_adData.isPlaying) {
    Tov::Debugger::LogDebug(kBusyLine, m_adData.position);
    return;
  }
  AnalyticsSDKManager::Instance().AdClick(position);
  m_adData.SetType(AdType::RewardVideo);
  m_adData.SetPosition(position);
  m_adData.SetResultCallBack(std::move(onAdFinished));
  // A request that found no SDK leaves its asker behind; the new request overwrites both slots so
  // that asker is never paid by this ad.
  m_adData.SetCallBack({});
  if (!m_ad) return;
  Tov::Debugger::LogDebug(kBeginLine, position);
  AnalyticsSDKManager::Instance().AdBegin(position);
  m_adData.OnPlay();
  // The SDK may outlive this component or call back late: the callback holds the façade weakly.
  engine::Ref<Advertising> self(this);
  std::shared_ptr<IAdvertiseSDK> sdk = m_ad;  // kept alive through the call even if replaced meanwhile
  sdk->ShowRewardVideo(
      [self](bool res) {
        if (Advertising* live = self.get()) live->OnRewardVideoFinished(res);
      },
      position);
}

void Advertising::ShowInterstitial(const std::string& position, AdvertiseData::FinishCallback onAdFinished) {
  if (m_adData.isPlaying) {
    Tov::Debugger::LogDebug(kBusyLine, m_adData.position);
    return;
  }
  m_adData.SetType(AdType::Interstitial);
  m_adData.SetPosition(position);
  m_adData.SetCallBack(std::move(onAdFinished));
  m_adData.SetResultCallBack({});  // the rewarded slot wins on delivery: a stale asker there would take this ad
  if (!m_ad) return;
  Tov::Debugger::LogDebug(kBeginLine, position);
  m_adData.OnPlay();
  engine::Ref<Advertising> self(this);
  std::shared_ptr<IAdvertiseSDK> sdk = m_ad;
  sdk->ShowInterstitial(
      [self] {
        if (Advertising* live = self.get()) live->OnRewardVideoFinished(true);
      },
      position);
}

void Advertising::OnRewardVideoFinished(bool res) {
  if (!m_adData.isPlaying) return;
  m_finishedFrame = engine::Time::frameCount();
  if (res) {
    m_adData.OnSuccess();
    AnalyticsSDKManager::Instance().AdSuccess(m_adData.position);
  } else {
    m_adData.OnFailed();
    AnalyticsSDKManager::Instance().AdFail(m_adData.position);
  }
}

void Advertising::Update() {
  if (!m_adData.isPlaying || !m_adData.isFinished) return;
  if (engine::Time::frameCount() <= m_finishedFrame) return;
  try {
    m_adData.CallOnFinished();
  } catch (const std::exception& e) {
    Tov::Debugger::LogException(e);
  }
  m_adData.Reset();
}
