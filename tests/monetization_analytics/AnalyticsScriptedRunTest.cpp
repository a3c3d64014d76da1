// The whole game from start-up through a level start, a win, the next level and a loss: each
// service's record holds exactly its calls in order, and no key or token is anywhere in the clear.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Settings.h"
#include "game/level/GameLevelManager.h"
#include "game/logging/Debugger.h"
#include "tests/monetization_analytics/RecordedCalls.h"
#include "tests/support/game/HeadlessGame.h"

namespace {

using analytics_test::Calls;
using Strings = std::vector<std::string>;

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ScriptedRunTest : public test_support::HeadlessGame {
 protected:
  void PlayStartWinLose() {
    ASSERT_TRUE(Boot());
    ASSERT_EQ(Play(ReadAll(std::filesystem::path(BR_TEST_DATA_DIR) / "start_win_lose.txt")), "");
    EXPECT_EQ(GameLevelManager::Instance().GetCurLevelIdx(), 2);
  }
};

TEST_F(ScriptedRunTest, EachServiceReceivedExactlyItsCallsInOrder) {
  PlayStartWinLose();
  // Read while the game still runs: every call is on disk as soon as it was made.
  auto td = Calls(dataDir, "talkingdata");
  ASSERT_GE(td.size(), 2u);
  const std::string device = nlohmann::json::parse(td[1].substr(td[1].find(' ')))[0];
  EXPECT_EQ(td,
            (Strings{"OnStart [\"" + std::string(32, '*') + "\",\"Android\"]", "SetAccount [\"" + device + "\"]",
                     "SetAccountType [\"REGISTERED\"]", "SetAccountName [\"\"]", "SetAge [0]", "SetLevel [0]",
                     "SetGender [\"UNKNOWN\"]", "SetGameServer [\"Tovka\"]", "OnEvent [\"GameStart\",null]",
                     "OnEvent [\"关卡开始\",{\"关卡\":\"1\"}]", "OnEvent [\"关卡完成\",{\"关卡\":\"1\",\"分数\":0}]",
                     "OnEvent [\"关卡开始\",{\"关卡\":\"2\"}]", "OnEvent [\"关卡失败\",{\"关卡\":\"2\"}]"}));
  EXPECT_EQ(Calls(dataDir, "gameanalytics"),
            (Strings{"Initialize []", "SetCustomId [\"\"]", "AddProgressionEvent [\"Start\",\"event_start_game\"]",
                     "AddProgressionEvent [\"Start\",\"event_start_level1\"]",
                     "AddProgressionEvent [\"Complete\",\"event_finish_level1\"]",
                     "AddProgressionEvent [\"Start\",\"event_start_level2\"]",
                     "AddProgressionEvent [\"Fail\",\"event_fail_level2\"]"}));
  EXPECT_EQ(
      Calls(dataDir, "adjust"),
      Strings{"Start [{\"appToken\":\"************\",\"environment\":\"production\",\"allowSuppressLogLevel\":true,"
              "\"logLevel\":\"Error\",\"sendInBackground\":true,\"eventBufferingEnabled\":true}]"});
  EXPECT_EQ(Calls(dataDir, "facebook"),
            (Strings{"Init [\"2973114\",null,true,true,true,false,true,null,\"en_US\",null]", "ActivateApp []"}));

  // Every line carries its time stamp and its service.
  std::ifstream in(std::filesystem::path(dataDir) / "analytics" / "gameanalytics.jsonl");
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j.at("service"), "gameanalytics");
    EXPECT_GT(j.at("time").get<int64_t>(), 1'600'000'000'000);
  }
}

TEST_F(ScriptedRunTest, NoKeyOrTokenIsWrittenInTheClearAnywhereUnderTheDataDirectory) {
  // Settings of a distinctive value, so that a find means a leak and not a coincidence.
  const std::vector<std::pair<std::string, std::string>> secrets = {
      {"analytics.talkingDataAppId", "9F8E7D6C5B4A39281706F5E4D3C2B1A0"},
      {"analytics.adjustAppToken", "q1w2e3r4t5y6"},
      {"ads.anyThink.appKey", "0f1e2d3c4b5a69788796a5b4c3d2e1f0"}};
  std::vector<std::string> previous;
  for (auto& [key, value] : secrets) {
    previous.push_back(engine::Settings::GetString(key));
    engine::Settings::Set(key, value);
  }
  Tov::Debugger::SetSwitches(true, true);  // plain lines and warnings reach the log file too
  PlayStartWinLose();
  runtime.reset();  // the log file is complete
  int files = 0;
  for (auto& entry : std::filesystem::recursive_directory_iterator(dataDir)) {
    if (!entry.is_regular_file()) continue;
    ++files;
    const std::string text = ReadAll(entry.path());
    for (auto& [key, value] : secrets) EXPECT_EQ(text.find(value), std::string::npos) << key << " in " << entry.path();
  }
  EXPECT_GE(files, 5);  // the four records and the log at least
  for (auto& l : log)
    for (auto& [key, value] : secrets) EXPECT_EQ(l.message.find(value), std::string::npos) << key << ": " << l.message;
  for (size_t i = 0; i < secrets.size(); ++i) engine::Settings::Set(secrets[i].first, previous[i]);
}

TEST_F(ScriptedRunTest, FunnelToolReadsTheRunAsLevelTable) {
  PlayStartWinLose();
  const std::string tool = std::string(BR_TOOLS_DIR) + "/blockrescue-analytics";
  ASSERT_TRUE(std::filesystem::exists(tool)) << "build blockrescue-analytics first";
  const std::string out = dataDir + "/funnel.txt";
  ASSERT_EQ(std::system((tool + " funnel " + dataDir + " > " + out).c_str()), 0);
  const std::string table = ReadAll(out);
  EXPECT_NE(table.find("Game starts: 1"), std::string::npos) << table;
  EXPECT_NE(
      table.find(" level  starts  completions  failures\n     1       1            1         0\n     2       1     "
                 "       0         1\n"),
      std::string::npos)
      << table;
}

}  // namespace
