/*
 * Turns the game's analytics calls into calls on m_client. Reports travel two ways: level, ad,
 * shop, share, naming and received-item events become a text id plus arguments and pass through
 * Send, while charges, rewards, item purchases and missions go to client operations of their own.
 * SetAccount leaves behind m_account, which OnLevelUp updates later, and m_accountID, which
 * GetOrderID puts into new order ids, so it has to run before either is of use. Init hands the
 * client its app id and channel.
 */
#include "game/monetization/TalkingDataSDK.h"

#include "game/logging/Debugger.h"
#include "game/monetization/AnalyticsSettings.h"

void TalkingDataSDK::Init() {
  m_sdkID = AnalyticsSettings::TalkingDataAppId();
  m_channel = "Android";
  m_client.OnStart(m_sdkID, m_channel);
}

// A repeated call replaces m_account and m_accountID and puts age, level and gender back to their
// starting values, so a level sent earlier through OnLevelUp has to be sent again.
void TalkingDataSDK::SetAccount(const std::string& accountID, const std::string& accountName,
                                const std::string& serverName, const std::string& loginPlatform) {
  // An empty id falls back to the device id. m_accountID keeps the id really used, so order ids
  // name the same account the client was given.
  m_accountID = accountID.empty() ? m_client.GetDeviceId() : accountID;
  m_account = m_client.SetAccount(m_accountID);
  // Exact names only: the platforms' own spellings are what the login code passes.
  using Type = TalkingDataClient::AccountType;
  // The comparison is case-sensitive: "Wechat" gives WEIXIN, but "wechat" or an empty string falls
  // through to REGISTERED.
  Type type = loginPlatform == "Wechat" ? Type::WEIXIN : loginPlatform == "FaceBook" ? Type::QQ : Type::REGISTERED;
  m_account->SetAccountType(type);
  m_account->SetAccountName(accountName);
  m_account->SetAge(0);
  m_account->SetLevel(0);
  m_account->SetGender(TalkingDataClient::Gender::UNKNOWN);
  m_account->SetGameServer(serverName);
  // Age, level and gender are written here as constants, not read back from the account; change
  // them together with the setters above.
  Tov::Debugger::Log(
      "[TalkingData] 统计玩家帐户!! ID={0} Type={1} Name={2} Age={3} Level={4} Gender={5}> ServerName={6}", m_accountID,
      TalkingDataClient::NameOf(type), accountName, 0, 0, TalkingDataClient::NameOf(TalkingDataClient::Gender::UNKNOWN),
      serverName);
}

void TalkingDataSDK::Send(const std::string& eventID, const EventArgsArray& args) {
  // The custom events below all leave through this call, which turns the argument list into the
  // dictionary the client takes.
  m_client.OnEvent(eventID, GetEventArgsDictionary(args));
}

void TalkingDataSDK::OnLevelStart(const std::string& idx) {
  // The event id is this text itself, so rewording it makes a different event in the reports.
  const std::string evt = "关卡开始";
  Send(evt, Args({{"关卡", idx}}));
  Tov::Debugger::LogDebug("<color=#FF0000> [TalkingData] 关卡开始!! eventID:{0} 关卡:{1} </color>", evt, idx);
}

void TalkingDataSDK::OnLevelCompleted(const std::string& idx, int32_t score) {
  const std::string evt = "关卡完成";
  Send(evt, Args({{"关卡", idx}, {"分数", score}}));
  Tov::Debugger::LogDebug("<color=#FF0000> [TalkingData] 关卡完成!! eventID:{0} 关卡:{1}  分数：{2} </color>", evt, idx,
                          score);
}

void TalkingDataSDK::OnLevelFailed(const std::string& idx) {
  const std::string evt = "关卡失败";
  Send(evt, Args({{"关卡", idx}}));
  Tov::Debugger::LogDebug("<color=#FF0000> [TalkingData] 关卡失败!! eventID:{0} 关卡:{1}</color>", evt, idx);
}

// These events carry no arguments, so nullptr takes the place of an Args list.
void TalkingDataSDK::OnRewardAdFinished() { Send("adv_show_success", nullptr); }
void TalkingDataSDK::OnIntersitialAdFinished() { Send("adi_show_success", nullptr); }
void TalkingDataSDK::OnShopOpened() { Send("打开商城", nullptr); }
// The reward id is deliberately unnamed and not sent: every reward taken with this button counts
// under one event.
void TalkingDataSDK::GetMainHomeTimeReward(int32_t) { Send("点击主页奖励按钮", nullptr); }
void TalkingDataSDK::GetWinGameReward(int32_t) { Send("点击胜局奖励按钮", nullptr); }

void TalkingDataSDK::OnLevelUp(int32_t level) {
  // Before SetAccount there is no account to update, and the level is dropped, not kept for later.
  if (m_account) m_account->SetLevel(level);
}

// The id is not prefixed or checked, so it shares one name space with the ids above: passing
// "打开商城" counts as another shop opening.
void TalkingDataSDK::CustomEvent(const std::string& eventID, const EventArgsArray& args) { Send(eventID, args); }

// The account part is whatever SetAccount stored, which may be the device id.
std::string TalkingDataSDK::GetOrderID() { return MakeOrderID(m_accountID); }

