/*
 * Holds the loaded string tables and the current language, and turns "@key" texts into words.
 * Tables load on first need through EnsureLoaded, and LoadDirectory also settles the language: one
 * set earlier, then the saved preference, then the system's, then the fallback. Resolve searches
 * the current language first and other tables after it. The revision counter rises on each load
 * and each actual language change.
 */
#include "engine/ui/Strings.h"

#include <SDL_locale.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Runtime.h"
#include "engine/ui/StringKeyUses.h"

namespace engine {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "zh_CN.UTF-8@x" -> {"zh", "cn"}; "zh-Hans-CN" -> {"zh", "hans", "cn"}.
std::vector<std::string> Subtags(std::string_view locale) {
  // Cuts off the encoding and modifier. At least one part always results, possibly empty, so
  // MatchLanguage can index [0].
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::vector<std::string> parts;
  std::string part;
  for (char c : locale) {
    if (c == '_' || c == '-') {
      parts.push_back(Lower(part));
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(Lower(part));
  return parts;
}

}  // namespace

// The order of locales outweighs exactness: with "de_AT" then "en" wanted and tables "de" and
// "en", "de" wins. Separators and case do not matter, so "pt_BR" equals "pt-BR". Returns an empty
// string when nothing fits.
std::string Strings::MatchLanguage(const std::vector<std::string>& locales, const std::vector<std::string>& available) {
  for (const std::string& locale : locales) {
    std::vector<std::string> want = Subtags(locale);
    // "C" and "POSIX" name no language, so the next locale is tried.
    if (want.empty() || want[0].empty() || want[0] == "c" || want[0] == "posix") continue;
    // The exact tag first ("zh-Hans"), then the first table of the same language ("zh" -> zh-Hans).
    for (const std::string& tag : available)
      if (Subtags(tag) == want) return tag;
    for (const std::string& tag : available)
      if (Subtags(tag)[0] == want[0]) return tag;
  }
  return {};
}

std::string Strings::PreferredLanguage(const std::vector<std::string>& available) {
  // The POSIX order first (LC_ALL overrides LC_MESSAGES, which overrides LANG); SDL's list then
  // adds LANGUAGE and, away from Linux, the platform's own setting.
  std::vector<std::string> locales;
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) {
      locales.push_back(v);
      // Only the first non-empty variable counts, even if it later matches no table.
      break;
    }
  if (SDL_Locale* list = SDL_GetPreferredLocales()) {
    // SDL ends the list with an entry whose language is null; country may be null in any entry.
    // The list is one allocation, so a single SDL_free releases it.
    for (SDL_Locale* l = list; l->language; ++l)
      locales.push_back(std::string(l->language) + (l->country ? std::string("_") + l->country : ""));
    SDL_free(list);
  }
  return MatchLanguage(locales, available);
}

std::vector<std::string> Strings::LoadDirectory(const std::string& dir) {
  // Set before anything else because languages() below calls EnsureLoaded, which would otherwise
  // load again without end. It also means a failed load is not repeated on every lookup.
  loaded_ = true;
  tables_.clear();
  // Missing keys may be warned about again after a reload, since the new tables can differ.
  reported_.clear();
  std::vector<std::string> errors;
  tables_ = LoadStringTables(dir, errors);
  for (const std::string& e : errors) Debug::LogError(e);
  // A language set through SetLanguage survives a reload while it still has a table. One picked
  // automatically is worked out afresh each time.
  if (!languageSet_ || !TableOf(language_)) {
    std::string tag;
    if (std::optional<std::string> chosen = Preferences::Get(kPreferenceKey)) {
      if (TableOf(*chosen))
        tag = *chosen;
      else
        Debug::LogWarning("Preferences: language '" + *chosen + "' has no string table; the system's is used");
    }
    if (tag.empty()) tag = PreferredLanguage(languages());
    language_ = tag.empty() ? kFallbackLanguage : tag;
  }
  ++revision_;
  return errors;
}

void Strings::EnsureLoaded() {
  if (!loaded_) LoadDirectory(CurrentAssetsDir() + "/strings");
}

const StringTable* Strings::TableOf(std::string_view tag) const {
  for (const StringTable& t : tables_)
    if (t.language() == tag) return &t;
  return nullptr;
}

std::vector<std::string> Strings::languages() {
  EnsureLoaded();
  std::vector<std::string> tags;
  for (const StringTable& t : tables_) tags.push_back(t.language());
  std::sort(tags.begin(), tags.end());
  return tags;
}

const std::string& Strings::language() {
  EnsureLoaded();
  return language_;
}

// An unknown tag changes nothing. Setting the language already in use leaves the revision alone
// but still marks it as set, so a reload keeps it.
bool Strings::SetLanguage(std::string_view tag) {
  EnsureLoaded();
  if (!TableOf(tag)) return false;
  languageSet_ = true;
  if (language_ != tag) {
    language_ = std::string(tag);
    ++revision_;
  }
  return true;
}

// Unlike SetLanguage, this also saves the tag for later runs, and only after the tag is known to
// have a table.
bool Strings::ChooseLanguage(std::string_view tag) {
  if (!SetLanguage(tag)) return false;
  Preferences::Set(kPreferenceKey, tag);  // a file that cannot be written is said; the choice holds until quit
  return true;
}

// Steps through the sorted tags and wraps: with de, en and fr, fr leads to de. It only names the
// next language; the caller must set it.
std::string Strings::NextLanguage() {
  std::vector<std::string> tags = languages();
  if (tags.empty()) return language_;
  auto it = std::find(tags.begin(), tags.end(), language_);
  return it == tags.end() || it + 1 == tags.end() ? tags.front() : *(it + 1);
}

// The result may point into `text` or into a table, so it must not be kept past a reload or the
// life of `text`. "@@home" becomes "@home".
std::string_view Strings::Resolve(std::string_view text) {
  if (text.empty() || text[0] != '@') return text;
  if (text.size() > 1 && text[1] == '@') return text.substr(1);
  EnsureLoaded();
  std::string_view key = StringKeyOf(text);
  if (const StringTable* t = TableOf(language_))
    if (const std::string* s = t->Find(key)) return *s;
  // The search continues before the warning so that the message can say what will be shown. The
  // remaining tables are tried in load order.
  const StringTable* fallback = TableOf(kFallbackLanguage);
  const std::string* found = fallback ? fallback->Find(key) : nullptr;
  for (size_t i = 0; !found && i < tables_.size(); ++i) found = tables_[i].Find(key);
  // insert succeeds only for a new key, which limits the warning to once per key until the next
  // load, even across language changes.
  if (reported_.insert(std::string(key)).second)
    Debug::LogWarning("no text for '" + std::string(key) + "' in language " + language_ +
                      (found ? ": another language's is shown" : ": the key is shown"));
  return found ? std::string_view(*found) : key;
}

std::string_view Strings::Localize(std::string_view text) {
  Strings* s = Runtime::TryGet<Strings>();
  // Without a Strings instance the text comes back untouched, including any leading '@'.
  return s ? s->Resolve(text) : text;
}

}  // namespace engine
