// The two save files: load order main, backup, new record; save order main, then backup.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "engine/save/FileIo.h"
#include "engine/save/SaveError.h"
#include "game/save/GameSaver.h"
#include "game/save/GameSaverStorage.h"
#include "game/save/PlayerJson.h"
#include "tests/save/SaveTestSupport.h"

namespace {

using LogCapture = test_support::GameLogCapture;
using save_test::ReadBytes;
using save_test::WriteBytes;
using test_support::TempDir;

// Runs the storage of the main and backup files against a temporary directory, then the GameSaver
// that sits on top of it. Most tests save a known record, damage or remove files, and load through
// a newly built storage, so that the result can come only from disk. Write failures are injected
// through the writer that the storage accepts. The log is checked along with the files, because
// its lines tell which path a load or save took.
constexpr const char* kMain = "SaveData_1";
constexpr const char* kBackUp = "SaveData_1_BackUp";

// The coin count is the one value that varies, so it tells which save a file holds, such as 700
// for an older one and 5 for a newer one.
ObjPlayer SomePlayer(int32_t coins) {
  ObjPlayer player;
  player.saveTimeStamp = "1700000000000";
  player.bag.items = {ObjItem(2020202, 1), ObjItem(2010101, coins)};
  player.levels.levels = {ObjLevelRecord(3010102), ObjLevelRecord(3010101)};
  player.levels.levels[0].levelState = LevelState::Unlock;
  player.levels.levels[1].levelState = LevelState::Passed;
  player.levels.currentLevelID = 3010102;
  return player;
}

// Builds and initialises a storage in one expression. The temporary lives until the end of the
// full expression, so Storage(dir)->Load() is valid, and each use starts without state from the
// one before.
class Storage {
 public:
  explicit Storage(const TempDir& dir, engine::SaveGame::FileWriter writer = {}, std::vector<std::string> oldNames = {})
      : storage_({.directory = dir.path(),
                  .encoderPassword = "k!t*pw&z#q",
                  .writer = std::move(writer),
                  .oldSaveDataNames = std::move(oldNames)}) {
    storage_.Init();
  }
  GameSaverStorage* operator->() { return &storage_; }

 private:
  GameSaverStorage storage_;
};

// A writer that fails for one of the two files and writes the other normally.
engine::SaveGame::FileWriter FailingFor(std::string identifier) {
  // The identifier is captured by value because the returned function outlives this call. The
  // throw comes before any write, so the file for that name keeps its old bytes.
  return [identifier](const std::filesystem::path& path, std::string_view bytes) {
    if (path.filename() == identifier) throw engine::SaveError("injected: no space left on device");
    engine::WriteFileAtomically(path, bytes);
  };
}

TEST(GameSaverStorage, AFirstStartGivesANewRecordAndWritesNothing) {
  TempDir dir;
  LogCapture log;
  EXPECT_EQ(Storage(dir)->Load(), ObjPlayer());
  EXPECT_TRUE(log.Contains("[Tovka] 没有存档，创建一份新的存档"));
  // Missing files on a first start are not a failure, so no line may contain the word for one.
  EXPECT_FALSE(log.Contains("失败"));
  EXPECT_TRUE(dir.Names().empty());
  EXPECT_EQ(Storage(dir)->GetSaveDataPath(), dir.path().string() + "/SaveData_1");
}

TEST(GameSaverStorage, SavesBothFilesThatLoadBackTheSameRecord) {
  TempDir dir;
  LogCapture log;
  EXPECT_TRUE(Storage(dir)->Save(SomePlayer(700)));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{kMain, kBackUp}));
  EXPECT_NE(ReadBytes(dir / kMain), ReadBytes(dir / kBackUp));  // fresh salt and IV for each
  EXPECT_EQ(Storage(dir)->Load(), SomePlayer(700));
  for (const char* line : {"[Tovka] 开始保存存档......", "[Tovka] 保存主存档成功", "[Tovka] 保存备份存档成功",
                           "[Tovka] 加载主存档成功", "[Tovka] 加载存档结束."})
    EXPECT_TRUE(log.Contains(line)) << line;
}

