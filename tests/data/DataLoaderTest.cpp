// Loading tables from resources: the path asked for, silence on a missing file, one error line and
// no table for a bad one; and the two holders over the shipped tables.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/data/DICT_ITEMS.h"
#include "game/data/DICT_LEVEL.h"
#include "game/data/DataLoader.h"
#include "game/data/TovkaDataSerializer.h"
#include "tests/data/WireBytes.h"
#include "tests/support/engine/LogCapture.h"

using namespace TovkaData;

namespace {

using test_support::LogCapture;

// Feeds DataLoader from memory, so that tests can check which path it asks for and what it does
// with the bytes. The returned source answers one path and reports every other as missing; an
// empty optional for the bytes makes that path missing too. Each test passes it to Load for one
// table type, then looks at the table, the recorded paths or the captured log. The source keeps
// copies of path and bytes but only a pointer to the list, which must outlive it.
DataLoader::ByteSource Serve(std::string path, std::optional<wire::Bytes> bytes, std::vector<std::string>* asked) {
  return [=](std::string_view requested) -> std::optional<std::vector<uint8_t>> {
    // Recorded before the comparison, so that requests which find nothing are listed too.
    asked->emplace_back(requested);
    if (requested != path) return std::nullopt;
    return bytes;
  };
}

TEST(DataLoader, ReadsTheResourceNamedAfterTheContainer) {
  std::vector<std::string> asked;
  const wire::Bytes record = wire::Int(1, 2010101);
  auto items = DataLoader::Load<ITEMS>(Serve("Data/ITEMS", wire::Entry(2010101, &record), &asked));
  ASSERT_TRUE(items);
  EXPECT_EQ(items->Para.At(2010101)->ID, 2010101);
  // This source has no bytes for any path; the call is made for the path it records.
  EXPECT_EQ(DataLoader::Load<GAME_CONSTANT>(Serve("", {}, &asked)), std::nullopt);
  EXPECT_EQ(DataLoader::Load<ITEMS_TYPE>(Serve("", {}, &asked)), std::nullopt);
  EXPECT_EQ(asked, (std::vector<std::string>{"Data/ITEMS", "Data/GAME_CONSTANT", "Data/ITEMS_TYPE"}));
}

TEST(DataLoader, MissingResourceIsNoneAndLogsNothing) {
  // Must exist before the load, or a line logged during it would be missed.
  LogCapture log;
  std::vector<std::string> asked;
  EXPECT_EQ(DataLoader::Load<LEVEL>(Serve("Data/OTHER", wire::Bytes{}, &asked)), std::nullopt);
  EXPECT_TRUE(log.empty());
}

// Zero bytes are a valid table without entries, so callers can tell an empty table from a missing
// one.
TEST(DataLoader, EmptyFileIsAnEmptyTableNotNone) {
  std::vector<std::string> asked;
  auto levels = DataLoader::Load<LEVEL>(Serve("Data/LEVEL", wire::Bytes{}, &asked));
  ASSERT_TRUE(levels);
  EXPECT_TRUE(levels->Para.empty());
}

TEST(DataLoader, RepeatedKeyFailsTheWholeTableWithOneErrorLine) {
  LogCapture log;
  std::vector<std::string> asked;
  const wire::Bytes record = wire::Int(1, 3010101);
  const wire::Bytes bytes = wire::Cat({wire::Entry(3010101, &record), wire::Entry(3010101, &record)});
  // The first entry is not kept: one repeated key discards the whole table.
  EXPECT_EQ(DataLoader::Load<LEVEL>(Serve("Data/LEVEL", bytes, &asked)), std::nullopt);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].type, engine::LogType::Error);
  // Only the start is compared, so text may follow the key.
  EXPECT_TRUE(log[0].message.starts_with("can not Deserialize file LEVEL repeated key 3010101")) << log[0].message;
}

TEST(DataLoader, TruncatedFileIsNoneWithTheReason) {
  LogCapture log;
  std::vector<std::string> asked;
  EXPECT_EQ(DataLoader::Load<ITEMS>(Serve("Data/ITEMS", wire::Bytes{0x0A, 0x09, 0x08}, &asked)), std::nullopt);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].message.starts_with("can not Deserialize file ITEMS ")) << log[0].message;
  EXPECT_NE(log[0].message.find("runs past the end"), std::string::npos);
}

// The holders read the shipped tables through the engine's resources.
TEST(DataHolders, HoldTheShippedTablesInFileOrder) {
  ASSERT_TRUE(DICT_LEVEL::Loaded());
  const LEVEL::Map& levels = DICT_LEVEL::Para();
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(levels.begin()->first, 3010101);
  for (const auto& [key, level] : levels) {
    // An entry's value is itself optional, so it is checked before ID is read.
    ASSERT_TRUE(level) << key;
    EXPECT_EQ(level->ID, key);
  }
  // Equal addresses show that a second call returns the same map, not a reloaded one.
  EXPECT_EQ(&DICT_LEVEL::Para(), &levels) << "loaded once and kept";

  ASSERT_TRUE(DICT_ITEMS::Loaded());
  const std::optional<ITEMS_DATA>* coin = DICT_ITEMS::Para().Find(2010101);
  // Checks the pointer first, then the optional it points to; the next line dereferences both.
  ASSERT_TRUE(coin && *coin);
  EXPECT_GT((*coin)->INIT_COUNT, 0);
}

}  // namespace
