// The base's event vocabulary (what a back-end that only listens to custom events hears), its
// parameter dictionary and order ids.
#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "game/monetization/AnalyticsSDKBase.h"

namespace {

// Replaces only CustomEvent and an empty Init, so every other report runs the base class's own
// code and its result ends up as text in heard. That text holds the event name, then each key,
// value and value kind, which lets one string comparison check spelling, order and type together.
// The using lines make two base helpers callable from the tests.
class ListeningSDK : public AnalyticsSDKBase {
 public:
  std::vector<std::string> heard;
  void CustomEvent(const std::string& eventID, const EventArgsArray& args) override {
    std::string text = eventID;
    // No list at all is told apart from an empty one: null gives " (none)", an empty list just the
    // event name.
    if (!args) {
      text += " (none)";
    } else {
      for (const auto& a : *args) {
        // Names the type held by the variant, so the number 3 and the text "3" differ in the
        // result. Whatever is none of the three types counts as absent.
        const char* kind = std::holds_alternative<int64_t>(a.m_evtValue)       ? "int"
                           : std::holds_alternative<std::string>(a.m_evtValue) ? "text"
                           : std::holds_alternative<ObjItem>(a.m_evtValue)     ? "item"
                                                                               : "absent";
        text += " " + a.m_evtKey + "=" + CustomEventArgs::ValueText(a.m_evtValue) + ":" + kind;
      }
    }
    heard.push_back(text);
  }
  using AnalyticsSDKBase::GetEventArgsDictionary;
  using AnalyticsSDKBase::GetOrderID;