void TalkingDataSDK::OnRequestPurchase(const std::string&, const std::string& iapId, double currencyAmount,
                                       const std::string& currencyType, double virtualCurrencyAmount,
                                       const std::string& paymentType) {
  // Every request is a new order at the service, whatever id the caller had in mind.
  const std::string orderID = GetOrderID();
  Tov::Debugger::Log(
      "[TalkingData] 充值请求!! 订单号:{0} 购买内容:{1} 支付金额:{2} 金额类型:{3} 充值数量:{4} 支付渠道:{5}", orderID,
      iapId, currencyAmount, currencyType, virtualCurrencyAmount, paymentType);
  // Uses the id logged above; a second GetOrderID call could give another time stamp or number,
  // and log and charge would no longer match.
  m_client.OnChargeRequest(orderID, iapId, currencyAmount, currencyType, virtualCurrencyAmount, paymentType);
}

void TalkingDataSDK::OnPurchaseSuccess(const std::string& orderID) {
  Tov::Debugger::Log("[TalkingData] 充值成功!! 订单号:{0}", orderID);
  m_client.OnChargeSuccess(orderID);
}

void TalkingDataSDK::Reward(double amount, const std::string& reason) {
  Tov::Debugger::Log("[TalkingData] 追踪获赠的虚拟币!! 数量:{0} 获赠原因:{1}", amount, reason);
  m_client.OnReward(amount, reason);
}

void TalkingDataSDK::ItemPurchase(const std::string& item, int itemNumber, double price) {
  Tov::Debugger::Log("[TalkingData] 记录付费点!! 商品:{0} 商品数量:{1} 商品单价:{2}", item, itemNumber, price);
  m_client.OnItemPurchase(item, itemNumber, price);
}

void TalkingDataSDK::ItemUse(const std::string& item, int itemNumber) {
  Tov::Debugger::Log("[TalkingData] 消耗物品或服务等!! 商品:{0} 商品数量:{1}", item, itemNumber);
  // This is the client's own item call; GameItemUsed sends a custom event instead, and neither
  // triggers the other.
  m_client.OnItemUse(item, itemNumber);
}

void TalkingDataSDK::MissionBegin(const std::string& missionId) {
  Tov::Debugger::Log("[TalkingData] 接受或进入!! 任务ID:{0}", missionId);
  m_client.OnMissionBegin(missionId);
}

void TalkingDataSDK::MissionCompleted(const std::string& missionId) {
  Tov::Debugger::Log("[TalkingData] 任务完成!! 任务ID:{0}", missionId);
  m_client.OnMissionCompleted(missionId);
}

void TalkingDataSDK::MissionFailed(const std::string& missionId, const std::string& failedCause) {
  Tov::Debugger::Log("[TalkingData] 任务失败!! 任务ID:{0} 失败原因:{1}", missionId, failedCause);
  m_client.OnMissionFailed(missionId, failedCause);
}

void TalkingDataSDK::AdBegin(const std::string& adScene, const std::string& reason) {
  const std::string evt = "点击广告 AdBegin";
  Tov::Debugger::Log("[TalkingData] 点击广告!! eventID:{0} reason:{1}", evt, reason);
  // The scene reaches the service only as an argument here; the log line above shows just the
  // reason.
  Send(evt, Args({{"场景", adScene}, {"原因", reason}}));
}

void TalkingDataSDK::AdFinished(const std::string& result) {
  const std::string evt = "观看广告结束";
  Tov::Debugger::Log("[TalkingData] 广告结束!! eventID:{0} result:{1}", evt, result);
  Send(evt, Args({{"结果", result}}));
}

void TalkingDataSDK::ShareBegin() {
  const std::string evt = "点击分享";
  Tov::Debugger::Log("[TalkingData] 点击分享!! eventID:{0}", evt);
  Send(evt, Args({}));
}

void TalkingDataSDK::ShareFinished(const std::string& state, const std::string& platform) {
  const std::string evt = "分享成功";
  Tov::Debugger::Log("[TalkingData] 分享成功!! eventID:{0} 分享结果:{1} 分享平台:{2}", evt, state, platform);
  // The event id stays the same for every state, so the outcome can be read only from the first
  // argument.
  Send(evt, Args({{"分享结果", state}, {"分享平台", platform}}));
}

void TalkingDataSDK::GameItemReceived(const std::string& item, int itemNumber, const std::string& reason) {
  const std::string evt = "获得道具（不包括游戏代币）";
  Tov::Debugger::Log("[TalkingData] 获得道具!! eventID:{0} 道具:{1} 获得数量:{2} 获得原因:{3}", evt, item, itemNumber,
                     reason);
  // The count goes out as text, 3 as "3", while OnLevelCompleted passes its score as a number.
  Send(evt, Args({{"道具", item}, {"数量", std::to_string(itemNumber)}, {"原因", reason}}));
}

void TalkingDataSDK::GameItemUsed(const std::string& item, int itemNumber, const std::string& reason) {
  const std::string evt = "消费道具（不包括游戏代币）";
  Tov::Debugger::Log("[TalkingData] 消费道具!! eventID:{0} 道具:{1} 消耗数量:{2} 消耗原因:{3} ", evt, item, itemNumber,
                     reason);
  Send(evt, Args({{"道具", item}, {"数量", std::to_string(itemNumber)}, {"原因", reason}}));
}

void TalkingDataSDK::CharNamed(const std::string& name) {
  const std::string evt = "玩家起名";
  Tov::Debugger::Log("[TalkingData] 玩家起名!! eventID:{0} 玩家名:{1}", evt, name);
  Send(evt, Args({{"玩家名", name}}));
}

void TalkingDataSDK::CharRenamed(const std::string& name) {
  const std::string evt = "玩家改名";
  Tov::Debugger::Log("[TalkingData] 玩家改名!! eventID:{0} 玩家名:{1}", evt, name);
  // The key differs from the one in CharNamed, so a report on names has to read both.
  Send(evt, Args({{"玩家新名字", name}}));
}
