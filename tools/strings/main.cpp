// blockrescue-strings: checks the game's string tables and the keys the assets use.
//
//   blockrescue-strings check [ASSETS_DIR]
//
// Reads <assets>/strings/<language>.yaml and every scene, prefab and CSV table under <assets>; prints
// one line per problem on stderr, as file:line:column: what (a duplicate key, a text that is not a
// plain string, a key one language lacks, a "@key" of a scene, prefab or table that a language lacks).
// Exit codes: 0 no problem (a summary on stdout), 2 problems or a usage error.
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/core/Paths.h"
#include "engine/ui/StringKeyUses.h"

namespace {

int Check(const std::filesystem::path& assets) {
  std::vector<std::string> errors;
  std::vector<engine::StringTable> tables = engine::LoadStringTables(assets / "strings", errors);
  std::vector<engine::StringKeyUse> uses = engine::FindAssetStringKeyUses(assets, errors);
  for (std::string& e : engine::MissingStringKeys(uses, tables)) errors.push_back(std::move(e));
  for (const std::string& e : errors) std::cerr << e << '\n';
  if (!errors.empty()) return 2;
  std::set<std::string> files;
  for (const auto& u : uses) files.insert(u.file);
  std::cout << (tables.empty() ? 0 : tables.front().entries().size()) << " keys in " << tables.size() << " languages; "
            << uses.size() << " uses in " << files.size() << " files, all found\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Checks the string tables (assets/strings) and the keys the scenes, prefabs and tables use.",
               "blockrescue-strings"};
  app.require_subcommand(1);
  std::string assets;
  CLI::App* check = app.add_subcommand("check", "every language has every key, and every used key is there");
  check->add_option("assets", assets, "the assets folder (default: the game's)");
  if (auto code = cli::Parse(app, "blockrescue-strings", argc, argv)) return *code;
  try {
    return Check(assets.empty() ? engine::DefaultAssetsDir() : assets);
  } catch (const std::exception& e) {  // a fault of the tool: still one line, never an abort
    std::cerr << "blockrescue-strings: internal failure: " << e.what() << '\n';
    return 1;
  }
}
