// The base of an analytics back-end: each report becomes a named custom event with key/value
// parameters handed to the back-end's own CustomEvent, so a back-end that overrides only CustomEvent
// already hears every report but the account and the purchase request. A back-end overrides a
// report where its service has a call made for it.
//
// Construction sets only the fields; AnalyticsSDKManager runs Init right after (Init may not run in
// a constructor: it is virtual), then logs the back-end with its id masked.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/monetization/CustomEventArgs.h"
#include "game/save/ObjItem.h"

// Keys in first-insertion order, values with their types; absent when the arguments were absent.
using EventArgsDictionary = std::vector<std::pair<std::string, CustomEventArgs::Value>>;
// An absent parameter array is nullptr, an empty one is an empty vector.
using EventArgsArray = std::shared_ptr<const std::vector<CustomEventArgs>>;

class AnalyticsSDKBase {
 public:
  virtual ~AnalyticsSDKBase() = default;

  virtual void SetAccount(const std::string& accountID, const std::string& accountName, const std::string& serverName,
                          const std::string& loginPlatform);
  virtual void OnGameStart();
  virtual void OnLevelStart(const std::string& idx);
  virtual void OnLevelCompleted(const std::string& idx, int32_t score);
  virtual void OnLevelFailed(const std::string& idx);
  virtual void OnAdBegin(const std::string& adScene, const std::string& reason, const std::string& adSDKName);
  virtual void OnAdFinished(const std::string& adScene, const std::string& adSDKName);
  virtual void OnAdFailed(const std::string& adScene, const std::string& failedReason, const std::string& adSDKName);
  virtual void OnAdClicked(const std::string& adScene, const std::string& sdkName);
  virtual void OnRewardAdFinished();
  virtual void OnIntersitialAdFinished();
  virtual void OnShopOpened();
  virtual void OnUnlockItem(const std::string& itemID);
  virtual void GetMainHomeTimeReward(int32_t rewardID);
  virtual void GetWinGameReward(int32_t rewardID);
  virtual void OnLevelUp(int32_t level);
  virtual void OnUpgrade(const std::string& upgradeItem, const ObjItem& spendItem);
  virtual void CustomEvent(const std::string& eventID, const EventArgsArray& args) = 0;
  virtual void OnRequestPurchase(const std::string& orderID, const std::string& iapId, double currencyAmount,
                                 const std::string& currencyType, double virtualCurrencyAmount,
                                 const std::string& paymentType);
  virtual void OnPurchaseSuccess(const std::string& orderID);

  const std::string& sdkID() const { return m_sdkID; }
  // Starts the service's client; the manager calls it once, before any report.
  void Initialize() { Init(); }

 protected:
  virtual void Init() = 0;
  // Elements with an empty key are skipped; a repeated key keeps its first place and takes the last value.
  static std::optional<EventArgsDictionary> GetEventArgsDictionary(const EventArgsArray& args);
  // "10001-{ms time stamp}-{0..99}"
  virtual std::string GetOrderID();
  // Shorthand for a parameter array.
  static EventArgsArray Args(std::vector<CustomEventArgs> args) {
    return std::make_shared<const std::vector<CustomEventArgs>>(std::move(args));
  }
  // "{prefix}-{ms time stamp}-{0..99}", the number from a fresh time-seeded generator.
  static std::string MakeOrderID(const std::string& prefix);

  std::string m_sdkID;
};
