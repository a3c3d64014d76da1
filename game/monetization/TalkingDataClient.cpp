/*
 * Writes the service calls as records of a method name and its arguments. The client and the
 * Account objects it hands out share one log through a shared_ptr, so an Account can go on
 * recording after the client is destroyed. GetDeviceId stands apart: it records nothing and keeps
 * its result in a small file beside the log.
 */
#include "game/monetization/TalkingDataClient.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "game/monetization/AnalyticsSettings.h"

using nlohmann::ordered_json;

namespace {

// Keeps the value's type in the record: the integer 7 stays a number, the text "7" a string, and
// an absent value becomes null.
ordered_json ToJson(const CustomEventArgs::Value& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  if (auto* i = std::get_if<int64_t>(&v)) return *i;
  if (auto* item = std::get_if<ObjItem>(&v)) return ordered_json{{"itemID", item->itemID}, {"count", item->count}};
  return nullptr;
}

// Draws 32 hexadecimal digits, 4 random bits each. GetDeviceId accepts a stored id by this length,
// so the two numbers must change together.
std::string NewDeviceId() {
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
  return id;
}

}  // namespace

const char* TalkingDataClient::NameOf(AccountType t) {
  switch (t) {
    case AccountType::QQ:
      return "QQ";
    case AccountType::WEIXIN:
      return "WEIXIN";
    // Covers REGISTERED and whatever has no case above.
    default:
      return "REGISTERED";
  }
}

const char* TalkingDataClient::NameOf(Gender) { return "UNKNOWN"; }

void TalkingDataClient::Account::SetAccountType(AccountType t) { m_log->Record("SetAccountType", {NameOf(t)}); }
void TalkingDataClient::Account::SetAccountName(const std::string& name) { m_log->Record("SetAccountName", {name}); }
void TalkingDataClient::Account::SetAge(int age) { m_log->Record("SetAge", {age}); }
void TalkingDataClient::Account::SetLevel(int level) { m_log->Record("SetLevel", {level}); }
void TalkingDataClient::Account::SetGender(Gender g) { m_log->Record("SetGender", {NameOf(g)}); }
void TalkingDataClient::Account::SetGameServer(const std::string& server) { m_log->Record("SetGameServer", {server}); }

void TalkingDataClient::OnStart(const std::string& appId, const std::string& channel) {
  m_log->Record("OnStart", {AnalyticsSettings::MaskSecret(appId), channel});
}

std::string TalkingDataClient::GetDeviceId() {
  const std::string record = m_log->FilePath();
  if (record.empty()) return NewDeviceId();  // nowhere to keep it: a new id each run
  // The id file sits next to the log: for data/talkingdata.jsonl it is data/talkingdata.deviceid.
  std::filesystem::path file = std::filesystem::path(record).parent_path() / "talkingdata.deviceid";
  std::string id;
  if (std::ifstream in(file); in) std::getline(in, id);
  // Length is the only test. A missing, empty or cut-short file gives another size, so a new id is
  // made and written over it.
  if (id.size() == 32) return id;
  id = NewDeviceId();
  // With an error_code a failure to create the folder does not throw; the write below then fails
  // quietly and the id is still returned.
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream(file) << id << '\n';  // unwritable: a new id next run, as on a wiped device
  return id;
}

std::shared_ptr<TalkingDataClient::Account> TalkingDataClient::SetAccount(const std::string& accountId) {
  m_log->Record("SetAccount", {accountId});
  // Each call makes a new Account, even for an id used before; nothing is cached.
  return std::make_shared<Account>(m_log, accountId);
}

void TalkingDataClient::OnEvent(const std::string& eventId, const std::optional<EventArgsDictionary>& parameters) {
  // Absent parameters are recorded as null, while a present but empty dictionary is recorded as
  // {}.
  ordered_json dict = nullptr;
  if (parameters) {
    dict = ordered_json::object();
    for (const auto& [k, v] : *parameters) dict[k] = ToJson(v);
  }
  m_log->Record("OnEvent", ordered_json::array({eventId, dict}));
}

void TalkingDataClient::OnReward(double amount, const std::string& reason) {
  m_log->Record("OnReward", {amount, reason});
}

void TalkingDataClient::OnItemPurchase(const std::string& item, int itemNumber, double price) {
  m_log->Record("OnItemPurchase", {item, itemNumber, price});
}

void TalkingDataClient::OnItemUse(const std::string& item, int itemNumber) {
  m_log->Record("OnItemUse", {item, itemNumber});
}
void TalkingDataClient::OnMissionBegin(const std::string& missionId) { m_log->Record("OnMissionBegin", {missionId}); }
void TalkingDataClient::OnMissionCompleted(const std::string& missionId) {
  m_log->Record("OnMissionCompleted", {missionId});
}
void TalkingDataClient::OnMissionFailed(const std::string& missionId, const std::string& cause) {
  m_log->Record("OnMissionFailed", {missionId, cause});
}

void TalkingDataClient::OnChargeRequest(const std::string& orderId, const std::string& iapId, double currencyAmount,
                                        const std::string& currencyType, double virtualCurrencyAmount,
                                        const std::string& paymentType) {
  m_log->Record("OnChargeRequest", {orderId, iapId, currencyAmount, currencyType, virtualCurrencyAmount, paymentType});
}

// Carries the order id alone; the amounts and currency are in the OnChargeRequest record with the
// same id.
void TalkingDataClient::OnChargeSuccess(const std::string& orderId) { m_log->Record("OnChargeSuccess", {orderId}); }
