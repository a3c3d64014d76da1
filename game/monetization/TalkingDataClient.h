// Our stand-in for the TalkingData game analytics client: every call that would reach the service is
// recorded in talkingdata.jsonl (see AnalyticsCallLog.h) instead. The app id is recorded masked.
// The device id is this install's own: made once, kept in the analytics folder of the data directory.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "game/monetization/AnalyticsCallLog.h"
#include "game/monetization/AnalyticsSDKBase.h"

class TalkingDataClient {
 public:
  enum class AccountType { REGISTERED = 1, QQ = 3, WEIXIN = 6 };
  enum class Gender { UNKNOWN = 0 };
  static const char* NameOf(AccountType t);
  static const char* NameOf(Gender g);

  // The account object the service hands out; its setters report at once.
  class Account {
   public:
    Account(std::shared_ptr<AnalyticsCallLog> log, std::string id) : m_log(std::move(log)), m_id(std::move(id)) {}
    void SetAccountType(AccountType t);
    void SetAccountName(const std::string& name);
    void SetAge(int age);
    void SetLevel(int level);
    void SetGender(Gender g);
    void SetGameServer(const std::string& server);
    const std::string& id() const { return m_id; }

   private:
    std::shared_ptr<AnalyticsCallLog> m_log;
    std::string m_id;
  };

  TalkingDataClient() : m_log(std::make_shared<AnalyticsCallLog>("talkingdata")) {}

  void OnStart(const std::string& appId, const std::string& channel);
  // Answered here; nothing is sent.
  std::string GetDeviceId();
  std::shared_ptr<Account> SetAccount(const std::string& accountId);
  void OnEvent(const std::string& eventId, const std::optional<EventArgsDictionary>& parameters);
  void OnReward(double virtualCurrencyAmount, const std::string& reason);
  void OnItemPurchase(const std::string& item, int itemNumber, double priceInVirtualCurrency);
  void OnItemUse(const std::string& item, int itemNumber);
  void OnMissionBegin(const std::string& missionId);
  void OnMissionCompleted(const std::string& missionId);
  void OnMissionFailed(const std::string& missionId, const std::string& failedCause);
  void OnChargeRequest(const std::string& orderId, const std::string& iapId, double currencyAmount,
                       const std::string& currencyType, double virtualCurrencyAmount, const std::string& paymentType);
  void OnChargeSuccess(const std::string& orderId);

 private:
  std::shared_ptr<AnalyticsCallLog> m_log;
};
