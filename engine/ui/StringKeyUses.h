// StringKeyUses: where the assets name string keys, to check each against every language's table:
// the `text` fields of scene and prefab files ("@ui.start") and the whole cells of CSV tables
// ("@level.first_rescue.name"), each with its file, line and column.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/ui/StringTable.h"

namespace engine {

struct StringKeyUse {
  std::string key;
  std::string file;
  int line = 0;
  int column = 0;
};

// The uses in one file (.yaml: `text` fields; .csv: cells). A YAML file that does not read adds one
// error and no use.
std::vector<StringKeyUse> FindStringKeyUses(const std::filesystem::path& file, std::vector<std::string>& errors);
// Every .yaml and .csv file under <assets>/scenes, prefabs and tables.
std::vector<StringKeyUse> FindAssetStringKeyUses(const std::filesystem::path& assets, std::vector<std::string>& errors);
// "file:line:column: 'key' is not in en.yaml", for each use a table lacks.
std::vector<std::string> MissingStringKeys(const std::vector<StringKeyUse>& uses,
                                           const std::vector<StringTable>& tables);

// Every <language>.yaml of `dir`, sorted by name, with their problems and the keys one language
// lacks (CompareStringTables) added to `errors`.
std::vector<StringTable> LoadStringTables(const std::filesystem::path& dir, std::vector<std::string>& errors);

}  // namespace engine
