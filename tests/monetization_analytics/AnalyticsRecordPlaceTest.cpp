// Where the record files go: under the running game's data directory, and nowhere at all for a
// runtime made without one (a test's, a benchmark's), least of all the folder it was started from.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "game/monetization/AnalyticsCallLog.h"
#include "game/monetization/AnalyticsSDKManager.h"
#include "tests/support/engine/LogCapture.h"
#include "tests/support/engine/TempDir.h"
#include "tests/support/engine/World.h"
#include "tests/support/game/FreshGameState.h"

namespace {

namespace fs = std::filesystem;

// The process's working directory moved to `dir` while it lives.
class WorkingDirectory {
 public:
  // The old directory is stored before the change. A failed change throws, so the test cannot go
  // on in the wrong directory and check nothing.
  explicit WorkingDirectory(const fs::path& dir) : before_(fs::current_path()) {
    if (chdir(dir.c_str()) != 0) throw std::runtime_error("cannot change to " + dir.string());
  }
  // Going back is best effort: the result is dropped because a destructor has no good way to
  // report a failure.
  ~WorkingDirectory() { (void)chdir(before_.c_str()); }
  // A copy would switch the directory back a second time, at the end of its own life.
  WorkingDirectory(const WorkingDirectory&) = delete;
  WorkingDirectory& operator=(const WorkingDirectory&) = delete;

 private:
  fs::path before_;
};

// Directory iteration has no fixed order, so the names are sorted to allow a plain comparison.
// Directories are left out, so an empty folder does not show up.
std::vector<std::string> FilesUnder(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    if (!entry.is_directory()) names.push_back(fs::relative(entry.path(), dir).string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AnalyticsRecordPlace, OnlyUnderTheDataDirectoryAndNeverInTheWorkingDirectory) {
  // Must be in the byte order that the sort gives: capital D comes before the lowercase names, and
  // ".deviceid" before ".jsonl".
  const std::vector<std::string> kept = {"Debug.log",
                                         "analytics/adjust.jsonl",
                                         "analytics/facebook.jsonl",
                                         "analytics/gameanalytics.jsonl",
                                         "analytics/talkingdata.deviceid",
                                         "analytics/talkingdata.jsonl"};
  for (const bool withDataDir : {true, false}) {
    SCOPED_TRACE(withDataDir ? "with a data directory" : "without a data directory");
    test_support::TempDir started("br_analytics_cwd");
    test_support::TempDir data("br_analytics_data");
    // Declared after both temporary folders, so it is destroyed before them and the process has
    // left the folder by the time that is removed.
    WorkingDirectory cwd(started.path());
    test_support::FreshGameState fresh;
    test_support::LogCapture log;
    engine::RuntimeConfig config;
    if (withDataDir) config.dataDir = data.string();
    test_support::World world(config);

    AnalyticsSDKManager::Instance().SetAccount("", "", "Tovka", "None");
    AnalyticsSDKManager::Instance().GameStart();
    AnalyticsSDKManager::Instance().LevelStart(1);

    // Empty folders alone would also result if no back-end had run; the four creation lines rule
    // that out in both rounds.
    EXPECT_EQ(log.Count("[Tovka] 添加数据分析SDK"), 4) << "the four back-ends were asked to record";
    EXPECT_EQ(FilesUnder(started.path()), std::vector<std::string>{});
    // In the second round the data folder exists but the configuration never names it, so it must
    // stay empty.
    EXPECT_EQ(FilesUnder(data.path()), withDataDir ? kept : std::vector<std::string>{});
    EXPECT_EQ(AnalyticsCallLog("talkingdata").FilePath().empty(), !withDataDir);
  }
}

}  // namespace
