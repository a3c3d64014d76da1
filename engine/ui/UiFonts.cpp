/*
 * Loads the font file once per process and builds two atlases from its bytes. For widgets, Require
 * records characters and sizes, Prepare rebuilds and uploads if something new was recorded, and
 * FontFor then picks among the built sizes. For the immediate-mode font, RequireGuiGlyphs only
 * records characters; when it returns true the caller has to run BuildGuiFont again. The recorded
 * sets only grow, so a rebuild keeps the glyphs of earlier texts.
 */
#include "engine/ui/UiFonts.h"

#include <imgui.h>
#include <imgui_freetype.h>
#include <imgui_internal.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "engine/core/AssetFile.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/ui/UiFontLookup.h"

namespace engine {
namespace {

// The range vectors hold unsigned short but are passed to ImGui as ImWchar pointers, which a
// 32-bit ImWchar would break.
static_assert(sizeof(ImWchar) == sizeof(unsigned short), "glyph ranges are kept as 16-bit code points");

// Always in the widget atlas: Latin-1, dashes, quotes and ellipsis, CJK punctuation and the
// full-width forms Chinese texts use for punctuation and digits.
constexpr ImWchar kWidgetBaseRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2030, 0x203A,
                                         0x3000, 0x3011, 0xFF01, 0xFF5E, 0xFFFD, 0xFFFD};

void AddBaseRanges(ImFontGlyphRangesBuilder& b, const ImWchar* ranges, size_t count) {
  // Ranges are inclusive pairs. The counter is wider than ImWchar, so a range ending at 0xFFFF
  // would still terminate.
  for (size_t i = 0; i + 1 < count; i += 2)
    for (unsigned c = ranges[i]; c <= ranges[i + 1]; ++c) b.AddChar(static_cast<ImWchar>(c));
}

// Starts at 1 because zero ends a range list. BuildRanges appends that terminator and it is copied
// into `out`, which matters because AddSystemFont passes a bare pointer without a length. `out`
// must stay unchanged until the atlas is built, since ImGui keeps the pointer.
void FinishRanges(ImFontGlyphRangesBuilder& b, const std::bitset<65536>& extra, std::vector<unsigned short>& out) {
  for (size_t c = 1; c < extra.size(); ++c)
    if (extra[c]) b.AddChar(static_cast<ImWchar>(c));
  ImVector<ImWchar> ranges;
  b.BuildRanges(&ranges);
  out.assign(ranges.begin(), ranges.end());
}

bool AddSystemFont(ImFontAtlas& atlas, float pixelSize, const ImWchar* ranges) {
  const auto& file = UiFonts::FontFile();
  if (file.empty()) return false;
  ImFontConfig cfg;
  cfg.FontDataOwnedByAtlas = false;   // the bytes are shared by every atlas and build
  cfg.FontNo = UiFonts::FontIndex();  // the face of a collection the lookup chose
  cfg.OversampleH = cfg.OversampleV = 1;
  // ImGui never writes through the pointer when it does not own the data.
  void* data = const_cast<unsigned char*>(file.data());
  return atlas.AddFontFromMemoryTTF(data, static_cast<int>(file.size()), pixelSize, &cfg, ranges) != nullptr;
}

}  // namespace

const UiFonts::LoadedFont& UiFonts::Loaded() {
  // Initialised on the first call; a failed search is kept too, so a font installed later is found
  // only by the next run.
  static const LoadedFont font = [] {
    LoadedFont f;
    UiFontChoice choice = FindUiFont(CurrentAssetsDir());
    for (const std::string& note : choice.notes) Debug::LogWarning("UI font: " + note);
    if (!choice.path.empty()) {
      // A file that cannot be read ends up like no file at all: empty bytes, an empty path and the
      // warning below.
      if (!AssetFile::ReadAll(choice.path, f.bytes)) f.bytes.clear();
    }
    if (f.bytes.empty()) {
      Debug::LogWarning(
          "UI font: none found (BLOCKRESCUE_UI_FONT, the game's fonts folder, fontconfig for Chinese): texts fall "
          "back to the built-in ASCII font and Chinese draws as '?'; install fonts-wqy-microhei");
      return f;
    }
    f.path = choice.path;
    f.index = choice.index;
    if (!choice.coversChinese)
      Debug::LogWarning("UI font: no installed font covers Chinese; using " + f.path +
                        " (from fontconfig), where Chinese draws as '?'; install fonts-wqy-microhei");
    // Keeps ReportUncoveredGlyphs from repeating this warning for single characters.
    f.saidUncovered = !choice.coversChinese;
    Debug::Log("UI font: " + f.path + " (face " + std::to_string(f.index) + ", from " + choice.from + ")");
    return f;
  }();
  return font;
}

