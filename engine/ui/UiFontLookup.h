// Which font file the GUI draws with. In order:
//   1. BLOCKRESCUE_UI_FONT, a font file named by the player or a test;
//   2. a font shipped with the game: the first .ttf, .ttc or .otf file (by name) in <assets>/fonts/;
//   3. the system's best font for Simplified Chinese, as fontconfig matches ":lang=zh-cn" (on
//      Debian fonts-wqy-microhei's WenQuanYi Micro Hei; any other CJK font serves).
// A named file that cannot be used is skipped with a note, so the search still finds a font.
#pragma once
#include <string>
#include <vector>

namespace engine {

struct UiFontChoice {
  std::string path;           // empty when no font was found
  int index = 0;              // the face inside a collection (.ttc)
  std::string from;           // where it was found ("BLOCKRESCUE_UI_FONT", "the game's fonts folder", "fontconfig")
  bool coversChinese = true;  // false when fontconfig's best match does not claim zh-cn
  std::vector<std::string> notes;  // places skipped on the way, one line each
};

UiFontChoice FindUiFont(const std::string& assetsDir);

}  // namespace engine
