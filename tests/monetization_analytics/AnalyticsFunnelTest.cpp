// blockrescue-analytics funnel: the counts a designer reads, damaged lines reported by number and
// skipped, and the command's exit codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/monetization/AnalyticsFunnel.h"
#include "tests/support/engine/TempDir.h"

namespace {

const char* kRecord = R"({"time":1,"service":"gameanalytics","call":"Initialize","args":[]}
{"time":2,"service":"gameanalytics","call":"AddProgressionEvent","args":["Start","event_start_game"]}
{"time":3,"service":"gameanalytics","call":"AddProgressionEvent","args":["Start","event_start_level1"]}
{"time":4,"service":"gameanalytics","call":"AddProgressionEvent","args":["Fail","event_fail_level1"]}
{"time":5,"service":"gameanalytics","call":"AddProgressionEvent","args":["Start","event_start_level1"]}
{"time":6,"service":"gameanalytics","call":"AddProgressionEvent","args":["Start","event_start_lev
{"time":7,"service":"gameanalytics","call":"AddProgressionEvent","args":["Complete","event_finish_level1"]}
[1,2,3]
{"time":9,"service":"gameanalytics","call":"AddProgressionEvent","args":["Start",12]}
{"time":10,"service":"gameanalytics","call":"AddProgressionEvent","args":["Start","event_start_levelX"]}
{"time":11,"service":"gameanalytics","call":"AddAdEvent","args":["Clicked","RewardedVideo","","shop_coins"]}
{"time":12,"service":"gameanalytics","call":"AddAdEvent","args":["Show","RewardedVideo","","shop_coins"]}
{"time":13,"service":"gameanalytics","call":"AddAdEvent","args":["RewardReceived","RewardedVideo","","shop_coins"]}
{"time":14,"service":"gameanalytics","call":"AddAdEvent","args":["FailedShow","RewardedVideo","","win"]}

{"time":16,"service":"gameanalytics","call":"AddProgressionEvent","args":["Start","event_start_level12"]}
)";

TEST(AnalyticsFunnel, CountsLevelsAndAdPositionsAndSkipsDamagedLinesByNumber) {
  std::istringstream in(kRecord);
  AnalyticsFunnel f;
  f.Read(in, "gameanalytics.jsonl");
  EXPECT_EQ(f.gameStarts, 1);
  // The two keys are 1 and 12: levels is looked up by level number, not position. The size is
  // checked before the lookups because operator[] on a standard map adds a missing key.
  ASSERT_EQ(f.levels.size(), 2u);
  EXPECT_EQ(f.levels[1].starts, 2);
  EXPECT_EQ(f.levels[1].completions, 1);
  EXPECT_EQ(f.levels[1].failures, 1);
  EXPECT_EQ(f.levels[12].starts, 1);
  ASSERT_EQ(f.ads.size(), 2u);
  EXPECT_EQ(f.ads["shop_coins"].clicks, 1);
  EXPECT_EQ(f.ads["shop_coins"].begins, 1);
  EXPECT_EQ(f.ads["shop_coins"].successes, 1);
  EXPECT_EQ(f.ads["win"].failures, 1);
  ASSERT_EQ(f.damaged.size(), 4u);
  // rfind from position 0 can match only at the start, so this tests a prefix and leaves the
  // reason after it free.
  EXPECT_EQ(f.damaged[0].rfind("gameanalytics.jsonl:6: ", 0), 0u) << f.damaged[0];
  EXPECT_EQ(f.damaged[1].rfind("gameanalytics.jsonl:8: ", 0), 0u) << f.damaged[1];
  EXPECT_EQ(f.damaged[2].rfind("gameanalytics.jsonl:9: ", 0), 0u) << f.damaged[2];
  EXPECT_EQ(f.damaged[3].rfind("gameanalytics.jsonl:10: ", 0), 0u) << f.damaged[3];

  const std::string table = f.Table();
  // Level 1, 2 starts, 1 completion, 1 failure. The padding is part of the match, so a changed
  // column width fails here.
  EXPECT_NE(table.find("     1       2            1         1\n"), std::string::npos) << table;
  EXPECT_NE(table.find("shop_coins       1       1          1         0\n"), std::string::npos) << table;
}

// A skipped ad line counts nowhere: no step and no row for its position.
TEST(AnalyticsFunnel, ASkippedAdLineAddsNoRowForItsPosition) {
  const char* kCases[] = {
      R"(["ghost","RewardedVideo","","ghost"])",  // unknown action
      R"(["Clicked",7,"","typed"])",              // the type is a number
      R"(["Clicked","RewardedVideo",3,"net"])",   // the network is a number
      R"(["Clicked","RewardedVideo","",5])",      // the position is a number
      R"(["Clicked","RewardedVideo","short"])",   // a field missing
  };
  for (const char* args : kCases) {
    SCOPED_TRACE(args);
    std::istringstream in(std::string(R"({"call":"AddAdEvent","args":)") + args + "}\n");
    AnalyticsFunnel f;
    f.Read(in, "gameanalytics.jsonl");
    // Looking up the position's row before checking the fields would leave an all-zero row behind;
    // this catches it.
    EXPECT_TRUE(f.ads.empty()) << f.Table();
    ASSERT_EQ(f.damaged.size(), 1u);
    EXPECT_EQ(f.damaged[0].rfind("gameanalytics.jsonl:1: ", 0), 0u) << f.damaged[0];
  }
}

class FunnelToolTest : public ::testing::Test {
 protected:
  // system() returns a wait status, so the exit code must be unpacked; -1 stands for a tool that
  // did not exit normally. The arguments reach the shell unquoted, and every run overwrites
  // out.txt and err.txt.
  int Run(const std::string& args) {
    const std::string tool = std::string(BR_TOOLS_DIR) + "/blockrescue-analytics";
    int rc = std::system((tool + " " + args + " > " + dir + "/out.txt 2> " + dir + "/err.txt").c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(dir + "/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  test_support::TempDir temp{"br_funnel"};
  // Members are initialised in declaration order, so temp must stay above dir.
  const std::string dir = temp.string();
};

TEST_F(FunnelToolTest, DamagedLinesGoToStderrAndTheTableStillPrints) {
  std::filesystem::create_directories(dir + "/analytics");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // tool runs.
  std::ofstream(dir + "/analytics/gameanalytics.jsonl") << kRecord;
  ASSERT_EQ(Run("funnel " + dir), 0);
  EXPECT_NE(Read("out.txt").find("     1       2            1         1\n"), std::string::npos) << Read("out.txt");
  // Copied now because the second Run below replaces err.txt.
  const std::string err = Read("err.txt");
  EXPECT_NE(err.find("gameanalytics.jsonl:6: not JSON (skipped)"), std::string::npos) << err;
  EXPECT_NE(err.find("gameanalytics.jsonl:10: "), std::string::npos) << err;
  // The analytics folder itself is accepted too.
  EXPECT_EQ(Run("funnel " + dir + "/analytics"), 0);
}

TEST_F(FunnelToolTest, NothingToReadOrNoCommandIsAnError) {
  EXPECT_EQ(Run("funnel " + dir + "/missing"), 1);
  EXPECT_NE(Read("err.txt").find("no gameanalytics.jsonl"), std::string::npos);
  EXPECT_NE(Run(""), 0);
}

}  // namespace