 protected:
  void Init() override {}
};

// Reports are called through the base reference, as a manager of mixed back-ends would call them,
// and each must give one event or none.
TEST(AnalyticsSDKBase, EveryReportBecomesItsNamedEventWithTypedParameters) {
  struct Case {
    std::function<void(AnalyticsSDKBase&)> report;
    std::string heard;  // empty: nothing reaches CustomEvent
  };
  // Names are matched exactly as the base spells them, "itme_id" and the keys with a space
  // included. The level is text for a level start but an integer for OnLevelUp, and the 9 passed
  // to the two reward calls does not reach the event.
  const std::vector<Case> cases = {
      {[](auto& s) { s.SetAccount("id", "name", "Tovka", "None"); }, ""},
      {[](auto& s) { s.OnGameStart(); }, "GameStart (none)"},
      {[](auto& s) { s.OnLevelStart("3"); }, "LevelStart level=3:text"},
      {[](auto& s) { s.OnLevelCompleted("3", 0); }, "LevelCompleted level=3:text score=0:int"},
      {[](auto& s) { s.OnLevelFailed("4"); }, "LevelFailed level=4:text"},
      {[](auto& s) { s.OnAdBegin("shop", "r", "sdk"); },
       "ad_begin ad_scene=shop:text ad_reason=r:text ad_sdk=sdk:text"},
      {[](auto& s) { s.OnAdFinished("shop", ""); }, "ad_finished ad_scene=shop:text ad_sdk=:text"},
      {[](auto& s) { s.OnAdFailed("win", "timeout", ""); },
       "ad_failed ad_scene=win:text failed_reason=timeout:text ad_sdk=:text"},
      {[](auto& s) { s.OnAdClicked("win", "x"); }, "ad_click ad_scene=win:text ad_sdk=x:text"},
      {[](auto& s) { s.OnRewardAdFinished(); }, "adv_show_success (none)"},
      {[](auto& s) { s.OnIntersitialAdFinished(); }, "adi_show_success (none)"},
      {[](auto& s) { s.OnShopOpened(); }, "shop_open (none)"},
      {[](auto& s) { s.OnUnlockItem("2010101"); }, "unlock_item itme_id=2010101:text"},
      {[](auto& s) { s.GetMainHomeTimeReward(9); }, "click_mainhome_reward_ad (none)"},
      {[](auto& s) { s.GetWinGameReward(9); }, "click_win_game_reward_ad (none)"},
      {[](auto& s) { s.OnLevelUp(12); }, "level_up level=12:int"},
      {[](auto& s) { s.OnUpgrade("sword", ObjItem(2010101, 5)); },
       "upgrade upgrade item=sword:text spend item={\"itemID\":2010101,\"count\":5}:item"},
      {[](auto& s) { s.OnRequestPurchase("o", "iap", 1.0, "CNY", 10.0, "alipay"); }, ""},
      {[](auto& s) { s.OnPurchaseSuccess("o-1"); }, "purchase_succeed order_id=o-1:text"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    // A new listener per case, so heard holds nothing from the case before.
    ListeningSDK sdk;
    cases[i].report(sdk);
    // A list holding one empty string would mean one event without a name, so silence has to be
    // turned into an empty list.
    const std::vector<std::string> expected =
        cases[i].heard.empty() ? std::vector<std::string>{} : std::vector<std::string>{cases[i].heard};
    EXPECT_EQ(sdk.heard, expected) << "case " << i;
  }
}

// Null arguments give no dictionary, while an empty list gives a dictionary without entries.
TEST(AnalyticsSDKBase, DictionarySkipsEmptyKeysKeepsOrderAndAbsentStaysAbsent) {
  EXPECT_FALSE(ListeningSDK::GetEventArgsDictionary(nullptr).has_value());
  auto empty = ListeningSDK::GetEventArgsDictionary(std::make_shared<const std::vector<CustomEventArgs>>());
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());

  // Four entries go in and three come out, because the one with the empty key is dropped. "b"
  // staying ahead of "a" shows that the order is that of insertion and not sorted.
  auto args = std::make_shared<const std::vector<CustomEventArgs>>(
      std::vector<CustomEventArgs>{{"b", "1"}, {"", "skipped"}, {"a", 2}, {"none", CustomEventArgs::Value{}}});
  auto dict = ListeningSDK::GetEventArgsDictionary(args);
  ASSERT_TRUE(dict.has_value());
  ASSERT_EQ(dict->size(), 3u);
  EXPECT_EQ((*dict)[0].first, "b");
  EXPECT_EQ(std::get<std::string>((*dict)[0].second), "1");
  EXPECT_EQ((*dict)[1].first, "a");
  EXPECT_EQ(std::get<int64_t>((*dict)[1].second), 2);
  EXPECT_EQ((*dict)[2].first, "none");
  // An absent value keeps its key and holds monostate; it is neither dropped nor turned into empty
  // text.
  EXPECT_TRUE(std::holds_alternative<std::monostate>((*dict)[2].second));
}

TEST(AnalyticsSDKBase, OrderIdIsPrefixMillisecondStampAndNumberUpTo99) {
  ListeningSDK sdk;
  // regex_match needs the whole id to fit: the prefix 10001, a stamp of 13 digits and a number of
  // one or two digits, without zero padding being required.
  const std::regex form(R"(10001-(\d{13})-(\d{1,2}))");
  for (int i = 0; i < 20; ++i) {
    std::smatch m;
    // The id needs a variable of its own because the match results point into the string.
    const std::string id = sdk.GetOrderID();
    ASSERT_TRUE(std::regex_match(id, m, form)) << id;
    EXPECT_LE(std::stoi(m[2]), 99);
  }
}

// The integer 0 prints as "0" and does not count as absent; a default-made argument leaves both
// key and value blank.
TEST(CustomEventArgs, TextFormShowsKeyAndValueAbsentValueEmpty) {
  EXPECT_EQ(CustomEventArgs("level", "3").ToString(), "EventArg: Key = level   Value = 3");
  EXPECT_EQ(CustomEventArgs("score", 0).ToString(), "EventArg: Key = score   Value = 0");
  EXPECT_EQ(CustomEventArgs().ToString(), "EventArg: Key =    Value = ");
}

}  // namespace
