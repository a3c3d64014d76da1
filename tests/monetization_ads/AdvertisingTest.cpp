// The ad façade: one request at a time, the asker hears the result on the next frame from the
// façade's own update, the busy and no-SDK cases, an SDK that calls back late or not at all.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/monetization/Advertising.h"
#include "game/monetization/PindleInterface.h"
#include "tests/monetization_ads/AdsFixture.h"

namespace monetization_ads_test {
namespace {

using Steps = std::vector<std::string>;

// An SDK whose ads end only when the test says so.
class DeferredSdk final : public IAdvertiseSDK {
 public:
  // The callback is kept instead of called, so the façade stays busy until the test calls it. A
  // new request replaces the one held.
  void ShowRewardVideo(RewardCallback callback, const std::string&) override { reward = std::move(callback); }
  void ShowInterstitial(InterstitialCallback callback, const std::string&) override {
    interstitial = std::move(callback);
  }
  // Calling it does not empty it, which lets a test report the same ad's end twice.
  RewardCallback reward;
  InterstitialCallback interstitial;
};

class Ads : public AdsFixture {
 protected:
  static Advertising& Facade() { return Advertising::Instance(); }
  // Adds one entry per delivery, so the size of results shows how often the asker ran and the
  // values show what it was told.
  AdvertiseData::ResultCallback Recorder() {
    return [this](bool watched) { results.push_back(watched); };
  }
  std::vector<bool> results;
};

TEST_F(Ads, ARewardedVideoThroughTheBridgeReportsEveryStepAtOnceAndReachesItsAskerNextFrame) {
  PindleInterface::Init();
  ASSERT_NE(dynamic_cast<const PindleInterface*>(Facade().SDK()), nullptr);

  Facade().ShowRewardVideo("ShopAdCoins", Recorder());
  // The bridge calls back inside the request, so all three steps are there before it returns.
  EXPECT_EQ(steps, (Steps{"click:ShopAdCoins", "begin:ShopAdCoins", "success:ShopAdCoins"}));
  EXPECT_EQ(CountLog("[Tovka] 开始播放广告 Position = ShopAdCoins"), 1);
  EXPECT_EQ(CountLog("[oruk] PindleInterface.ShowRewardVideo position:ShopAdCoins"), 1);
  // A reference to the façade's live record, not a copy: the checks after the next frame see the
  // same object after its reset.
  const AdvertiseData& d = Facade().Data();
  EXPECT_TRUE(d.isPlaying && d.isFinished && d.isSuccessed);
  EXPECT_TRUE(results.empty()) << "the asker must not run inside the SDK's call";

  Frames(1);
  EXPECT_EQ(results, std::vector<bool>{true});
  // Delivery resets the flags, the position and both callback slots. Only the kind of ad stays.
  EXPECT_FALSE(d.isPlaying || d.isFinished || d.isSuccessed);
  EXPECT_EQ(d.position, "");
  EXPECT_FALSE(d.m_resCallback || d.m_callBack);
  EXPECT_EQ(d.AdType, AdType::RewardVideo);

  Frames(3);
  EXPECT_EQ(results.size(), 1u) << "delivered once";
}

TEST_F(Ads, AnInterstitialReportsOnlyItsEndAndCallsItsAskerWithoutArguments) {
  PindleInterface::Init();
  int calls = 0;
  Facade().ShowInterstitial("Between", [&calls] { ++calls; });
  // Unlike a rewarded video, an interstitial reports neither its click nor its begin.
  EXPECT_EQ(steps, (Steps{"success:Between"}));
  EXPECT_EQ(Facade().Data().AdType, AdType::Interstitial);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(Facade().Data().isPlaying);
  EXPECT_EQ(Facade().Data().AdType, AdType::Interstitial) << "the kind outlives the reset";
}

TEST_F(Ads, ASecondRequestBeforeDeliveryIsDroppedWithTheBusyLineNamingTheFirst) {
  PindleInterface::Init();
  // The second pass can start with a new request only because the frames at the end of the first
  // one delivered its result.
  for (bool secondIsRewarded : {true, false}) {
    SCOPED_TRACE(secondIsRewarded ? "second rewarded" : "second interstitial");
    steps.clear();
    results.clear();
    bool secondRan = false;
    Facade().ShowRewardVideo("First", Recorder());
    if (secondIsRewarded)
      Facade().ShowRewardVideo("Second", [&secondRan](bool) { secondRan = true; });
    else
      Facade().ShowInterstitial("Second", [&secondRan] { secondRan = true; });
    // The busy line carries the position of the running ad, not of the refused one.
    EXPECT_EQ(steps, (Steps{"click:First", "begin:First", "success:First", "busy:First"}));
    EXPECT_EQ(Facade().Data().position, "First") << "the running ad is not disturbed";
    Frames(3);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(secondRan);
  }
  // Once delivered, the façade takes the next request.
  steps.clear();
  Facade().ShowRewardVideo("Third", Recorder());
  EXPECT_EQ(steps.front(), "click:Third");
}

TEST_F(Ads, WithoutAnSdkARewardedRequestReportsItsClickAndNothingElseHappens) {
  bool ran = false;
  Facade().ShowRewardVideo("NoSdk", [&ran](bool) { ran = true; });
  Facade().ShowInterstitial("NoSdkInter", [&ran] { ran = true; });
  // The click is reported before the SDK is needed, so it appears even though no ad can start. The
  // interstitial leaves no step at all.
  EXPECT_EQ(steps, (Steps{"click:NoSdk"}));
  EXPECT_EQ(CountLog("开始播放广告 Position"), 0);
  EXPECT_FALSE(Facade().Data().isPlaying) << "not busy: the next request is taken";
  // With isPlaying still false the second request is not refused, and it takes over the record
  // from the first.
  EXPECT_EQ(Facade().Data().position, "NoSdkInter") << "each request overwrites the record";
  Frames(3);
  EXPECT_FALSE(ran);

  // Installing the bridge later makes the next request play.
  PindleInterface::Init();
  Facade().ShowRewardVideo("Later", Recorder());
  Frames(1);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_FALSE(ran) << "the old request's callback was replaced, not kept";
}

// A request left behind without an SDK must not be paid by a later request of the other kind.
TEST_F(Ads, ARequestOfOneKindClearsTheStaleAskerOfTheOther) {
  for (bool staleIsRewarded : {true, false}) {
    SCOPED_TRACE(staleIsRewarded ? "stale rewarded, then interstitial" : "stale interstitial, then rewarded");
    // The pass before left the bridge installed; with it, the stale request would play at once
    // instead of being left behind.
    Facade().SetSDK(nullptr);
    results.clear();
    bool staleRan = false;
    if (staleIsRewarded)
      Facade().ShowRewardVideo("Stale", [&staleRan](bool) { staleRan = true; });
    else
      Facade().ShowInterstitial("Stale", [&staleRan] { staleRan = true; });

    PindleInterface::Init();
    int interstitialCalls = 0;
    if (staleIsRewarded)
      Facade().ShowInterstitial("Fresh", [&interstitialCalls] { ++interstitialCalls; });
    else
      Facade().ShowRewardVideo("Fresh", Recorder());
    // When both slots are filled the rewarded one wins. A stale rewarded asker left in place would
    // therefore be called for the interstitial, and the fresh asker would hear nothing.
    Frames(1);

    EXPECT_FALSE(staleRan);
    if (staleIsRewarded)
      EXPECT_EQ(interstitialCalls, 1);
    else
      EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(Facade().Data().isPlaying);
  }
}

TEST_F(Ads, AnSdkThatCallsBackLaterKeepsTheFacadeBusyAndItsFailureReachesTheAsker) {
  auto sdk = std::make_shared<DeferredSdk>();
  Facade().SetSDK(sdk);
  Facade().ShowRewardVideo("Late", Recorder());
  // Frames alone finish nothing: the façade has no result to deliver until the SDK calls back.
  Frames(5);
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(Facade().Data().isPlaying);
  Facade().ShowInterstitial("Meanwhile", [] {});
  EXPECT_EQ(steps, (Steps{"click:Late", "begin:Late", "busy:Late"}));

  ASSERT_TRUE(sdk->reward);
  // The failure is logged at once, but the asker still waits for the next frame, just as with a
  // success.
  sdk->reward(false);
  EXPECT_EQ(steps.back(), "fail:Late");
  EXPECT_TRUE(results.empty());
  Frames(1);
  EXPECT_EQ(results, std::vector<bool>{false});

  // A completion while no ad is in progress is ignored.
  size_t before = steps.size();
  // The SDK still holds the old callback. Its second call finds no ad in progress, so it adds no
  // step and no result.
  sdk->reward(true);
  Frames(2);
  EXPECT_EQ(steps.size(), before);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(Ads, AnAskerThatThrowsIsLoggedAndDoesNotLeaveTheFacadeBusy) {
  PindleInterface::Init();
  Facade().ShowRewardVideo("Faulty", [](bool) { throw std::runtime_error("asker failed"); });
  // The record has to be reset even when the asker throws; with isPlaying left set, each later
  // request would be refused as busy.
  Frames(1);
  EXPECT_EQ(CountLog("asker failed"), 1);
  EXPECT_FALSE(Facade().Data().isPlaying);
  Facade().ShowRewardVideo("After", Recorder());
  Frames(1);
  EXPECT_EQ(results, std::vector<bool>{true});
}

// Uses a bridge of its own without the façade, so the callbacks run directly and no frame is
// needed.
TEST_F(Ads, TheBridgeLeavesGameTimeAtNormalSpeedAndPlaysNothingWithoutACallback) {
  PindleInterface bridge;
  // Both a stopped game (0) and a slowed one (0.5) must come out of the ad at 1.
  engine::Time::set_timeScale(0);
  bridge.ShowRewardVideo([](bool) {}, "Paused");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  engine::Time::set_timeScale(0.5f);
  bridge.ShowInterstitial([] {}, "Slow");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  engine::Time::set_timeScale(0.5f);
  bridge.ShowRewardVideo(nullptr, "NoCallback");
  // Without a callback the bridge logs the position but leaves the time scale alone, so 0.5 stays.
  EXPECT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_EQ(CountLog("[oruk] PindleInterface.ShowRewardVideo position:NoCallback"), 1);
}

// Tests the record alone, with no game and no façade, so each call to CallOnFinished is made by
// hand.
TEST(AdvertiseDataSlots, TheRewardedSlotWinsAndSubscribersAddAndRemove) {
  AdvertiseData d;
  std::string calls;
  // The key is what lets -= find this subscriber again later. The letter's case records the
  // result: "A" for success, "a" for failure.
  AdvertiseData::ResultCallback a =
      AdvertiseData::ResultCallback::WithKey("a", [&calls](bool r) { calls += r ? "A" : "a"; });
  AdvertiseData::ResultCallback b = AdvertiseData::ResultCallback::WithKey("b", [&calls](bool) { calls += "B"; });
  d.SetCallBack([&calls] { calls += "I"; });
  d.CallOnFinished();
  EXPECT_EQ(calls, "I") << "only the interstitial slot holds something";

  calls.clear();
  d.m_resCallback += a;
  d.m_resCallback += b;
  // Sets the result that CallOnFinished then hands to the subscribers, in the order they were
  // added.
  d.OnSuccess();
  d.CallOnFinished();
  EXPECT_EQ(calls, "AB") << "the rewarded slot is called, the interstitial one is not";

  calls.clear();
  // Only b is left in the rewarded slot, and that is enough to keep the interstitial callback from
  // running.
  d.m_resCallback -= a;
  d.OnFailed();
  d.CallOnFinished();
  EXPECT_EQ(calls, "B");

  d.SetResultCallBack(a);  // assignment replaces every subscriber
  calls.clear();
  d.CallOnFinished();
  // Lower case because the failure from OnFailed still stands, and no "B" because the assignment
  // removed b.
  EXPECT_EQ(calls, "a");
}

}  // namespace
}  // namespace monetization_ads_test
