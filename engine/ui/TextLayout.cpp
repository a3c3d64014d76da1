/*
 * Breaks text greedily in one pass, remembering the latest place the line may break and the width
 * up to it, so that an overflow can go back there without measuring again. The resulting lines are
 * views into the caller's text, which must outlive them.
 */
#include "engine/ui/TextLayout.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>

namespace engine {
namespace {

bool IsCjk(unsigned c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Punctuation that must not begin a line.
bool IsClosing(unsigned c) {
  switch (c) {
    case 0x3001:
    case 0x3002:
    case 0xFF0C:
    case 0xFF0E:
    case 0xFF01:
    case 0xFF1F:
    case 0xFF1A:
    case 0xFF1B:
    case 0xFF09:
    case 0x300B:
    case 0x300D:
    case 0x300F:
    case 0x3011:
    case 0x2019:
    case 0x201D:
    case 0x2026:
    case ',':
    case '.':
    case '!':
    case '?':
    case ':':
    case ';':
    case ')':
      return true;
    default:
      return false;
  }
}

std::string_view TrimTrailingBlanks(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::vector<TextLine> BreakLines(const ImFont& font, float pixelSize, std::string_view text, float maxWidth) {
  std::vector<TextLine> lines;
  // GetCharAdvance answers at the font's own size: a font of 32 drawn at 48 has its advances
  // multiplied by 1.5.
  const float scale = pixelSize / font.FontSize;
  const bool wrap = maxWidth > 0;
  auto push = [&](size_t begin, size_t end) {
    std::string_view line = TrimTrailingBlanks(text.substr(begin, end - begin));
    // Measured after trimming, so trailing blanks do not count in the line's width.
    float w = line.empty() ? 0 : font.CalcTextSizeA(pixelSize, FLT_MAX, 0, line.data(), line.data() + line.size()).x;
    lines.push_back({line, w});
  };

  const char* base = text.data();
  const char* end = base + text.size();
  size_t start = 0, breakAt = 0;
  float width = 0, widthAtBreak = 0;
  bool prevBlank = false, prevCjk = false;
  for (const char* p = base; p < end;) {
    unsigned c = 0;
    int n = ImTextCharFromUtf8(&c, p, end);
    if (n <= 0) break;
    size_t i = static_cast<size_t>(p - base);
    p += n;
    if (c == '\n') {
      push(start, i);
      start = breakAt = i + static_cast<size_t>(n);
      width = widthAtBreak = 0;
      prevBlank = prevCjk = false;
      continue;
    }
    bool blank = c == ' ' || c == '\t';
    bool cjk = IsCjk(c);
    if (i > start && (prevBlank || ((cjk || prevCjk) && !IsClosing(c))) && !blank) {
      breakAt = i;
      widthAtBreak = width;
    }
    float advance = font.GetCharAdvance(static_cast<ImWchar>(c)) * scale;
    // Blanks may overhang, since push trims them. Requiring i > start leaves at least one
    // character on each wrapped line, even when maxWidth is narrower than that character.
    if (wrap && !blank && i > start && width + advance > maxWidth) {
      if (breakAt > start) {
        push(start, breakAt);
        // With advances of 10 and maxWidth 100, "hello world" overflows at 'd': "hello" is pushed
        // and 100 - 60 = 40 remains for "worl".
        width -= widthAtBreak;
        start = breakAt;
      } else {
        push(start, i);
        width = 0;
        start = i;
      }
      breakAt = start;
      widthAtBreak = 0;
    }
    width += advance;
    prevBlank = blank;
    prevCjk = cjk;
  }
  // Pushed even when empty, so an empty text gives one empty line and a final '\n' adds one.
  push(start, text.size());
  return lines;
}

}  // namespace engine
