/*
 * Looks up the platform's row once, at construction; a missing row is logged but does not stop
 * construction.
 */
#include "game/monetization/ADPlatformBase.h"

#include "game/logging/Debugger.h"
#include "game/monetization/AdvertisingHepler.h"

ADPlatformBase::ADPlatformBase(ADPlatform platform)
    : m_platfromData(AdvertisingHepler::GetPlatformData(platform)), m_platform(platform) {
  if (!m_platfromData) Tov::Debugger::LogError("[Tovka] 没有填充平台信息：{0}", ToString(platform));
}