// Each case saves a good pair, spoils only the main file and expects the backup to supply the same
// record.
TEST(GameSaverStorage, FallsBackToTheBackupWhenTheMainFileIsUnusable) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> spoilMain;
    bool errorLine;  // outer layers raise; unreadable JSON is the library's own message
  };
  const Case cases[] = {
      {"cut short", [](const TempDir& d) { WriteBytes(d / kMain, ReadBytes(d / kMain).substr(0, 500)); }, true},
      {"another password",
       [](const TempDir& d) {
         // The file is well formed but encoded under another password, so it cannot be decoded
         // with the storage's own.
         engine::SaveGame({.directory = d.path(), .encoderPassword = "other"}).SaveText(kMain, "{}");
       },
       true},
      {"mistyped JSON",
       [](const TempDir& d) {
         // This one decodes properly; the record's reader then refuses it because name is a
         // number.
         engine::SaveGame({.directory = d.path(), .encoderPassword = "k!t*pw&z#q"}).SaveText(kMain, R"({"name":1})");
       },
       false},
      {"missing", [](const TempDir& d) { std::filesystem::remove(d / kMain); }, false},
  };
  for (const Case& c : cases) {
    TempDir dir;
    Storage(dir)->Save(SomePlayer(700));
    c.spoilMain(dir);
    LogCapture log;
    EXPECT_EQ(Storage(dir)->Load(), SomePlayer(700)) << c.what;
    EXPECT_TRUE(log.Contains("[Tovka] 加载备份存档成功")) << c.what;
    const auto errors = log.Matching("[Tovka] 加载主存档失败:");
    // Asserted, because the lines below index the first match.
    ASSERT_EQ(errors.size(), c.errorLine ? 1u : 0u) << c.what;
    if (c.errorLine) {
      EXPECT_EQ(errors[0].type, engine::LogType::Error);
      // More than 10 bytes must follow the prefix, so an error line with no reason in it fails.
      EXPECT_GT(errors[0].message.size(), std::string("[Tovka] 加载主存档失败:").size() + 10) << "names the error";
      // The password must not leak into the log through an error message.
      EXPECT_EQ(errors[0].message.find("k!t*pw&z#q"), std::string::npos);
    }
  }
}

// Nothing is thrown away: files that neither load are kept aside (with the time in their name)
// before the new record can be written over them, and the log says where.
TEST(GameSaverStorage, BothFilesBrokenAreKeptAsideAndGiveANewRecordThatTheNextSaveWrites) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::string>> files;
  };
  const Case cases[] = {
      {"both broken", {{kMain, "\xEF\xBB\xBFnot a save"}, {kBackUp, ""}}},
      {"main broken, no backup", {{kMain, "\xEF\xBB\xBFnot a save"}}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    for (const auto& [name, bytes] : c.files) WriteBytes(dir / name, bytes);
    LogCapture log;
    EXPECT_EQ(Storage(dir)->Load(), ObjPlayer()) << c.what;
    EXPECT_TRUE(log.Contains("[Tovka] 加载主存档失败:"));
    EXPECT_TRUE(log.Contains("[Tovka] 没有存档，创建一份新的存档"));
    const std::vector<std::string> names = dir.Names();
    // The count equals the number of broken files, so they were renamed and not copied, and no new
    // save has been written yet.
    ASSERT_EQ(names.size(), c.files.size()) << c.what;
    for (const auto& [name, bytes] : c.files) {
      // The name is followed by ".unreadable-", eight digits, a dash and six digits. regex_match
      // needs the whole name to fit, so the pattern for the main file does not match the kept
      // backup.
      const std::regex aside(std::string(name) + R"(\.unreadable-\d{8}-\d{6})");
      auto it =
          std::find_if(names.begin(), names.end(), [&](const std::string& n) { return std::regex_match(n, aside); });
      ASSERT_NE(it, names.end()) << c.what << ": " << name;
      EXPECT_EQ(ReadBytes(dir / *it), bytes);
      const auto said = log.Matching("[Tovka] 存档无法读取，已保留为:" + (dir / *it).string());
      ASSERT_EQ(said.size(), 1u) << c.what;
      EXPECT_EQ(said[0].type, engine::LogType::Error);
    }
    EXPECT_TRUE(Storage(dir)->Save(SomePlayer(1)));
    EXPECT_EQ(Storage(dir)->Load(), SomePlayer(1));
    // Two kept files plus two new ones make 4; with no backup at the start it is 1 + 2 = 3.
    EXPECT_EQ(dir.Names().size(), c.files.size() + 2) << "the kept files stay beside the new ones";
  }
}

TEST(GameSaverStorage, LoadingRemovesTheTemporaryFilesOfASaveThatDiedAndNothingElse) {
  TempDir dir;
  Storage(dir)->Save(SomePlayer(700));
  // A temporary name is a dot, the save's name, a dot and six characters. The first two fit and
  // are removed; "short" has only five characters, and "Other" is not one of the save names.
  for (const char* name : {".SaveData_1.Xy12Zq", ".SaveData_1_BackUp.000000", ".SaveData_1.short", ".Other.abcdef"})
    WriteBytes(dir / name, "half a save");
  LogCapture log;
  EXPECT_EQ(Storage(dir)->Load(), SomePlayer(700));
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{".Other.abcdef", ".SaveData_1.short", kMain, kBackUp}));
  EXPECT_TRUE(log.Contains("[Tovka] 删除保存中断留下的临时文件:" + (dir / ".SaveData_1.Xy12Zq").string()));
  EXPECT_TRUE(log.Contains("[Tovka] 删除保存中断留下的临时文件:" + (dir / ".SaveData_1_BackUp.000000").string()));
  // Leftovers are deleted outright and not kept aside as unreadable saves.
  EXPECT_FALSE(log.Contains("存档无法读取"));
}

