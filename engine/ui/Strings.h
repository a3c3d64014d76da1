// Strings: the player's language and the string tables it reads (see StringTable.h). A text that
// names a key ("@ui.start") is looked up when it is drawn, so switching the language changes every
// text on screen in the next frame, with no reload; the objects keep their keys.
//
// The tables are read on first use from <assets>/strings/<language>.yaml, one file per language.
// The language is the player's choice, kept as `language` in Preferences.yaml (ChooseLanguage), else
// the system locale's (PreferredLanguage), else English. A key missing from the language's table is drawn as
// the other tables have it (English first), else as the key itself, and said once in the log.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "engine/ui/StringTable.h"

namespace engine {

class Strings final : public System {
 public:
  static constexpr const char* kFallbackLanguage = "en";
  static constexpr const char* kPreferenceKey = "language";  // in Preferences.yaml

  // Reads every <language>.yaml of `dir` in place of what was loaded; each problem is logged (one
  // line, file:line:column) and returned, a missing key of one language among them. Then the
  // language is the one set, else the preferences', else the locale's, else English.
  std::vector<std::string> LoadDirectory(const std::string& dir);
  // The language tags that have a table, sorted.
  std::vector<std::string> languages();
  const std::string& language();
  // False, and the language unchanged, for a tag without a table.
  bool SetLanguage(std::string_view tag);
  // The player's choice: SetLanguage, and the language kept in the preferences for the next run.
  bool ChooseLanguage(std::string_view tag);
  // The language after the current one in languages(), round to the first.
  std::string NextLanguage();
  // Bumped by every change of language or tables.
  uint64_t revision() const { return revision_; }

  // A plain text as it is, "@@x" as "@x", "@key" as the current language's text.
  std::string_view Resolve(std::string_view text);
  // The running runtime's Resolve, or the text unchanged (a key with its '@') without a runtime.
  static std::string_view Localize(std::string_view text);

  // Of `available`, the one the system asks for: the first set of LC_ALL, LC_MESSAGES and LANG, then
  // SDL's preferred locales; "zh_CN.UTF-8" and "zh-Hans" both pick zh-Hans, "en_GB" picks en; "C"
  // and "POSIX" say nothing. Empty when none matches.
  static std::string PreferredLanguage(const std::vector<std::string>& available);
  // The same over given locale names (tested without touching the environment).
  static std::string MatchLanguage(const std::vector<std::string>& locales, const std::vector<std::string>& available);

 private:
  void EnsureLoaded();
  const StringTable* TableOf(std::string_view tag) const;

  bool loaded_ = false;
  bool languageSet_ = false;
  std::vector<StringTable> tables_;
  std::string language_ = kFallbackLanguage;
  std::set<std::string, std::less<>> reported_;  // keys already said missing
  uint64_t revision_ = 0;
};

}  // namespace engine