const std::vector<unsigned char>& UiFonts::FontFile() { return Loaded().bytes; }
int UiFonts::FontIndex() { return Loaded().index; }

UiFonts::UiFonts() : wantedBuckets_(std::size(kBuckets), false) { widgetFonts_.assign(std::size(kBuckets), nullptr); }

// Defined here because destroying the unique_ptr needs the complete ImFontAtlas, which the header
// only declares.
UiFonts::~UiFonts() = default;

bool UiFonts::AddGlyphs(std::string_view utf8, std::bitset<65536>& set, const std::bitset<65536>* skip) {
  bool added = false;
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    unsigned c = 0;
    int n = ImTextCharFromUtf8(&c, p, end);
    if (n <= 0) break;
    p += n;
    // Control characters, code points beyond 16 bits, repeats and skipped ones do not count as
    // new. Text drawn again unchanged therefore returns false and causes no rebuild.
    if (c < 0x20 || c >= set.size() || set[c] || (skip && (*skip)[c])) continue;
    set[c] = true;
    added = true;
  }
  return added;
}

bool UiFonts::BuildGuiFont(ImFontAtlas& atlas, float pixelSize) {
  atlas.Clear();
  atlas.FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
  ImFontGlyphRangesBuilder b;
  b.AddRanges(atlas.GetGlyphRangesChineseSimplifiedCommon());
  FinishRanges(b, guiGlyphs_, guiRanges_);
  bool ok = AddSystemFont(atlas, pixelSize, guiRanges_.data());
  if (!ok) atlas.AddFontDefault();
  atlas.Build();
  return ok;
}

bool UiFonts::RequireGuiGlyphs(std::string_view utf8) {
  // Glyphs of the common set are already there; note only the others.
  static const std::bitset<65536> common = [] {
    std::bitset<65536> set;
    ImFontAtlas probe;
    const ImWchar* r = probe.GetGlyphRangesChineseSimplifiedCommon();
    // The list is pairs ended by a zero, hence the test on r[0].
    for (; r[0]; r += 2)
      for (unsigned c = r[0]; c <= r[1]; ++c) set[c] = true;
    return set;
  }();
  return AddGlyphs(utf8, guiGlyphs_, &common);
}

// Picks the smallest bucket that is not below the size: 33 gives index 3 (48 pixels). Sizes above
// the largest share the last, so 200 gives index 5 (96) and is drawn enlarged.
int UiFonts::BucketFor(float pixelSize) {
  for (size_t i = 0; i < std::size(kBuckets); ++i)
    if (pixelSize <= kBuckets[i]) return static_cast<int>(i);
  return static_cast<int>(std::size(kBuckets)) - 1;
}

void UiFonts::Require(std::string_view utf8, float pixelSize) {
  if (AddGlyphs(utf8, widgetGlyphs_)) widgetDirty_ = true;
  int b = BucketFor(pixelSize);
  // Sizes count by bucket, so a text growing from 33 to 48 pixels needs no rebuild.
  if (!wantedBuckets_[static_cast<size_t>(b)]) {
    wantedBuckets_[static_cast<size_t>(b)] = true;
    widgetDirty_ = true;
  }
}

