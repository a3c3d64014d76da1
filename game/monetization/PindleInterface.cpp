/*
 * Installs a bridge object as the SDK of Advertising and answers each show request before the call
 * returns. Both show methods log the position first, then stop if there is no callback, so in that
 * case the time scale stays untouched.
 */
#include "game/monetization/PindleInterface.h"

#include <memory>

#include "engine/core/Time.h"
#include "game/logging/Debugger.h"
#include "game/monetization/Advertising.h"

namespace {

// The ad is over as soon as it began; time is set back to normal speed, whatever it was.
void HaltForAnInstant() {
  engine::Time::set_timeScale(0);
  engine::Time::set_timeScale(1);
}

}  // namespace

void PindleInterface::Init() {
  Tov::Debugger::LogDebug("[oruk] PindleInterface.Init()");
  Advertising::Instance().SetSDK(std::make_shared<PindleInterface>());
}

void PindleInterface::PindleEvent(const std::string& sort, const std::string& type, const std::string& position) {
  Tov::Debugger::LogDebug("<color=red>[oruk] PindleEvent {0}:{1}:{2}</color>", sort, type, position);
}

void PindleInterface::ShowRewardVideo(RewardCallback callback, const std::string& position) {
  Tov::Debugger::LogDebug("<color=red>[oruk] PindleInterface.ShowRewardVideo position:{0}</color>", position);
  if (!callback) return;
  // The scale is back at 1 before the callback runs, so a scale the callback sets itself is not
  // overwritten here.
  HaltForAnInstant();
  callback(true);
}

void PindleInterface::ShowInterstitial(InterstitialCallback callback, const std::string& position) {
  Tov::Debugger::LogDebug("<color=red>[oruk] PindleInterface.ShowInterstitial position:{0}</color>", position);
  if (!callback) return;
  HaltForAnInstant();
  callback();
}
