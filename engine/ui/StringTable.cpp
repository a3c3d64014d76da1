/*
 * Parses one language's key and text pairs, looks them up, and compares languages with each other.
 * Parse appends a positioned message for each entry it rejects and carries on with the next.
 * CompareStringTables then works on the entries that were kept, so a rejected entry can also show
 * up there as a missing key.
 */
#include "engine/ui/StringTable.h"

#include <yaml-cpp/yaml.h>

#include <cctype>

namespace engine {
namespace {

std::string Where(const std::string& file, const YAML::Mark& m) {
  return file + ":" + std::to_string(m.line + 1) + ":" + std::to_string(m.column + 1) + ": ";
}

// Accepts "ui.start" but not ".start" or "ui.". The cast matters because isalnum is undefined for
// negative char values.
bool IsKey(std::string_view key) {
  if (key.empty() || key.front() == '.' || key.back() == '.') return false;
  for (char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-') return false;
  return true;
}

}  // namespace

StringTable StringTable::Parse(std::string_view yaml, std::string file, std::string language,
                               std::vector<std::string>& errors) {
  StringTable table;
  table.file_ = std::move(file);
  table.language_ = std::move(language);
  YAML::Node root;
  try {
    root = YAML::Load(std::string(yaml));
  } catch (const YAML::Exception& e) {
    errors.push_back(Where(table.file_, e.mark) + e.msg);
    return table;
  }
  // An empty file, or one with only comments, is an empty table and not an error.
  if (!root || root.IsNull()) return table;
  if (!root.IsMap()) {
    errors.push_back(Where(table.file_, root.Mark()) + "a string table is a mapping of `key: text` lines");
    return table;
  }
  for (const auto& kv : root) {
    const YAML::Mark at = kv.first.Mark();
    if (!kv.first.IsScalar() || !IsKey(kv.first.Scalar())) {
      errors.push_back(Where(table.file_, at) +
                       "a key is letters, digits, '_', '-' and dots between them (e.g. ui.start)");
      continue;
    }
    const std::string& key = kv.first.Scalar();
    // A key with nothing after its colon is null, not scalar, and is refused; a quoted empty
    // string is accepted.
    if (!kv.second.IsScalar()) {
      errors.push_back(Where(table.file_, kv.second.Mark()) + "the text of '" + key + "' must be a plain string");
      continue;
    }
    auto [it, fresh] = table.entries_.emplace(key, StringEntry{kv.second.Scalar(), at.line + 1, at.column + 1});
    if (!fresh)
      errors.push_back(Where(table.file_, at) + "duplicate key '" + key + "' (first at line " +
                       std::to_string(it->second.line) + ")");
  }
  return table;
}

// The pointer refers to text inside the table and lasts only as long as that entry does.
const std::string* StringTable::Find(std::string_view key) const {
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second.text;
}

// Checks every ordered pair, so gaps are found in both directions. A key held by two tables and
// absent from a third is reported twice, once for each table that has it.
std::vector<std::string> CompareStringTables(const std::vector<StringTable>& tables) {
  std::vector<std::string> errors;
  for (const StringTable& has : tables)
    for (const StringTable& lacks : tables) {
      if (&has == &lacks) continue;
      for (const auto& [key, entry] : has.entries())
        if (!lacks.Find(key))
          errors.push_back(lacks.file() + ":1:1: missing key '" + key + "' (" + has.file() + ":" +
                           std::to_string(entry.line) + ":" + std::to_string(entry.column) + " has it)");
    }
  return errors;
}

// A lone "@" also gives an empty key. The result is a view into `text`, which must outlive it.
std::string_view StringKeyOf(std::string_view text) {
  if (text.size() < 2 || text[0] != '@' || text[1] == '@') return {};
  return text.substr(1);
}

}  // namespace engine
