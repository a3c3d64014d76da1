/*
 * Collects the string keys that asset files mention and checks them against the language tables.
 * FindAssetStringKeyUses gathers files and runs FindStringKeyUses on each, while LoadStringTables
 * reads the tables; MissingStringKeys then joins the two results. Problems are appended to the
 * caller's error list or returned as lines, so one bad file does not stop the rest.
 */
#include "engine/ui/StringKeyUses.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <sstream>

#include "engine/core/AssetFile.h"

namespace engine {
namespace {

// A failed read gives an empty string, dropping any part already read, so callers treat that file
// as an empty one.
std::string ReadAll(const std::filesystem::path& path) {
  std::string text;
  if (!AssetFile::ReadAll(path.string(), text)) text.clear();
  return text;
}

// Visits the whole tree depth first, so a `text` field counts at any depth. YAML marks are
// 0-based, hence the + 1 on line and column.
void Walk(const YAML::Node& node, const std::string& file, std::vector<StringKeyUse>& out) {
  if (node.IsMap()) {
    for (const auto& kv : node) {
      if (kv.first.IsScalar() && kv.first.Scalar() == "text" && kv.second.IsScalar()) {
        std::string_view key = StringKeyOf(kv.second.Scalar());
        if (!key.empty())
          out.push_back({std::string(key), file, kv.second.Mark().line + 1, kv.second.Mark().column + 1});
      }
      Walk(kv.second, file, out);
    }
  } else if (node.IsSequence()) {
    for (const auto& child : node) Walk(child, file, out);
  }
}

}  // namespace

std::vector<StringKeyUse> FindStringKeyUses(const std::filesystem::path& path, std::vector<std::string>& errors) {
  std::vector<StringKeyUse> uses;
  const std::string file = path.string();
  const std::string text = ReadAll(path);
  if (path.extension() == ".csv") {
    // Cells are separated by commas; a key never needs quotes, so a cell "@..." starts right after one.
    int line = 1;
    size_t lineStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        ++line;
        lineStart = i + 1;
        continue;
      }
      // Only an '@' that opens a cell counts, so "a@b" is passed over. In the line "id,@ui.start"
      // the '@' is at offset 3, giving key "ui.start" at column 4.
      if (text[i] != '@' || (i != lineStart && text[i - 1] != ',')) continue;
      // Stopping at '\r' too keeps it out of the key in files with Windows line endings. With no
      // terminator the key runs to the end of the text.
      size_t end = text.find_first_of(",\r\n", i);
      std::string_view key = StringKeyOf(std::string_view(text).substr(i, end == std::string::npos ? end : end - i));
      if (!key.empty()) uses.push_back({std::string(key), file, line, static_cast<int>(i - lineStart) + 1});
    }
    return uses;
  }
  try {
    // The whole file is parsed before Walk starts, so a syntax error leaves `uses` empty.
    Walk(YAML::Load(text), file, uses);
  } catch (const YAML::Exception& e) {
    errors.push_back(file + ":" + std::to_string(e.mark.line + 1) + ":" + std::to_string(e.mark.column + 1) + ": " +
                     e.msg);
  }
  return uses;
}

std::vector<StringKeyUse> FindAssetStringKeyUses(const std::filesystem::path& assets,
                                                 std::vector<std::string>& errors) {
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"scenes", "prefabs", "tables"}) {
    std::error_code ec;
    // A folder that is absent sets ec and contributes no files; it is not reported.
    for (auto it = std::filesystem::recursive_directory_iterator(assets / folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->path().extension() == ".yaml" || it->path().extension() == ".csv") files.push_back(it->path());
  }
  // Directory order is unspecified; sorting keeps the reports in the same order from run to run.
  std::sort(files.begin(), files.end());
  std::vector<StringKeyUse> uses;
  for (const auto& f : files)
    for (StringKeyUse& u : FindStringKeyUses(f, errors)) uses.push_back(std::move(u));
  return uses;
}

// Gives one line per use and table: a key used twice and absent from two tables yields four.
std::vector<std::string> MissingStringKeys(const std::vector<StringKeyUse>& uses,
                                           const std::vector<StringTable>& tables) {
  std::vector<std::string> errors;
  for (const StringKeyUse& u : uses)
    for (const StringTable& t : tables)
      if (!t.Find(u.key))
        errors.push_back(u.file + ":" + std::to_string(u.line) + ":" + std::to_string(u.column) + ": '" + u.key +
                         "' is not in " + std::filesystem::path(t.file()).filename().string());
  return errors;
}

std::vector<StringTable> LoadStringTables(const std::filesystem::path& dir, std::vector<std::string>& errors) {
  std::vector<std::filesystem::path> files;
  std::error_code ec;
  // Subfolders are not searched. A directory that cannot be opened yields no files and ends in the
  // "no string tables" error.
  for (const auto& e : std::filesystem::directory_iterator(dir, ec))
    if (e.path().extension() == ".yaml") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  if (files.empty()) errors.push_back(dir.string() + ": no string tables (<language>.yaml)");
  std::vector<StringTable> tables;
  for (const auto& path : files)
    tables.push_back(StringTable::Parse(ReadAll(path), path.string(), path.stem().string(), errors));
  // Runs after all tables are parsed, since each is compared with the others.
  for (std::string& e : CompareStringTables(tables)) errors.push_back(std::move(e));
  return tables;
}

}  // namespace engine
