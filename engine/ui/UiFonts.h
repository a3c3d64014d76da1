// UiFonts: the fonts the GUI draws with, from a CJK-capable system font (WenQuanYi Micro Hei:
// ASCII and the GB2312 ideographs), rasterised by FreeType through Dear ImGui's font atlas.
//
// Two atlases, because building a font atlas costs in proportion to glyphs × size²:
//   - the immediate-mode font (ImGui's own atlas, one size): Latin, CJK punctuation and the 2,500
//     common simplified ideographs, so debug windows can show most Chinese log lines (about 30 ms,
//     once, when graphics start); more glyphs on request (RequireGuiGlyphs).
//   - the widget atlas: only the glyphs the retained texts have actually used (plus ASCII and
//     punctuation), at the few pixel sizes they are drawn at, so that big titles stay sharp. A text
//     with a new character or a new size schedules a rebuild (a few milliseconds), done before the
//     widgets of that frame are drawn.
// The font file is found once per process (UiFontLookup.h: BLOCKRESCUE_UI_FONT, a font in the
// assets' fonts/ folder, else fontconfig's best match for Simplified Chinese). Without one the GUI
// falls back to ImGui's built-in ASCII font; either way, when the texts use characters the font
// lacks, that is said once.
#pragma once
#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/GlTexture.h"

struct ImFont;
struct ImFontAtlas;

namespace engine {

class UiFonts {
 public:
  UiFonts();
  ~UiFonts();
  UiFonts(const UiFonts&) = delete;
  UiFonts& operator=(const UiFonts&) = delete;

  // Fills ImGui's atlas with the immediate-mode font at `pixelSize` (the atlas is cleared first).
  // False when the system font is missing (the built-in font is used).
  bool BuildGuiFont(ImFontAtlas& atlas, float pixelSize);
  // Glyphs that immediate-mode code will show; true when the gui atlas must be rebuilt for them.
  bool RequireGuiGlyphs(std::string_view utf8);

  // Widget texts: note the glyphs and pixel size a text needs (before Prepare).
  void Require(std::string_view utf8, float pixelSize);
  // Rebuilds the widget atlas when needed and uploads it when a GL context is alive. True when the
  // atlas changed.
  bool Prepare();
  // The widget font closest to `pixelSize` (draw it at pixelSize; ImGui scales the quads).
  ImFont* FontFor(float pixelSize) const;
  ImFontAtlas* widgetAtlas() const { return widgetAtlas_.get(); }
  const GlTexture& widgetTexture() const { return widgetTexture_; }
  void ReleaseTextures() { widgetTexture_.Reset(); }
  int rebuildCount() const { return rebuilds_; }
  bool HasWidgetGlyph(unsigned codepoint) const;

  // The raw bytes of the font file, read once per process; empty when none was found.
  static const std::vector<unsigned char>& FontFile();
  // The face of FontFile() to use (a collection holds several).
  static int FontIndex();

 private:
  static constexpr float kBuckets[] = {16, 24, 32, 48, 64, 96};
  struct LoadedFont {
    std::string path;
    int index = 0;
    std::vector<unsigned char> bytes;
    bool saidUncovered = false;  // the lookup already said the font does not cover Chinese
  };
  static const LoadedFont& Loaded();
  static int BucketFor(float pixelSize);
  // Says once when a text needs a glyph the font does not have.
  void ReportUncoveredGlyphs();
  // Marks the text's code points in `set` (those in `skip` aside); true when any was new.
  bool AddGlyphs(std::string_view utf8, std::bitset<65536>& set, const std::bitset<65536>* skip = nullptr);

  std::bitset<65536> guiGlyphs_;  // beyond the common set
  std::bitset<65536> widgetGlyphs_;
  std::vector<unsigned short> guiRanges_, widgetRanges_;  // must outlive the atlases' builds
  std::unique_ptr<ImFontAtlas> widgetAtlas_;
  std::vector<ImFont*> widgetFonts_;  // per bucket, null when not built
  std::vector<bool> wantedBuckets_;
  GlTexture widgetTexture_;
  bool widgetDirty_ = true;
  bool saidUncovered_ = false;
  int rebuilds_ = 0;
};

}  // namespace engine