TEST(GameSaverStorage, AFailedWriteLeavesTheOtherFilesReadable) {
  struct Case {
    const char* failing;
    const char* errorLine;
    int32_t mainCoins, backupCoins;  // what each file holds afterwards
  };
  const Case cases[] = {
      {kMain, "[Tovka] 保存主存档失败!!!!:injected", 700, 700},  // backup not even tried
      {kBackUp, "[Tovka] 保存备份存档失败!!!!:injected", 5, 700},
  };
  // Both files start with 700 coins, then a save of 5 fails on one of them. If the main file
  // fails, both stay at 700; if the backup fails, the main file already holds 5 and the backup
  // stays at 700.
  for (const Case& c : cases) {
    TempDir dir;
    Storage(dir)->Save(SomePlayer(700));
    LogCapture log;
    EXPECT_FALSE(Storage(dir, FailingFor(c.failing))->Save(SomePlayer(5))) << c.failing;
    EXPECT_EQ(log.Matching(c.errorLine).size(), 1u) << c.failing;
    // Comparing the pointers is enough here because the table stores kMain itself.
    EXPECT_FALSE(log.Contains(std::string(c.failing == kMain ? "保存主存档成功" : "保存备份存档成功")));
    // Reads each file directly, since the storage's own Load could fall back to the backup and
    // hide what the main file holds.
    const engine::SaveGame reader({.directory = dir.path(), .encoderPassword = "k!t*pw&z#q"});
    EXPECT_EQ(reader.Load<ObjPlayer>(kMain), SomePlayer(c.mainCoins)) << c.failing;
    EXPECT_EQ(reader.Load<ObjPlayer>(kBackUp), SomePlayer(c.backupCoins)) << c.failing;
  }
}

TEST(GameSaverStorage, SavingNoRecordTouchesNothing) {
  TempDir dir;
  LogCapture log;
  EXPECT_FALSE(Storage(dir)->Save(nullptr));
  // at(0) throws if the line was not logged, which fails the test as well.
  EXPECT_EQ(log.Matching("[Tovka] 保存存档失败:objPlayer为空，objPlayer == null:True").at(0).type,
            engine::LogType::Error);
  EXPECT_TRUE(dir.Names().empty());
}

TEST(GameSaverStorage, DeletesRetiredSavesBeforeLoading) {
  TempDir dir;
  for (const char* name : {"Old", "Old_backup", "Old_BackUp", "Other"}) WriteBytes(dir / name, "x");
  LogCapture log;
  // "Gone" has no file, and that must not stop the others from being deleted.
  Storage(dir, {}, {"Old", "Gone"})->Load();
  // The retired backups were named with a lower-case suffix; other files stay.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"Old_BackUp", "Other"}));
  EXPECT_TRUE(log.Contains("[Tovka] 开始删除旧存档......"));
  EXPECT_TRUE(log.Contains("[Tovka] 删除文件:" + (dir / "Old").string()));
  EXPECT_TRUE(log.Contains("[Tovka] 删除旧存档结束."));
}

TEST(GameSaver, LoadsOnceOnFirstUseAndNeverSavesBeforeThat) {
  TempDir dir;
  Storage(dir)->Save(SomePlayer(700));
  // The lambda is called on the spot so that the filled table can be const. Its third level is
  // absent from the saved record.
  const auto levels = [] {
    TovkaData::LEVEL::Map table;
    table.Add(3010101, TovkaData::LEVEL_DATA{.ID = 3010101, .NEXT_ID = 3010102});
    table.Add(3010102, TovkaData::LEVEL_DATA{.ID = 3010102, .NEXT_ID = 3010103});
    table.Add(3010103, TovkaData::LEVEL_DATA{.ID = 3010103});
    return table;
  }();
  const TovkaData::ITEMS::Map items;
  GameSaverStorage storage({.directory = dir.path(), .encoderPassword = "k!t*pw&z#q"});
  // The saver is declared after the storage and the tables it is given, so it is destroyed before
  // them.
  GameSaver saver(storage, &levels, &items);

  // With the backup removed, a save that went through would bring it back, so its absence below
  // proves that nothing was written.
  std::filesystem::remove(dir / kBackUp);
  EXPECT_FALSE(saver.Save());
  EXPECT_FALSE(std::filesystem::exists(dir / kBackUp));

  ObjPlayer& record = saver.Record();
  EXPECT_NE(record.saveTimeStamp, "1700000000000");  // stamped at load
  // The save holds two levels and the table three, so loading has added 3010103.
  EXPECT_EQ(record.levels.levels.size(), 3u);        // merged with the table
  EXPECT_EQ(record.bag.items, SomePlayer(700).bag.items);
  // Changes the record in memory only: 700 + 50 = 750. Both files are gone after the next line, so
  // a reload could not give this count.
  record.bag.GetItem(2010101)->Add(50);
  std::filesystem::remove(dir / kMain);
  EXPECT_EQ(saver.Record().bag.GetItem(2010101)->count, 750);  // not reloaded

  EXPECT_TRUE(saver.Save());
  // Load reads the main file; the backup is then read on its own, so that a fallback cannot stand
  // in for either.
  EXPECT_EQ(Storage(dir)->Load(), record);
  EXPECT_EQ(engine::SaveGame({.directory = dir.path(), .encoderPassword = "k!t*pw&z#q"}).Load<ObjPlayer>(kBackUp),
            record);
}

}  // namespace
