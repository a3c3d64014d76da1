// The tables the game ships: the committed table files are what the CSV sources compile to, they
// hold what the game relies on, and a stock protobuf decoder reads them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "game/data/TovkaDataSerializer.h"
#include "game/data/csv/TableCsv.h"
#include "tests/data/WireBytes.h"

using namespace TovkaData;
namespace fs = std::filesystem;

namespace {

// Holds the committed table files to their CSV sources and to what the game expects of them. One
// test compiles each CSV under tables and compares the result with the .bytes file of the same
// stem; the level and coin tests decode a table through LoadShipped and look at its rows; the last
// hands the .bytes files to protoc. They share only kAssets and write nothing, so their order does
// not matter.
const fs::path kAssets = BR_SOURCE_ASSETS_DIR;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> TableSources() {
  std::vector<fs::path> csvs;
  for (const auto& entry : fs::directory_iterator(kAssets / "tables"))
    if (entry.path().extension() == ".csv") csvs.push_back(entry.path());
  std::sort(csvs.begin(), csvs.end());
  return csvs;
}

// The file name comes from T::TypeName, so LEVEL loads LEVEL.bytes. The string from ReadFile lives
// until the full expression ends, so it outlasts the decoding.
template <class T>
T LoadShipped() {
  return TovkaDataSerializer::Deserialize<T>(
      wire::View(ReadFile(kAssets / "Resources/Data" / (std::string(T::TypeName) + ".bytes"))));
}

TEST(ShippedTables, CommittedFilesAreWhatTheSourcesCompileTo) {
  const std::vector<fs::path> csvs = TableSources();
  ASSERT_FALSE(csvs.empty());
  for (const fs::path& csv : csvs) {
    const std::string table = csv.stem().string();
    const fs::path bytes = kAssets / "Resources/Data" / (table + ".bytes");
    // ReadFile gives an empty string for a file it cannot open, so a missing file is told apart
    // from a differing one here.
    ASSERT_TRUE(fs::exists(bytes)) << bytes;
    TableCsv::Options options{kAssets / "scenes"};
    EXPECT_EQ(TableCsv::Compile(table, ReadFile(csv), csv.string(), options), ReadFile(bytes))
        << table << ": rebuild (target br_tables) and commit the table file";
  }
}

TEST(ShippedTables, LevelsChainFromTheFirstLevelToTheEnd) {
  const LEVEL levels = LoadShipped<LEVEL>();
  ASSERT_FALSE(levels.Para.empty());
  EXPECT_EQ(levels.Para.begin()->first, 3010101);
  std::vector<int32_t> chain;
  std::set<int32_t> seen;
  // Stops at NEXT_ID 0, or when insert refuses an id already seen, so a chain that loops back
  // cannot run forever.
  for (int32_t id = 3010101; id != 0 && seen.insert(id).second;) {
    const std::optional<LEVEL_DATA>* level = levels.Para.Find(id);
    ASSERT_TRUE(level && *level) << id;
    EXPECT_EQ((*level)->ID, id);
    EXPECT_TRUE(fs::exists(kAssets / "scenes" / (*(*level)->SCENE + ".yaml"))) << *(*level)->SCENE;
    chain.push_back(id);
    id = (*level)->NEXT_ID;
  }
  // Each id in seen was found in the table, so equal sizes mean no level lies off the chain.
  EXPECT_EQ(seen.size(), levels.Para.size()) << "every level is reached from the first, and the chain ends";
  // The campaign: played in file order, numbered 1, 2, 3 ... along the chain, chapters never going back.
  std::vector<int32_t> inFileOrder;
  for (const auto& [id, row] : levels.Para) inFileOrder.push_back(id);
  EXPECT_EQ(chain, inFileOrder);
  EXPECT_GE(chain.size(), 20u);
  int chapter = 1;
  for (size_t i = 0; i < chain.size(); ++i) {
    const auto& row = levels.Para.At(chain[i]);
    EXPECT_EQ(row->INDEX, static_cast<int32_t>(i + 1)) << chain[i];
    // Chapters 1, 1, 2, 3 pass; a step from 1 to 3 or from 2 back to 1 fails.
    EXPECT_TRUE(row->CHAPTER_ID == chapter || row->CHAPTER_ID == chapter + 1) << chain[i];
    chapter = row->CHAPTER_ID;
  }
  EXPECT_EQ(chapter, 3);
}

TEST(ShippedTables, ItemsHoldTheCoin) {
  const ITEMS items = LoadShipped<ITEMS>();
  const std::optional<ITEMS_DATA>* coin = items.Para.Find(2010101);
  ASSERT_TRUE(coin && *coin);
  EXPECT_EQ((*coin)->INIT_COUNT, 100);
  EXPECT_TRUE((*coin)->ATLAS && (*coin)->ICON);
}

std::optional<fs::path> FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return std::nullopt;
  std::string dirs = path;
  size_t start = 0;
  // With <=, a trailing colon still yields its empty last entry: for "/bin:" start reaches 5, the
  // size. An empty entry leaves the bare program name, which is looked up in the current folder.
  while (start <= dirs.size()) {
    size_t colon = dirs.find(':', start);
    fs::path candidate = fs::path(dirs.substr(start, colon - start)) / program;
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return std::nullopt;
}

// Built by appending: g++ 12 at -O3 warns falsely on "'" + std::string.
std::string ShellWord(const fs::path& p) {
  std::string quoted(1, '\'');
  quoted += p.string();
  quoted += '\'';
  return quoted;
}

TEST(ShippedTables, StockProtobufDecoderReadsEveryTable) {
  const std::optional<fs::path> protoc = FindOnPath("protoc");
  if (!protoc) GTEST_SKIP() << "protoc is not on PATH";
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(kAssets / "Resources/Data")) {
    if (entry.path().extension() != ".bytes") continue;
    const std::string command = ShellWord(*protoc) + " --decode_raw < " + ShellWord(entry.path()) + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << entry.path();
    ++checked;
  }
  // Keeps the test from passing when the loop found no table files.
  EXPECT_GE(checked, 2);
}

}  // namespace
