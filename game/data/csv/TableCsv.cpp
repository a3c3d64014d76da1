/*
 * Converts design tables between CSV text and the binary table format. Compile parses the CSV,
 * fills records through Read and serializes the result; Dump deserializes the bytes and formats
 * them through Write. ReadCell and WriteCell are a matching pair driven by the member type in each
 * schema column, so a change to the text form of one must be made in the other. Helpers throw
 * small cell errors without a position, and Read and Write catch them to add the row or entry and
 * the column.
 */
#include "game/data/csv/TableCsv.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Compat.h"
#include "game/data/TableSchema.h"
#include "game/data/TovkaDataSerializer.h"
#include "game/data/csv/Csv.h"

namespace TovkaData::TableCsv {

namespace {

// Separates array elements inside one cell. Text arrays escape it with a backslash; number arrays
// have no need to.
constexpr char kSeparator = '|';

// A problem with one cell; the caller adds file, row and column.
struct CellError {
  std::string what;
};

// Strips spaces and tabs only, and returns a view into the caller's text, so nothing is copied.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Accepts a cell only if the number uses up all of the trimmed text: "12x" stops before the x and
// is refused, while " 12 " gives 12. Error messages show the text untrimmed, as the designer typed
// it.
template <class Number>
Number ParseNumber(std::string_view text) {
  std::string_view s = Trim(text);
  Number value{};
  const char* end = s.data() + s.size();
  std::from_chars_result result;
  if constexpr (std::is_same_v<Number, float>) {
    result = engine::FromChars(s.data(), end, value);
  } else {
    result = std::from_chars(s.data(), end, value, 10);
  }
  // Tested before the general failure below, which would otherwise report 2147483648 as "not an
  // integer" instead of out of range.
  if (result.ec == std::errc::result_out_of_range) {
    throw CellError{"\"" + std::string(text) + "\" is out of range for a " +
                    (std::is_same_v<Number, float> ? "32-bit float" : "32-bit integer")};
  }
  if (s.empty() || result.ec != std::errc() || result.ptr != end) {
    throw CellError{"\"" + std::string(text) + "\" is not " +
                    (std::is_same_v<Number, float> ? "a number" : "an integer")};
  }
  if constexpr (std::is_same_v<Number, float>) {
    // A NaN's payload does not survive text, and no table value means "infinite".
    if (!std::isfinite(value)) throw CellError{"\"" + std::string(text) + "\" is not a finite number"};
  }
  return value;
}

template <class Number>
std::string FormatNumber(Number value) {
  char buffer[64];
  // Shortest form that reads back to the same bits, so a dump compiles to identical bytes.
  std::to_chars_result result;
  if constexpr (std::is_same_v<Number, float>)
    result = engine::ToChars(buffer, buffer + sizeof buffer, value);
  else
    result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// Returns at least one part and keeps empty ones: "1||3" gives "1", "" and "3", and the empty part
// then fails in ParseNumber. The parts are views into s and must not outlive it.
std::vector<std::string_view> SplitPlain(std::string_view s) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (true) {
    size_t at = s.find(kSeparator, start);
    parts.push_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// Undoes JoinTexts. It starts with one empty text, so an empty string gives one empty element, not
// an empty array; ReadCell has to handle the empty array before calling. The cell a\|b|c gives two
// texts, "a|b" and "c".
std::vector<Text> SplitTexts(std::string_view s) {
  std::vector<Text> parts(1, std::string());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\') {
      // A backslash at the very end has nothing to escape and is refused as well. The length test
      // comes first so that s[i + 1] stays in range.
      if (i + 1 >= s.size() || (s[i + 1] != '\\' && s[i + 1] != kSeparator)) {
        throw CellError{"a backslash in a text array must escape '\\' or '|'"};
      }
      *parts.back() += s[++i];
    } else if (s[i] == kSeparator) {
      parts.emplace_back(std::string());
    } else {
      *parts.back() += s[i];
    }
  }
  return parts;
}

std::string JoinTexts(const std::vector<Text>& texts) {
  std::string out;
  // A flag is needed because out may still be empty after the first text: an empty text followed
  // by "a" must give "|a", not "a".
  bool first = true;
  for (const Text& t : texts) {
    if (!t) continue;  // the file format has no absent elements either
    if (!first) out += kSeparator;
    first = false;
    for (char c : *t) {
      // The escape character is itself escaped, otherwise a text ending in a backslash would
      // swallow the separator after it.
      if (c == '\\' || c == kSeparator) out += '\\';
      out += c;
    }
  }
  return out;
}

// Visits the member pointer held by the column, so the field's type selects the parsing rule at
// compile time. Failures leave as CellError, and Read adds the position.
template <class Record>
void ReadCell(const Column<Record>& column, const Csv::Cell& cell, Record& record) {
  std::visit(
      [&](auto member) {
        auto& field = record.*member;
        using F = std::remove_reference_t<decltype(field)>;
        if constexpr (std::is_same_v<F, Text>) {
          // A bare empty cell means an absent text, while "" means a text that is present and
          // empty.
          if (cell.quoted || !cell.text.empty()) {
            field = cell.text;
          } else {
            field.reset();
          }
        } else if constexpr (std::is_same_v<F, int32_t> || std::is_same_v<F, float>) {
          // Quotes around a number are allowed, but a quoted empty cell is refused because it
          // states a text. A bare empty cell means 0, except for ID, where a silent 0 would become
          // a real key.
          if (cell.quoted && cell.text.empty()) throw CellError{"an empty text where a number belongs"};
          if (cell.text.empty()) {
            if (column.name == "ID") throw CellError{"ID must be given"};
            field = 0;
          } else {
            field = ParseNumber<F>(cell.text);
          }
        } else if constexpr (std::is_same_v<F, std::vector<Text>>) {
          field.clear();
          // A bare empty cell is an empty array; "" is an array holding one empty text.
          if (cell.quoted || !cell.text.empty()) field = SplitTexts(cell.text);
        } else {
          field.clear();
          // Quoting makes no difference for number arrays: either kind of empty cell is an empty
          // array. The test is needed because SplitPlain would return one empty part, which is not
          // a number.
          if (!cell.text.empty()) {
            for (std::string_view part : SplitPlain(cell.text)) {
              field.push_back(ParseNumber<typename F::value_type>(part));
            }
          }
        }
      },
      column.member);
}

// A float that a CSV cell cannot hold (the compiler refuses NaN and infinities).
struct NotFinite {
  float value;
};

// Returns its argument so that the check can wrap a value on its way into FormatNumber. Write
// catches the exception and names the entry and column.
float Finite(float value) {
  if (!std::isfinite(value)) throw NotFinite{value};
  return value;
}

// Writes each field in the form that ReadCell turns back into the same value. The visited member
// type again picks the rule.
template <class Record>
std::string WriteCell(const Column<Record>& column, const Record& record) {
  return std::visit(
      [&](auto member) -> std::string {
        const auto& field = record.*member;
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (std::is_same_v<F, Text>) {
          // An absent text becomes a bare empty cell, whereas Quote gives "" for an empty one.
          return field ? Csv::Quote(*field) : std::string();
        } else if constexpr (std::is_same_v<F, int32_t>) {
          return FormatNumber(field);
        } else if constexpr (std::is_same_v<F, float>) {
          return FormatNumber(Finite(field));
        } else if constexpr (std::is_same_v<F, std::vector<Text>>) {
          // An array whose elements are all absent is written like an empty array, since JoinTexts
          // would leave nothing of it to distinguish.
          bool any = false;
          for (const Text& t : field) any = any || t.has_value();
          // A non-empty array whose join is empty (one empty text) needs its quotes.
          return any ? Csv::Quote(JoinTexts(field), true) : std::string();
        } else {
          std::string out;
          for (size_t i = 0; i < field.size(); ++i) {
            if (i) out += kSeparator;
            if constexpr (std::is_same_v<typename F::value_type, float>)
              out += FormatNumber(Finite(field[i]));
            else
              out += FormatNumber(field[i]);
          }
          return out;
        }
      },
      column.member);
}

// Scene names are plain names, so that a table can never point a path outside the scenes folder.
bool IsPlainName(std::string_view name) {
  // Dots and slashes are outside the allowed set, so "Level_01" passes and "../Level" does not.
  // CheckLevels relies on this before it builds a path from the name.
  if (name.empty()) return false;
  for (char c : name) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// Keeps the file name and gives Read and CheckLevels one error format, such as "items.csv:4:
// column 3 (TYPE): ...".
class Locator {
 public:
  explicit Locator(std::string_view file) : m_file(file) {}
  [[noreturn]] void Fail(int row, int column, std::string_view name, const std::string& what) const {
    // A cross-row check may concern a column the file leaves out (its values are then the defaults).
    std::string line = m_file + ":" + std::to_string(row) + ": column ";
    // Columns count from 1; 0 is the value cellOf holds for a schema column that the header lacks.
    if (column > 0) {
      line += std::to_string(column);
      if (!name.empty()) line += " (" + std::string(name) + ")";
    } else {
      line += std::string(name) + " (not in the file)";
    }
    // The whole line is escaped, not just the message, because the file name and a header cell
    // used as column name are also input.
    throw Error(Csv::OneLine(line + ": " + what));
  }

 private:
  std::string m_file;
};

// Gives the position in the schema, from 0, or -1. The comparison is exact, so case and
// surrounding spaces count.
template <class Record>
int ColumnIndex(std::string_view name) {
  auto columns = ColumnsOf<Record>();
  for (size_t i = 0; i < columns.size(); ++i)
    if (columns[i].name == name) return static_cast<int>(i);
  return -1;
}

// Runs after all rows are read, because NEXT_ID may point to a level further down. rows runs
// parallel to the table's insertion order, which lets i follow the loop. Each level can be
// dereferenced because Read stores a record for every id.
void CheckLevels(const LEVEL& table, const std::vector<int>& rows, const std::vector<int>& cellOf, const Locator& at,
                 const Options& options) {
  const int nextColumn = cellOf[ColumnIndex<LEVEL_DATA>("NEXT_ID")];
  const int sceneColumn = cellOf[ColumnIndex<LEVEL_DATA>("SCENE")];
  size_t i = 0;
  for (const auto& [id, level] : table.Para) {
    const int row = rows[i++];
    // 0 ends the chain and needs no matching row.
    if (level->NEXT_ID != 0 && !table.Para.Contains(level->NEXT_ID)) {
      at.Fail(row, nextColumn, "NEXT_ID", "NEXT_ID " + std::to_string(level->NEXT_ID) + " is no level of this table");
    }
    // Comes before the disk check, which dereferences SCENE and joins it to a path. If the file
    // has no SCENE column, the first level fails here.
    if (!level->SCENE || !IsPlainName(*level->SCENE)) {
      at.Fail(row, sceneColumn, "SCENE",
              level->SCENE ? "\"" + *level->SCENE + "\" is not a scene name (letters, digits, '_' and '-')"
                           : "every level needs a SCENE");
    }
    // Without a scenes folder the names are checked for form alone. The error_code overload
    // returns false when the lookup fails instead of throwing, so such a scene is reported with
    // its row like a missing one.
    if (options.scenesDir) {
      std::error_code ec;
      const std::filesystem::path scene = *options.scenesDir / (*level->SCENE + ".yaml");
      if (!std::filesystem::is_regular_file(scene, ec)) {
        at.Fail(row, sceneColumn, "SCENE",
                "no scene \"" + *level->SCENE + "\" (" + scene.string() + " does not exist)");
      }
    }
  }
}

}  // namespace

bool IsTable(std::string_view name) {
  return name == LEVEL::TypeName || name == ITEMS::TypeName || name == ITEMS_TYPE::TypeName ||
         name == GAME_CONSTANT::TypeName;
}

// Maps the header to schema columns, reads each row into a fresh record, then runs the checks that
// need the whole table. The first problem throws through Locator, so a partly read table is never
// returned.
template <class T>
T Read(std::string_view csv, std::string_view file, const Options& options) {
  using Record = typename T::RecordType;
  const auto columns = ColumnsOf<Record>();
  const Locator at(file);

  std::vector<Csv::Record> records;
  try {
    records = Csv::Parse(csv);
  } catch (const Csv::ParseError& e) {
    at.Fail(e.row, e.column, {}, e.what());
  }
  if (records.empty()) at.Fail(1, 1, {}, "the file is empty; its first row must name the columns");

  // Header: file column -> schema index.
  const Csv::Record& header = records.front();
  // The two maps are inverses with different bases: schemaOf goes from file column to schema
  // index, both from 0, and cellOf from schema index to file column from 1, with 0 for absent. An
  // ITEMS header "NAME,ID" gives schemaOf {1, 0}, cellOf[0] = 2 and cellOf[1] = 1.
  std::vector<int> schemaOf;
  std::vector<int> cellOf(columns.size(), 0);
  for (size_t c = 0; c < header.cells.size(); ++c) {
    const std::string& name = header.cells[c].text;
    const int index = ColumnIndex<Record>(name);
    const int column = static_cast<int>(c) + 1;
    if (index < 0) {
      std::string known;
      for (const auto& col : columns) known += (known.empty() ? "" : ", ") + std::string(col.name);
      at.Fail(header.row, column, name,
              "unknown column \"" + name + "\" for " + std::string(T::TypeName) + " (columns: " + known + ")");
    }
    // A repeated column would let the later cell silently overwrite the earlier one in every row.
    if (cellOf[index] != 0) {
      at.Fail(header.row, column, name, "column repeated (first in column " + std::to_string(cellOf[index]) + ")");
    }
    cellOf[index] = column;
    schemaOf.push_back(index);
  }
  // ID is the first column in every schema, so index 0 stands for it here and in the repeated ID
  // error. Other columns may be left out.
  if (cellOf[0] == 0)
    at.Fail(header.row, static_cast<int>(header.cells.size()) + 1, "ID", "the header has no ID column");

  T table;
  // The header takes one record, and the empty check above keeps the subtraction from wrapping.
  table.Para.reserve(records.size() - 1);
  std::vector<int> rows;
  std::unordered_map<int32_t, int> rowOfId;
  for (size_t r = 1; r < records.size(); ++r) {
    const Csv::Record& record = records[r];
    // Equal lengths are required before schemaOf[c] is indexed. The reported column is the first
    // one missing or in excess: with a header of 8, a row of 6 points to column 7 and a row of 9
    // to column 9.
    if (record.cells.size() != header.cells.size()) {
      const int column = static_cast<int>(std::min(record.cells.size(), header.cells.size())) + 1;
      at.Fail(record.row, column, {},
              "the row has " + std::to_string(record.cells.size()) + " cells, the header " +
                  std::to_string(header.cells.size()));
    }
    // Starts from the defaults for each row, so columns absent from the header hold 0, an absent
    // text or an empty array.
    Record row;
    for (size_t c = 0; c < record.cells.size(); ++c) {
      const Column<Record>& column = columns[schemaOf[c]];
      try {
        ReadCell(column, record.cells[c], row);
      } catch (const CellError& e) {
        at.Fail(record.row, static_cast<int>(c) + 1, column.name, e.what);
      }
    }
    // Copied out before the record is handed over, as the id is still needed for the error and for
    // rowOfId.
    const int32_t id = row.ID;
    if (!table.Para.TryAdd(id, std::move(row))) {
      at.Fail(record.row, cellOf[0], "ID",
              "repeated ID " + std::to_string(id) + " (first in row " + std::to_string(rowOfId[id]) + ")");
    }
    // Set only after the id was accepted, so a later duplicate is reported against the row that
    // first used it.
    rowOfId[id] = record.row;
    rows.push_back(record.row);
  }

  if constexpr (std::is_same_v<T, LEVEL>) CheckLevels(table, rows, cellOf, at, options);
  return table;
}

// Writes all schema columns in schema order, including ones that a source CSV left out. Entries
// are numbered from 1 in error messages, which gives a position even when the key is misleading.
template <class T>
std::string Write(const T& table) {
  using Record = typename T::RecordType;
  const auto columns = ColumnsOf<Record>();
  std::string out;
  for (size_t c = 0; c < columns.size(); ++c) out += (c ? "," : "") + std::string(columns[c].name);
  out += '\n';
  size_t entry = 0;
  for (const auto& [key, record] : table.Para) {
    ++entry;
    // The binary format allows a key without a row, but a CSV line would turn it into a record
    // full of defaults, so it is refused.
    if (!record) throw Error("entry " + std::to_string(entry) + " (key " + std::to_string(key) + ") has no record");
    // The CSV has one ID column for both the key and the record's ID, so a difference between them
    // would be lost on the way back.
    if (record->ID != key) {
      throw Error("entry " + std::to_string(entry) + ": key " + std::to_string(key) + " differs from its ID " +
                  std::to_string(record->ID));
    }
    for (size_t c = 0; c < columns.size(); ++c) {
      if (c) out += ',';
      try {
        out += WriteCell(columns[c], *record);
      } catch (const NotFinite& e) {
        throw Error("entry " + std::to_string(entry) + " (ID " + std::to_string(key) +
                    "): " + std::string(columns[c].name) + " holds " + FormatNumber(e.value) +
                    ", which a CSV table cannot hold (numbers are finite)");
      }
    }
    out += '\n';
  }
  return out;
}

namespace {

// Turns a table name into a type tag for f. The return type is deduced from all branches, so f
// must return the same type for each table.
template <class F>
auto WithTable(std::string_view name, F&& f) {
  if (name == LEVEL::TypeName) return f(std::type_identity<LEVEL>{});
  if (name == ITEMS::TypeName) return f(std::type_identity<ITEMS>{});
  if (name == ITEMS_TYPE::TypeName) return f(std::type_identity<ITEMS_TYPE>{});
  if (name == GAME_CONSTANT::TypeName) return f(std::type_identity<GAME_CONSTANT>{});
  throw Error("unknown table \"" + std::string(name) + "\" (tables: LEVEL, ITEMS, ITEMS_TYPE, GAME_CONSTANT)");
}

}  // namespace

// The table name is resolved before the CSV is parsed, and bytes are produced only once Read has
// accepted the whole file.
std::string Compile(std::string_view table, std::string_view csv, std::string_view file, const Options& options) {
  return WithTable(table, [&](auto type) {
    using T = typename decltype(type)::type;
    return TovkaDataSerializer::Serialize(Read<T>(csv, file, options));
  });
}

// Two kinds of exception can leave here: DataError for malformed bytes, and Error for an unknown
// table or contents that CSV cannot express.
std::string Dump(std::string_view table, std::span<const uint8_t> bytes) {
  return WithTable(table, [&](auto type) {
    using T = typename decltype(type)::type;
    return Write(TovkaDataSerializer::Deserialize<T>(bytes));
  });
}

// Read and Write are defined in this translation unit, so callers elsewhere can link against these
// four tables only. A new table also needs a branch in WithTable and a name in IsTable.
#define TOVKA_TABLE_CSV(T)                                                \
  template T Read<T>(std::string_view, std::string_view, const Options&); \
  template std::string Write<T>(const T&);
TOVKA_TABLE_CSV(LEVEL)
TOVKA_TABLE_CSV(ITEMS)
TOVKA_TABLE_CSV(ITEMS_TYPE)
TOVKA_TABLE_CSV(GAME_CONSTANT)
#undef TOVKA_TABLE_CSV

}  // namespace TovkaData::TableCsv
