/*
 * Supplies the default reports of an analytics back-end: most pack their arguments with Args and
 * pass them to the virtual CustomEvent under a fixed event name. SetAccount and OnRequestPurchase
 * do nothing unless overridden. For derived classes there are also GetEventArgsDictionary, which
 * flattens a parameter array into unique key/value pairs, and the order id helpers.
 */
#include "game/monetization/AnalyticsSDKBase.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "game/time/TimeHelper.h"

void AnalyticsSDKBase::SetAccount(const std::string&, const std::string&, const std::string&, const std::string&) {}

// nullptr means the event has no parameters at all; GetEventArgsDictionary keeps that distinct
// from an empty array.
void AnalyticsSDKBase::OnGameStart() { CustomEvent("GameStart", nullptr); }

void AnalyticsSDKBase::OnLevelStart(const std::string& idx) { CustomEvent("LevelStart", Args({{"level", idx}})); }

void AnalyticsSDKBase::OnLevelCompleted(const std::string& idx, int32_t score) {
  CustomEvent("LevelCompleted", Args({{"level", idx}, {"score", score}}));
}

void AnalyticsSDKBase::OnLevelFailed(const std::string& idx) { CustomEvent("LevelFailed", Args({{"level", idx}})); }

void AnalyticsSDKBase::OnAdBegin(const std::string& adScene, const std::string& reason, const std::string& adSDKName) {
  CustomEvent("ad_begin", Args({{"ad_scene", adScene}, {"ad_reason", reason}, {"ad_sdk", adSDKName}}));
}

void AnalyticsSDKBase::OnAdFinished(const std::string& adScene, const std::string& adSDKName) {
  CustomEvent("ad_finished", Args({{"ad_scene", adScene}, {"ad_sdk", adSDKName}}));
}

void AnalyticsSDKBase::OnAdFailed(const std::string& adScene, const std::string& failedReason,
                                  const std::string& adSDKName) {
  CustomEvent("ad_failed", Args({{"ad_scene", adScene}, {"failed_reason", failedReason}, {"ad_sdk", adSDKName}}));
}

void AnalyticsSDKBase::OnAdClicked(const std::string& adScene, const std::string& sdkName) {
  CustomEvent("ad_click", Args({{"ad_scene", adScene}, {"ad_sdk", sdkName}}));
}

// This and the interstitial report below carry neither scene nor network; OnAdFinished is the one
// that does.
void AnalyticsSDKBase::OnRewardAdFinished() { CustomEvent("adv_show_success", nullptr); }
void AnalyticsSDKBase::OnIntersitialAdFinished() { CustomEvent("adi_show_success", nullptr); }
void AnalyticsSDKBase::OnShopOpened() { CustomEvent("shop_open", nullptr); }

// The key's spelling is what the dashboards already group by.
void AnalyticsSDKBase::OnUnlockItem(const std::string& itemID) {
  CustomEvent("unlock_item", Args({{"itme_id", itemID}}));
}

// The reward id is dropped here and in the next report, so the events are identical for every
// reward; a back-end that needs the id must override them.
void AnalyticsSDKBase::GetMainHomeTimeReward(int32_t) { CustomEvent("click_mainhome_reward_ad", nullptr); }
void AnalyticsSDKBase::GetWinGameReward(int32_t) { CustomEvent("click_win_game_reward_ad", nullptr); }

void AnalyticsSDKBase::OnLevelUp(int32_t level) { CustomEvent("level_up", Args({{"level", level}})); }

// These two keys contain spaces, unlike the underscored keys of the other events, and a back-end
// receives them exactly so.
void AnalyticsSDKBase::OnUpgrade(const std::string& upgradeItem, const ObjItem& spendItem) {
  CustomEvent("upgrade", Args({{"upgrade item", upgradeItem}, {"spend item", CustomEventArgs::Value(spendItem)}}));
}

void AnalyticsSDKBase::OnRequestPurchase(const std::string&, const std::string&, double, const std::string&, double,
                                         const std::string&) {}

void AnalyticsSDKBase::OnPurchaseSuccess(const std::string& orderID) {
  CustomEvent("purchase_succeed", Args({{"order_id", orderID}}));
}

// An absent array gives nullopt, while an empty one, or one holding only empty keys, gives an
// empty dictionary. The linear search lets a plain vector keep insertion order: a=1, b=2, a=3
// becomes a=3, b=2.
std::optional<EventArgsDictionary> AnalyticsSDKBase::GetEventArgsDictionary(const EventArgsArray& args) {
  if (!args) return std::nullopt;
  EventArgsDictionary dict;
  for (const CustomEventArgs& a : *args) {
    if (a.m_evtKey.empty()) continue;
    auto same = std::find_if(dict.begin(), dict.end(), [&](const auto& kv) { return kv.first == a.m_evtKey; });
    if (same != dict.end())
      same->second = a.m_evtValue;
    else
      dict.emplace_back(a.m_evtKey, a.m_evtValue);
  }
  return dict;
}

std::string AnalyticsSDKBase::MakeOrderID(const std::string& prefix) {
  // The cast keeps the low 32 bits of the clock count, which is the part that changes from call to
  // call.
  std::mt19937 rng(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  // Both bounds are included and the number is not padded: prefix "10001", stamp 1700000000000 and
  // 7 give "10001-1700000000000-7".
  int n = std::uniform_int_distribution<int>(0, 99)(rng);
  return prefix + "-" + Tov::TimeHelper::GetTimeStamp() + "-" + std::to_string(n);
}

// Virtual, so a back-end can use its own prefix and still build the id with MakeOrderID.
std::string AnalyticsSDKBase::GetOrderID() { return MakeOrderID("10001"); }
