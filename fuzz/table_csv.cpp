// CSV compiler (blockrescue-tables' TableCsv). Every input is compiled as each of the four tables.
// A CSV either compiles or is refused with one line that names the file; a compiled table dumps to a
// CSV that compiles to the very same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzExpect.h"
#include "game/data/csv/TableCsv.h"

namespace {

namespace TableCsv = TovkaData::TableCsv;
constexpr std::string_view kTables[] = {"LEVEL", "ITEMS", "ITEMS_TYPE", "GAME_CONSTANT"};
constexpr std::string_view kFile = "fuzz.csv";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view csv = fuzz::AsText(data, size);
  for (std::string_view table : kTables) {
    std::string bytes;
    try {
      bytes = TableCsv::Compile(table, csv, kFile);
    } catch (const TableCsv::Error& e) {
      const std::string_view what = e.what();
      fuzz::Expect(what.starts_with(std::string(kFile) + ":"),
                   "a refusal that does not name the file: " + std::string(what));
      fuzz::Expect(what.find_first_of("\r\n") == std::string_view::npos,
                   "a refusal on more than one line: " + std::string(what));
      continue;
    }
    std::string dumped, recompiled;
    try {
      dumped = TableCsv::Dump(table, fuzz::AsBytes(bytes));
      recompiled = TableCsv::Compile(table, dumped, "dump.csv");
    } catch (const std::exception& e) {
      fuzz::Broken(std::string(table) + ": a compiled table does not dump and compile again: " + e.what());
    }
    fuzz::Expect(recompiled == bytes, std::string(table) + ": dumped and compiled again, the table has other bytes");
  }
  return 0;
}
