// The columns of every table row: name, field number in the file, and the member that holds it.
// The reader, the writer and the designers' CSV tool all walk these lists, so a column is declared
// once. Field numbers of a record are 1..N in list order; the writer emits them in that order.
#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

#include "game/data/TovkaData.h"

namespace TovkaData {

template <class Record>
struct Column {
  using Member = std::variant<int32_t Record::*, float Record::*, Text Record::*, std::vector<int32_t> Record::*,
                              std::vector<float> Record::*, std::vector<Text> Record::*>;
  std::string_view name;
  int number;
  Member member;
};

template <class Record>
struct Schema;

template <>
struct Schema<LEVEL_DATA> {
  using R = LEVEL_DATA;
  static constexpr std::array<Column<R>, 10> columns = {{
      {"ID", 1, &R::ID},
      {"NAME", 2, &R::NAME},
      {"DESCRIPTION", 3, &R::DESCRIPTION},
      {"NEXT_ID", 4, &R::NEXT_ID},
      {"CHAPTER_ID", 5, &R::CHAPTER_ID},
      {"INDEX", 6, &R::INDEX},
      {"SCENE", 7, &R::SCENE},
      {"ATLAS", 8, &R::ATLAS},
      {"ICON", 9, &R::ICON},
      {"COMMENT", 10, &R::COMMENT},
  }};
};

template <>
struct Schema<ITEMS_DATA> {
  using R = ITEMS_DATA;
  static constexpr std::array<Column<R>, 8> columns = {{
      {"ID", 1, &R::ID},
      {"NAME", 2, &R::NAME},
      {"DESCRIPTION", 3, &R::DESCRIPTION},
      {"TYPE", 4, &R::TYPE},
      {"INIT_COUNT", 5, &R::INIT_COUNT},
      {"ATLAS", 6, &R::ATLAS},
      {"ICON", 7, &R::ICON},
      {"COMMENT", 8, &R::COMMENT},
  }};
};

template <>
struct Schema<ITEMS_TYPE_DATA> {
  using R = ITEMS_TYPE_DATA;
  static constexpr std::array<Column<R>, 6> columns = {{
      {"ID", 1, &R::ID},
      {"NAME", 2, &R::NAME},
      {"DESCRIPTION", 3, &R::DESCRIPTION},
      {"ATLAS", 4, &R::ATLAS},
      {"ICON", 5, &R::ICON},
      {"COMMENT", 6, &R::COMMENT},
  }};
};

template <>
struct Schema<GAME_CONSTANT_DATA> {
  using R = GAME_CONSTANT_DATA;
  static constexpr std::array<Column<R>, 8> columns = {{
      {"ID", 1, &R::ID},
      {"DESCRIPTION", 2, &R::DESCRIPTION},
      {"INT_VALUE", 3, &R::INT_VALUE},
      {"FLOAT_VALUE", 4, &R::FLOAT_VALUE},
      {"STRING_VALUE", 5, &R::STRING_VALUE},
      {"INT_ARRAY", 6, &R::INT_ARRAY},
      {"FLOAT_ARRAY", 7, &R::FLOAT_ARRAY},
      {"STRING_ARRAY", 8, &R::STRING_ARRAY},
  }};
};

template <class Record>
constexpr std::span<const Column<Record>> ColumnsOf() {
  return Schema<Record>::columns;
}

// The column with a field number, or nullptr for a number the record does not have (skipped on read).
template <class Record>
constexpr const Column<Record>* ColumnByNumber(uint32_t number) {
  constexpr auto& columns = Schema<Record>::columns;
  return number >= 1 && number <= columns.size() ? &columns[number - 1] : nullptr;
}

}  // namespace TovkaData
