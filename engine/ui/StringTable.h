// StringTable: the player-facing texts of one language, by key, as a designer writes them in
// assets/strings/<language>.yaml: one `key: text` a line (keys like `ui.start`, `level.first_rescue`).
// A text in a scene, a prefab or a table that starts with '@' names a key ("@ui.start"); "@@" keeps a
// literal '@'. Every problem is reported as "file:line:column: what", and a table with problems
// keeps the entries it could read, so one bad line hides no other text.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct StringEntry {
  std::string text;
  int line = 0;  // 1-based, where the key is written
  int column = 0;
};

class StringTable {
 public:
  // `file` names the source in errors; `language` is the table's tag ("en", "zh-Hans").
  static StringTable Parse(std::string_view yaml, std::string file, std::string language,
                           std::vector<std::string>& errors);
  // nullptr when the key is absent.
  const std::string* Find(std::string_view key) const;
  const std::map<std::string, StringEntry, std::less<>>& entries() const { return entries_; }
  const std::string& file() const { return file_; }
  const std::string& language() const { return language_; }

 private:
  std::string file_, language_;
  std::map<std::string, StringEntry, std::less<>> entries_;
};

// Every key of one table that another lacks, reported at the file the key is missing from (its
// first line) and naming where the other table has it.
std::vector<std::string> CompareStringTables(const std::vector<StringTable>& tables);

// The key a text refers to ("@ui.start" -> "ui.start"), or empty for a plain text (and for "@@...").
std::string_view StringKeyOf(std::string_view text);

}  // namespace engine