// Building and uploading are separate steps. While the texture is not valid, after a failed upload
// or ReleaseTextures, each call tries the upload again without rebuilding the atlas.
bool UiFonts::Prepare() {
  bool changed = false;
  if (widgetDirty_ || !widgetAtlas_) {
    widgetDirty_ = false;
    changed = true;
    ++rebuilds_;
    // Replacing the atlas destroys its fonts, so pointers got earlier from FontFor must not be
    // used after this; widgetFonts_ is refilled below.
    widgetAtlas_ = std::make_unique<ImFontAtlas>();
    widgetAtlas_->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
    ImFontGlyphRangesBuilder b;
    AddBaseRanges(b, kWidgetBaseRanges, std::size(kWidgetBaseRanges));
    FinishRanges(b, widgetGlyphs_, widgetRanges_);
    widgetFonts_.assign(std::size(kBuckets), nullptr);
    bool any = false;
    for (size_t i = 0; i < std::size(kBuckets); ++i) {
      if (!wantedBuckets_[i]) continue;
      // Sizes already added remain usable after a failure; the other slots stay null and FontFor
      // passes over them.
      if (!AddSystemFont(*widgetAtlas_, kBuckets[i], widgetRanges_.data())) break;
      widgetFonts_[i] = widgetAtlas_->Fonts.back();
      any = true;
    }
    if (!any) {
      // No system font (or no text yet): one built-in font serves every size.
      ImFont* f = widgetAtlas_->AddFontDefault();
      for (auto& slot : widgetFonts_) slot = f;
    }
    widgetAtlas_->Build();
    // Drops the old texture so that the upload below runs in this same call.
    widgetTexture_.Reset();
    // Has to follow Build, which fills the tables that glyph lookups read.
    ReportUncoveredGlyphs();
  }
  if (!widgetTexture_.valid()) {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    widgetAtlas_->GetTexDataAsRGBA32(&pixels, &w, &h);
    if (widgetTexture_.Upload(w, h, pixels)) {
      widgetAtlas_->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(widgetTexture_.id())));
      // The GPU has it; asking for the pixels again (a lost texture) rebuilds them.
      widgetAtlas_->ClearTexData();
      changed = true;
    }
  }
  return changed;
}

// With only 24 and 64 built, a size of 30 wants 32 and gets 64, while 90 wants 96 and falls back
// to 64.
ImFont* UiFonts::FontFor(float pixelSize) const {
  if (!widgetAtlas_) return nullptr;
  int want = BucketFor(pixelSize);
  // The wanted size, else the next larger one (scaling down stays sharp), else the next smaller.
  for (int i = want; i < static_cast<int>(widgetFonts_.size()); ++i)
    if (widgetFonts_[static_cast<size_t>(i)]) return widgetFonts_[static_cast<size_t>(i)];
  for (int i = want - 1; i >= 0; --i)
    if (widgetFonts_[static_cast<size_t>(i)]) return widgetFonts_[static_cast<size_t>(i)];
  return nullptr;
}

void UiFonts::ReportUncoveredGlyphs() {
  if (saidUncovered_ || Loaded().saidUncovered || FontFile().empty()) return;  // said already
  int missing = 0;
  unsigned first = 0;
  // Begins after the space and looks only at characters that texts have used, not at the base
  // ranges.
  for (size_t c = 0x21; c < widgetGlyphs_.size(); ++c) {
    if (!widgetGlyphs_[c] || HasWidgetGlyph(static_cast<unsigned>(c))) continue;
    if (!missing++) first = static_cast<unsigned>(c);
  }
  if (!missing) return;
  saidUncovered_ = true;
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", first);
  Debug::LogWarning("UI font: " + Loaded().path + " has no glyph for " + std::to_string(missing) +
                    " character(s) of the texts (first " + code +
                    "); they draw as '?': install a font that covers "
                    "them (fonts-wqy-microhei) or name one in BLOCKRESCUE_UI_FONT");
}

bool UiFonts::HasWidgetGlyph(unsigned codepoint) const {
  // FindGlyph would return the fallback glyph for an absent character and make it look present.
  // One size having the glyph is enough, as the built sizes share the same file and ranges.
  for (ImFont* f : widgetFonts_)
    if (f && f->FindGlyphNoFallback(static_cast<ImWchar>(codepoint))) return true;
  return false;
}

}  // namespace engine
