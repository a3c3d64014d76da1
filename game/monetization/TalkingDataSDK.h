// The TalkingData back-end: custom events for the reports (level events under their own names),
// an account at SetAccount, purchases as charges with order ids of its own.
#pragma once
#include <memory>
#include <string>

#include "game/monetization/AnalyticsSDKBase.h"
#include "game/monetization/TalkingDataClient.h"

// Adapter between the AnalyticsSDKBase interface and one TalkingDataClient. It has two stages of
// readiness: Init fills in the channel and starts the client, and SetAccount adds the account
// object and its id. Custom events need no account object, whereas OnLevelUp does nothing without
// one.
class TalkingDataSDK : public AnalyticsSDKBase {
 public:
  static constexpr const char* kClassName = "TalkingDataSDK";

  void SetAccount(const std::string& accountID, const std::string& accountName, const std::string& serverName,
                  const std::string& loginPlatform) override;
  void OnLevelStart(const std::string& idx) override;
  void OnLevelCompleted(const std::string& idx, int32_t score) override;
  void OnLevelFailed(const std::string& idx) override;
  void OnRewardAdFinished() override;
  void OnIntersitialAdFinished() override;
  void OnShopOpened() override;
  // The implementation ignores rewardID, here and in GetWinGameReward.
  void GetMainHomeTimeReward(int32_t rewardID) override;
  void GetWinGameReward(int32_t rewardID) override;
  void OnLevelUp(int32_t level) override;
  void CustomEvent(const std::string& eventID, const EventArgsArray& args) override;
  // orderID is not used: the charge is filed under an id from GetOrderID, which is logged but not
  // returned.
  void OnRequestPurchase(const std::string& orderID, const std::string& iapId, double currencyAmount,
                         const std::string& currencyType, double virtualCurrencyAmount,
                         const std::string& paymentType) override;
  void OnPurchaseSuccess(const std::string& orderID) override;

  // Operations of this service alone; no report of the game makes them.
  void Reward(double virtualCurrencyAmount, const std::string& reason);
  void ItemPurchase(const std::string& item, int itemNumber, double priceInVirtualCurrency);
  void ItemUse(const std::string& item, int itemNumber);
  void MissionBegin(const std::string& missionId);
  void MissionCompleted(const std::string& missionId);
  void MissionFailed(const std::string& missionId, const std::string& failedCause);
  void AdBegin(const std::string& adScene, const std::string& reason);
  void AdFinished(const std::string& result);
  void ShareBegin();
  void ShareFinished(const std::string& state, const std::string& platform);
  void GameItemReceived(const std::string& item, int itemNumber, const std::string& reason);
  void GameItemUsed(const std::string& item, int itemNumber, const std::string& reason);
  void CharNamed(const std::string& name);
  void CharRenamed(const std::string& name);

  // "{account id}-{ms time stamp}-{0..99}"
  std::string GetOrderID() override;

  // Empty until Init has run.
  const std::string& channel() const { return m_channel; }
  const std::string& accountID() const { return m_accountID; }
  bool hasAccount() const { return m_account != nullptr; }

 protected:
  void Init() override;

 private:
  // Common exit of the custom events; the operations with a client call of their own bypass it.
  void Send(const std::string& eventID, const EventArgsArray& args);

  std::string m_channel;
  // Null until the first SetAccount, which is what hasAccount() tests; each later SetAccount
  // assigns it anew.
  std::shared_ptr<TalkingDataClient::Account> m_account;
  // The id in effect, not always the one passed in: an empty argument is replaced by the device
  // id.
  std::string m_accountID;
  // Held by value and declared last, so it is destroyed first, before this class lets go of
  // m_account.
  TalkingDataClient m_client;
};
