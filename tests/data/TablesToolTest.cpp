// blockrescue-tables as the build and the designers run it: exit codes, one-line errors, and outputs
// rewritten only when their bytes change.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "game/data/csv/TableCsv.h"
#include "tests/data/WireBytes.h"
#include "tests/support/engine/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Starts the built tool through the shell, as a build step would, and checks its exit code, its
// error text and the files it leaves. Each test gets a folder of its own from the fixture: Write
// puts inputs there, Run sends the tool's two output streams to files in it, and Out and Err read
// those back. Each Run overwrites both files, so Out and Err speak for the latest run only.
// Expected bytes and dumps come from TableCsv called in this process, which holds the tool to the
// library's results.
const fs::path kTool = fs::path(BR_TOOLS_DIR) / "blockrescue-tables";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TablesTool : public testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (!fs::exists(kTool)) GTEST_SKIP() << "build blockrescue-tables first";
    fs::create_directories(m_dir / "scenes");
    std::ofstream(m_dir / "scenes/Level_01.yaml") << "objects: []\n";
  }

  // The file is closed when the statement ends, so it is complete before the tool reads it.
  // Folders in the name must exist already, since opening a stream creates none.
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(m_dir / name, std::ios::binary) << text;
    return m_dir / name;
  }
  // Runs the tool with arguments (already quoted); returns its exit code.
  int Run(const std::string& args) {
    const std::string command = Q(kTool) + " " + args + " > " + Q(m_dir / "out.txt") + " 2> " + Q(m_dir / "err.txt");
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code: an exit with 2 usually arrives as 512.
    // A shell ended by a signal gives -1, which no test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() { return ReadFile(m_dir / "out.txt"); }
  std::string Err() { return ReadFile(m_dir / "err.txt"); }
  // A path as one shell word. Built by appending: g++ 12 at -O3 warns falsely on "'" + std::string.
  static std::string Q(const fs::path& p) {
    std::string quoted(1, '\'');
    quoted += p.string();
    quoted += '\'';
    return quoted;
  }

  test_support::TempDir m_dir{"br_tables_tool"};
};

TEST_F(TablesTool, BadCsvExitsWithTwoAndOneLineNamingFileRowAndColumn) {
  const fs::path good = Write("ITEMS.csv", "ID,INIT_COUNT\n2010101,100\n");
  const fs::path bad = Write("LEVEL.csv", "ID,SCENE,NEXT_ID\n3010101,Level_01,3010102\n");
  // The good table comes first on the command line, so a tool that wrote each table as soon as it
  // compiled would leave ITEMS.bytes behind.
  EXPECT_EQ(
      Run("compile " + Q(good) + " " + Q(bad) + " -o " + Q(m_dir / "Data") + " --scenes-dir " + Q(m_dir / "scenes")),
      2);
  // Compares all of the error output, so a second line would fail as well.
  EXPECT_EQ(Err(), bad.string() + ":2: column 3 (NEXT_ID): NEXT_ID 3010102 is no level of this table\n");
  EXPECT_FALSE(fs::exists(m_dir / "Data/ITEMS.bytes")) << "nothing is written when any table is bad";
}

TEST_F(TablesTool, UnknownTableAndBadUsageExitWithTwo) {
  EXPECT_EQ(Run("compile " + Q(Write("SHOP.csv", "ID\n1\n")) + " -o " + Q(m_dir / "Data")), 2);
  EXPECT_NE(Err().find("no table is named \"SHOP\""), std::string::npos) << Err();
  EXPECT_EQ(Run("compile"), 2);
  EXPECT_EQ(Run("frobnicate"), 2);
  // The two bytes open field 1 with a length of 9, and nothing follows.
  EXPECT_EQ(Run("dump " + Q(Write("LEVEL.bytes", "\x0A\x09"))), 2);
}

// Folders where files belong, and cells with line breaks: one line each, exit 2, never an abort.
TEST_F(TablesTool, FoldersAndLineBreaksGiveOneLineAndExitTwo) {
  fs::create_directories(m_dir / "folder/LEVEL.csv");
  // A valid table file, so the dump to a folder below can fail only because of its target.
  const fs::path bytes = Write("ITEMS.bytes", TovkaData::TableCsv::Compile("ITEMS", "ID\n1\n", "ITEMS.csv"));
  struct Case {
    std::string args, says;
  } cases[] = {
      {"dump " + Q(m_dir / "folder") + " --table LEVEL", "folder: is a folder, not a file"},
      {"compile " + Q(m_dir / "folder/LEVEL.csv") + " -o " + Q(m_dir / "Data"), "LEVEL.csv: is a folder, not a file"},
      {"compile " + Q(m_dir / "none/LEVEL.csv") + " -o " + Q(m_dir / "Data"), "LEVEL.csv: does not exist"},
      {"dump " + Q(bytes) + " -o " + Q(m_dir / "folder"), "folder: is a folder, not a file"},
      {"compile " + Q(Write("ITEMS.csv", "\"I\nD\",NAME\n1,a\n")) + " -o " + Q(m_dir / "Data"),
       "ITEMS.csv:1: column 1 (I\\nD): unknown column \"I\\nD\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), 2) << c.args << "\n" << Err();
    const std::string err = Err();
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    // The first line break must also be the last character.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
  }
}

TEST_F(TablesTool, CompileRewritesOnlyChangedTablesAndDumpGivesTheCsvBack) {
  const std::string csv = "ID,NAME,SCENE\n3010101,\"a, b\",Level_01\n";
  const fs::path source = Write("LEVEL.csv", csv);
  const std::string args = "compile " + Q(source) + " -o " + Q(m_dir / "Data") + " --scenes-dir " + Q(m_dir / "scenes");
  // The Data folder does not exist yet; the tool has to create it.
  ASSERT_EQ(Run(args), 0) << Err();
  const fs::path bytes = m_dir / "Data/LEVEL.bytes";
  EXPECT_EQ(ReadFile(bytes), TovkaData::TableCsv::Compile("LEVEL", csv, "LEVEL.csv"));

  const auto old = fs::last_write_time(bytes);
  // Moved back an hour so that a rewrite shows even where file times are coarse.
  fs::last_write_time(bytes, old - std::chrono::hours(1));
  ASSERT_EQ(Run(args), 0) << Err();
  EXPECT_EQ(fs::last_write_time(bytes), old - std::chrono::hours(1)) << "unchanged content is not rewritten";

  ASSERT_EQ(Run("dump " + Q(bytes)), 0) << Err();
  const std::string dumped = Out();
  EXPECT_EQ(dumped, TovkaData::TableCsv::Dump("LEVEL", wire::View(ReadFile(bytes))));
  fs::create_directories(m_dir / "again");
  // The copy keeps the stem LEVEL, from which the tool takes the table's name, and so needs a
  // folder of its own.
  const fs::path again = Write("again/LEVEL.csv", dumped);
  ASSERT_EQ(Run("compile " + Q(again) + " -o " + Q(m_dir / "Again")), 0) << Err();
  EXPECT_EQ(ReadFile(m_dir / "Again/LEVEL.bytes"), ReadFile(bytes)) << "compile -> dump -> compile";
}

}  // namespace
