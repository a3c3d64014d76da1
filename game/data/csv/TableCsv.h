// The designers' form of a table: a CSV file named after it (LEVEL.csv), a header row of column names
// and one row per record, compiled to the table file the game loads and dumped back.
//
// Cells: numbers in decimal (an empty cell is 0; ID must be given); for texts an empty unquoted cell
// is absent and "" (quoted) is an empty text; arrays hold their elements separated by '|' (texts
// escape '\' and '|' with a backslash; an empty unquoted cell is an empty array, "" is one empty text).
// Refused, as one line "<file>:<row>: column <n> (<NAME>): <what>": malformed CSV, an unknown or
// repeated column, a text where a number belongs, a repeated ID, a NEXT_ID that names no level of the
// table, a SCENE that is missing, is not a plain name, or (with a scenes folder) has no <SCENE>.yaml.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace TovkaData::TableCsv {

class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Options {
  // When set, every SCENE of the level table must name a file <scenesDir>/<SCENE>.yaml.
  std::optional<std::filesystem::path> scenesDir;
};

// The names a table file may carry: LEVEL, ITEMS, ITEMS_TYPE, GAME_CONSTANT.
bool IsTable(std::string_view name);

// Reads a table's CSV; `file` names it in error lines. Throws Error.
template <class T>
T Read(std::string_view csv, std::string_view file, const Options& options = {});
// Writes every column, in field order; Read gives the same table back. Throws Error for a table that
// CSV cannot express (an entry with no record, or whose key is not its record's ID).
template <class T>
std::string Write(const T& table);

// By table name: CSV text to table file bytes, and back. Throw Error (and DataError for bad bytes).
std::string Compile(std::string_view table, std::string_view csv, std::string_view file, const Options& options = {});
std::string Dump(std::string_view table, std::span<const uint8_t> bytes);

}  // namespace TovkaData::TableCsv
