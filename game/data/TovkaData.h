// The game's design tables: one record struct per table row and one container per table.
// A container's Para maps an id to its row in file order; an entry may hold no row at all (the file
// format allows a key without a record). New records have every number at 0 and every text absent;
// a text keeps the difference between absent (nullopt) and empty ("").
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/OrderedMap.h"

namespace TovkaData {

using Text = std::optional<std::string>;

// One level.
struct LEVEL_DATA {
  static constexpr std::string_view TypeName = "LEVEL_DATA";
  int32_t ID = 0;
  Text NAME;
  Text DESCRIPTION;
  int32_t NEXT_ID = 0;  // 0 marks the last level
  int32_t CHAPTER_ID = 0;
  int32_t INDEX = 0;  // the level's number in analytics
  Text SCENE;
  Text ATLAS;
  Text ICON;
  Text COMMENT;
  bool operator==(const LEVEL_DATA&) const = default;
};

// One kind of item the player can own.
struct ITEMS_DATA {
  static constexpr std::string_view TypeName = "ITEMS_DATA";
  int32_t ID = 0;
  Text NAME;
  Text DESCRIPTION;
  int32_t TYPE = 0;
  int32_t INIT_COUNT = 0;  // count with which the item enters a new bag
  Text ATLAS;
  Text ICON;
  Text COMMENT;
  bool operator==(const ITEMS_DATA&) const = default;
};

// One item type; carried by the format, not loaded by the game.
struct ITEMS_TYPE_DATA {
  static constexpr std::string_view TypeName = "ITEMS_TYPE_DATA";
  int32_t ID = 0;
  Text NAME;
  Text DESCRIPTION;
  Text ATLAS;
  Text ICON;
  Text COMMENT;
  bool operator==(const ITEMS_TYPE_DATA&) const = default;
};

// One named tuning value; carried by the format, not loaded by the game.
// The arrays are never absent: an unset array reads as empty, and assigning {} clears it.
struct GAME_CONSTANT_DATA {
  static constexpr std::string_view TypeName = "GAME_CONSTANT_DATA";
  int32_t ID = 0;
  Text DESCRIPTION;
  int32_t INT_VALUE = 0;
  float FLOAT_VALUE = 0;
  Text STRING_VALUE;
  std::vector<int32_t> INT_ARRAY;
  std::vector<float> FLOAT_ARRAY;
  std::vector<Text> STRING_ARRAY;  // absent elements are not written to a file
  bool operator==(const GAME_CONSTANT_DATA&) const = default;
};

// A table: Para maps each id to its row (or to no row), iterating in file order.
template <class Record>
struct Table {
  using RecordType = Record;
  using Map = OrderedMap<int32_t, std::optional<Record>>;
  Map Para;
  bool operator==(const Table&) const = default;
};

struct LEVEL : Table<LEVEL_DATA> {
  static constexpr std::string_view TypeName = "LEVEL";
};
struct ITEMS : Table<ITEMS_DATA> {
  static constexpr std::string_view TypeName = "ITEMS";
};
struct ITEMS_TYPE : Table<ITEMS_TYPE_DATA> {
  static constexpr std::string_view TypeName = "ITEMS_TYPE";
};
struct GAME_CONSTANT : Table<GAME_CONSTANT_DATA> {
  static constexpr std::string_view TypeName = "GAME_CONSTANT";
};

// One element of a container's Para as it travels in a file: the id and, when present, the row.
template <class Container>
struct ParaEntry {
  int32_t key = 0;
  std::optional<typename Container::RecordType> value;
  bool operator==(const ParaEntry&) const = default;
};

}  // namespace TovkaData
