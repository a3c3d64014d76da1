// Advertising: the one way the game asks for an ad. One ad at a time: a request while another is in
// progress is dropped (logged, its callback never runs). The SDK's completion only marks the
// request finished and reports it to analytics; the asker hears the result from this component's
// Update in a later frame than the one the ad ended in — never from inside the SDK's call, and
// never in the frame of the press that asked (whichever order the frame's callbacks run in).
// A request without an installed SDK does nothing further (a rewarded one has reported its click)
// and its callback never runs; an SDK that never calls back keeps the façade busy.
// Persistent singleton, main thread only.
#pragma once
#include <memory>
#include <string>

#include "game/monetization/AdvertiseData.h"
#include "game/monetization/IAdvertiseSDK.h"
#include "game/singletons/MonoSingleton.h"

class Advertising : public Tov::MonoSingleton<Advertising> {
 public:
  const char* TypeName() const override { return "Advertising"; }

  // Nothing; start-up calls it so that the façade exists.
  void Init() {}
  // Installs `ad`, replacing any earlier SDK (an empty pointer uninstalls).
  void SetSDK(std::shared_ptr<IAdvertiseSDK> ad);
  // The asker gets true when the video was watched to the end.
  void ShowRewardVideo(const std::string& position, AdvertiseData::ResultCallback onAdFinished);
  // An interstitial's end always counts as a success.
  void ShowInterstitial(const std::string& position, AdvertiseData::FinishCallback onAdFinished);
  // The completion handed to the SDK; ignored while no ad is in progress.
  void OnRewardVideoFinished(bool res);

  // Delivers a request finished in an earlier frame to its asker, then resets the record. An asker that throws is
  // logged and the record is reset all the same, so one faulty asker cannot block every later ad.
  void Update() override;

  const AdvertiseData& Data() const { return m_adData; }
  const IAdvertiseSDK* SDK() const { return m_ad.get(); }

 private:
  std::shared_ptr<IAdvertiseSDK> m_ad;
  AdvertiseData m_adData;
  int m_finishedFrame = 0;  // the frame in which the SDK reported the end
};
