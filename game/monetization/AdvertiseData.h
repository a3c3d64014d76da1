// AdvertiseData: the ad request in progress, held by value inside the façade. The callback slots
// are multicast (subscribers may be added with += and taken out with -=); the setters replace
// whatever a slot held.
#pragma once
#include <string>

#include "game/events/EventCenterHandle.h"
#include "game/monetization/AdType.h"

class AdvertiseData {
 public:
  using ResultCallback = Utility::EventHandle<bool>;  // the asker of a rewarded video
  using FinishCallback = Utility::EventHandle<>;      // the asker of an interstitial

  ::AdType AdType = ::AdType::RewardVideo;
  // Handed to the SDK and not yet delivered to the asker.
  bool isPlaying = false;
  // Empty both before the first request and after a reset.
  std::string position;
  // The SDK reported the ad as watched to the end.
  bool isSuccessed = false;
  // The SDK reported the end of the ad, with success or without.
  bool isFinished = false;
  ResultCallback m_resCallback;
  FinishCallback m_callBack;

  void SetType(::AdType type) { AdType = type; }
  void SetPosition(std::string pos) { position = std::move(pos); }
  void SetCallBack(FinishCallback callback) { m_callBack = std::move(callback); }
  void SetResultCallBack(ResultCallback callback) { m_resCallback = std::move(callback); }
  void OnPlay() { isPlaying = true; }
  void OnSuccess() {
    isSuccessed = true;
    isFinished = true;
  }
  void OnFailed() {
    isSuccessed = false;
    isFinished = true;
  }
  // Calls the rewarded slot with the result if it holds anything, else the interstitial slot: at
  // most one of the two runs.
  void CallOnFinished() const;
  // Empties both slots and the position and clears the flags; the kind is kept.
  void Reset();
};
