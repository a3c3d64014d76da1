// Comma-separated text as spreadsheets write it: cells separated by commas, records by LF or CRLF,
// a cell in double quotes may hold commas, quotes (doubled) and line breaks. The reader keeps whether
// a cell was quoted, because the tables give "" (quoted, empty) and an empty unquoted cell different
// meanings. A leading UTF-8 byte-order mark is ignored; lines with no characters at all are skipped.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace TovkaData::Csv {

struct Cell {
  std::string text;
  bool quoted = false;
};

struct Record {
  int row = 0;  // 1-based, counting records as a spreadsheet counts rows (the header is row 1)
  std::vector<Cell> cells;
};

// A malformed record; row and column (1-based) say where it starts.
class ParseError : public std::runtime_error {
 public:
  ParseError(int row, int column, const std::string& what) : std::runtime_error(what), row(row), column(column) {}
  int row;
  int column;
};

std::vector<Record> Parse(std::string_view text);

// `text` with line breaks, tabs and other control characters written as \n, \r, \t and \xNN, so that an
// error line that shows a cell (a header cell may hold a line break) stays one line.
std::string OneLine(std::string_view text);

// A cell as text that Parse reads back as `text` (quoted when it must be, or when forceQuotes is set).
std::string Quote(std::string_view text, bool forceQuotes = false);

}  // namespace TovkaData::Csv
