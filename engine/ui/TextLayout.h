// Line breaking for widget texts: lines end at '\n' and, when a width is given, where the next
// character would overflow it. A line breaks after a blank, or before or after a CJK character,
// but never before closing punctuation (，。！？ and the like), which stays with the line it ends.
// A single word wider than the line is cut where it overflows.
#pragma once
#include <string_view>
#include <vector>

struct ImFont;

namespace engine {

struct TextLine {
  std::string_view text;  // without the '\n' and without trailing blanks
  float width = 0;        // pixels at the layout size
};

// `pixelSize` is the drawn size; maxWidth <= 0 means no wrapping.
std::vector<TextLine> BreakLines(const ImFont& font, float pixelSize, std::string_view text, float maxWidth);

}  // namespace engine
