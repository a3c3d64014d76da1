// blockrescue-tables: compiles the designers' CSV tables into the table files the game loads, and
// dumps a table file back to CSV.
//
//   blockrescue-tables compile assets/tables/*.csv -o assets/Resources/Data --scenes-dir assets/scenes
//   blockrescue-tables dump assets/Resources/Data/LEVEL.bytes [-o LEVEL.csv] [--table LEVEL]
//
// A CSV file's name says its table (LEVEL.csv -> LEVEL.bytes). compile checks every file before it
// writes any, and rewrites an output only when its bytes change, so builds stay incremental.
// Exit codes: 0 done, 2 bad input or usage (one line per problem on stderr), 1 a file could not be written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "game/data/DataError.h"
#include "game/data/csv/Csv.h"
#include "game/data/csv/TableCsv.h"

namespace fs = std::filesystem;
using namespace TovkaData;

namespace {

constexpr int kBadInput = 2;
constexpr int kWriteFailed = 1;

// One line on stderr, whatever the file names and cells in it hold.
void Say(const std::string& line) { std::cerr << Csv::OneLine(line) << '\n'; }

// The file's bytes, or none with why not ("is a folder", ...).
std::optional<std::string> ReadFile(const fs::path& path, std::string* why = nullptr) {
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  std::string problem;
  if (!fs::exists(status)) {
    problem = "does not exist";
  } else if (fs::is_directory(status)) {
    problem = "is a folder, not a file";
  } else {
    try {
      std::ifstream in(path, std::ios::binary);
      if (in) {
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        if (!in.bad()) return bytes;
      }
    } catch (const std::exception&) {  // libstdc++ reports some read errors by throwing
    }
    problem = "can not be read";
  }
  if (why) *why = problem;
  return std::nullopt;
}

// Writes through a temporary file and a rename, so a reader never sees half a table.
bool WriteFileIfChanged(const fs::path& path, const std::string& bytes, bool& changed) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return false;
  std::optional<std::string> old = ReadFile(path);
  changed = !old || *old != bytes;
  if (!changed) return true;
  fs::path temp = path;
  temp += ".tmp";
  bool written = false;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    written = out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) && out.flush();
  }
  if (written) {
    fs::rename(temp, path, ec);
    if (!ec) return true;
  }
  fs::remove(temp, ec);  // no half-written file is left behind
  return false;
}

int Compile(const std::vector<std::string>& inputs, const std::string& outDir, const std::string& scenesDir) {
  TableCsv::Options options;
  if (!scenesDir.empty()) {
    if (!fs::is_directory(scenesDir)) {
      Say(scenesDir + ": the scenes folder does not exist");
      return kBadInput;
    }
    options.scenesDir = scenesDir;
  }
  struct Output {
    fs::path path;
    std::string bytes;
  };
  std::vector<Output> outputs;
  bool failed = false;
  for (const std::string& input : inputs) {
    const std::string table = fs::path(input).stem().string();
    if (!TableCsv::IsTable(table)) {
      Say(input + ": no table is named \"" + table +
          "\" (files are LEVEL.csv, ITEMS.csv, ITEMS_TYPE.csv, GAME_CONSTANT.csv)");
      failed = true;
      continue;
    }
    std::string why;
    std::optional<std::string> csv = ReadFile(input, &why);
    if (!csv) {
      Say(input + ": " + why);
      failed = true;
      continue;
    }
    try {
      outputs.push_back({fs::path(outDir) / (table + ".bytes"), TableCsv::Compile(table, *csv, input, options)});
    } catch (const std::exception& e) {
      Say(e.what());
      failed = true;
    }
  }
  if (failed) return kBadInput;

  std::error_code ec;
  if (fs::exists(outDir, ec) && !fs::is_directory(outDir, ec)) {
    Say(outDir + ": is a file, not a folder for the tables");
    return kBadInput;
  }
  fs::create_directories(outDir, ec);
  for (const Output& output : outputs) {
    bool changed = false;
    if (!WriteFileIfChanged(output.path, output.bytes, changed)) {
      Say(output.path.string() + ": can not be written");
      return kWriteFailed;
    }
    std::cout << output.path.filename().string() << (changed ? ": written" : ": unchanged") << " ("
              << output.bytes.size() << " bytes)\n";
  }
  return 0;
}

int Dump(const std::string& input, std::string table, const std::string& outFile) {
  if (table.empty()) table = fs::path(input).stem().string();
  if (!TableCsv::IsTable(table)) {
    Say(input + ": no table is named \"" + table + "\" (use --table LEVEL|ITEMS|ITEMS_TYPE|GAME_CONSTANT)");
    return kBadInput;
  }
  std::string why;
  std::optional<std::string> bytes = ReadFile(input, &why);
  if (!bytes) {
    Say(input + ": " + why);
    return kBadInput;
  }
  std::error_code ec;
  if (!outFile.empty() && fs::is_directory(outFile, ec)) {
    Say(outFile + ": is a folder, not a file to write the CSV to");
    return kBadInput;
  }
  std::string csv;
  try {
    csv = TableCsv::Dump(table, std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  } catch (const std::exception& e) {
    Say(input + ": " + e.what());
    return kBadInput;
  }
  if (outFile.empty()) {
    std::cout << csv;
    return std::cout.flush() ? 0 : kWriteFailed;
  }
  bool changed = false;
  if (!WriteFileIfChanged(outFile, csv, changed)) {
    Say(outFile + ": can not be written");
    return kWriteFailed;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Compiles the game's CSV tables into table files and dumps table files back to CSV.",
               "blockrescue-tables"};
  app.require_subcommand(1);

  std::vector<std::string> inputs;
  std::string outDir;
  std::string scenesDir;
  CLI::App* compile = app.add_subcommand("compile", "CSV tables (LEVEL.csv, ...) to <TABLE>.bytes files");
  compile->add_option("csv", inputs, "CSV files, named after their tables")->required();
  compile->add_option("-o,--out", outDir, "folder for the .bytes files")->required();
  compile->add_option("--scenes-dir", scenesDir, "folder of the scene files that every level's SCENE must name");

  std::string dumpInput;
  std::string dumpTable;
  std::string dumpOut;
  CLI::App* dump = app.add_subcommand("dump", "a .bytes table file back to CSV");
  dump->add_option("file", dumpInput, "the table file")->required();
  dump->add_option("--table", dumpTable, "the table's name when the file name does not say it");
  dump->add_option("-o,--out", dumpOut, "CSV file to write (default: standard output)");

  if (auto code = cli::Parse(app, "blockrescue-tables", argc, argv)) return *code;
  try {
    if (*compile) return Compile(inputs, outDir, scenesDir);
    return Dump(dumpInput, dumpTable, dumpOut);
  } catch (const std::exception& e) {  // a fault of the tool: still one line, never an abort
    Say(std::string("internal failure: ") + e.what());
    return kWriteFailed;
  }
}
