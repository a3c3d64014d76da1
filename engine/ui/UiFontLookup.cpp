/*
 * Tries the environment variable, the game's fonts folder and fontconfig in turn, and returns the
 * first font found. The first two are judged as files only, without parsing them, so coversChinese
 * keeps its default of true there; only the fontconfig branch reads language coverage. An empty
 * path tells the caller that nothing was found.
 */
#include "engine/ui/UiFontLookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace engine {
namespace {

namespace fs = std::filesystem;

bool Readable(const fs::path& file) {
  std::error_code ec;
  // On failure file_size returns the largest uintmax_t, which passes the > 0 test, so ec has to be
  // checked last.
  return fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec;
}

bool IsFontFile(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".ttf" || ext == ".ttc" || ext == ".otf";
}

std::string ShippedFont(const std::string& assetsDir) {
  if (assetsDir.empty()) return {};
  std::error_code ec;
  std::vector<fs::path> fonts;
  // A missing fonts folder sets ec and yields an end iterator, so the loop is skipped and no
  // exception is thrown.
  for (const auto& entry : fs::directory_iterator(fs::path(assetsDir) / "fonts", ec))
    if (IsFontFile(entry.path()) && Readable(entry.path())) fonts.push_back(entry.path());
  if (fonts.empty()) return {};
  // Directory order is unspecified; taking the smallest path picks the same font on each run.
  return std::min_element(fonts.begin(), fonts.end())->string();
}

struct PatternDeleter {
  void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// fontconfig's best match for Simplified Chinese; false when fontconfig has no font at all.
bool MatchChinese(UiFontChoice& out) {
  if (!FcInit()) return false;
  Pattern want(FcNameParse(reinterpret_cast<const FcChar8*>(":lang=zh-cn")));
  if (!want) return false;
  // Both substitutions must come before FcFontMatch, which expects a pattern already completed by
  // the configuration and the defaults.
  FcConfigSubstitute(nullptr, want.get(), FcMatchPattern);
  FcDefaultSubstitute(want.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, want.get(), &result));
  if (!match) return false;
  // The string belongs to `match`, as does the language set below, so the path is copied into
  // `out` before `match` is destroyed.
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file) return false;
  int index = 0;
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &index);
  FcLangSet* langs = nullptr;
  const bool chinese = FcPatternGetLangSet(match.get(), FC_LANG, 0, &langs) == FcResultMatch && langs &&
                       FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("zh-cn")) != FcLangDifferentLang;
  out.path = reinterpret_cast<const char*>(file);
  out.index = index;
  out.from = "fontconfig";
  out.coversChinese = chinese;
  return true;
}

}  // namespace

UiFontChoice FindUiFont(const std::string& assetsDir) {
  UiFontChoice c;
  if (const char* env = std::getenv("BLOCKRESCUE_UI_FONT"); env && *env) {
    if (Readable(env)) {
      c.path = env;
      c.from = "BLOCKRESCUE_UI_FONT";
      return c;
    }
    c.notes.push_back(std::string("BLOCKRESCUE_UI_FONT=") + env + " is not a readable font file; looking further");
  }
  if (std::string shipped = ShippedFont(assetsDir); !shipped.empty()) {
    c.path = shipped;
    c.from = "the game's fonts folder";
    return c;
  }
  if (!MatchChinese(c)) c.path.clear();
  return c;
}

}  // namespace engine
