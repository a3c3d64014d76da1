/*
 * Parses comma-separated text in one forward pass over a single index, and formats text for cells
 * and messages. Parse decides cell by cell whether to read quoted or plain text, then lets a comma
 * continue the record or a line end close it. Quote produces what the quoted branch undoes.
 */
#include "game/data/csv/Csv.h"

namespace TovkaData::Csv {

namespace {

// LF or CRLF at i; a lone CR is ordinary text.
bool IsLineEnd(std::string_view text, size_t i) {
  return text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
}

// Must be called only where IsLineEnd is true: a CR is then known to be followed by LF, so two
// characters can be skipped.
void SkipLineEnd(std::string_view text, size_t& i) { i += text[i] == '\r' ? 2 : 1; }

}  // namespace

std::vector<Record> Parse(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<Record> records;
  size_t i = 0;
  int row = 0;
  while (i < text.size()) {
    // An empty line holds no record, but still counts as a row the way a spreadsheet shows it.
    if (IsLineEnd(text, i)) {
      SkipLineEnd(text, i);
      ++row;
      continue;
    }
    Record record;
    record.row = ++row;
    // Each pass reads one cell. A comma always starts another pass, even at the end of the text,
    // so "a," gives two cells, the second empty.
    while (true) {
      Cell cell;
      const int column = static_cast<int>(record.cells.size()) + 1;
      if (i < text.size() && text[i] == '"') {
        cell.quoted = true;
        ++i;
        while (true) {
          if (i >= text.size()) throw ParseError(row, column, "quoted cell is never closed");
          if (text[i] == '"') {
            // A doubled quote stands for one quote and keeps the cell open: "a""b" reads as a"b. A
            // single one closes the cell.
            if (i + 1 < text.size() && text[i + 1] == '"') {
              cell.text += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          cell.text += text[i++];
        }
        if (i < text.size() && text[i] != ',' && !IsLineEnd(text, i)) {
          throw ParseError(row, column, "text after the closing quote of a cell");
        }
      } else {
        while (i < text.size() && text[i] != ',' && !IsLineEnd(text, i)) {
          if (text[i] == '"') throw ParseError(row, column, "quote inside an unquoted cell (quote the whole cell)");
          cell.text += text[i++];
        }
      }
      record.cells.push_back(std::move(cell));
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      if (i < text.size()) SkipLineEnd(text, i);
      break;
    }
    records.push_back(std::move(record));
  }
  return records;
}

std::string OneLine(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would pass the control character
    // test; the unsigned copy keeps UTF-8 text intact.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      out += "\\x";
      // High digit first, so byte 0x1B becomes \x1B.
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

std::string Quote(std::string_view text, bool forceQuotes) {
  // Empty text is quoted too, because Parse tells "" from a bare empty cell by the quoted flag.
  const bool needs = forceQuotes || text.empty() || text.find_first_of(",\"\r\n") != std::string_view::npos;
  if (!needs) return std::string(text);
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
  return out;
}

}  // namespace TovkaData::Csv
