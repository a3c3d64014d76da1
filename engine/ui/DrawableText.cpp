/*
 * Rewrites UTF-8 lazily: the output is created at the first four-byte sequence, and unchanged runs
 * between `copied` and `i` are appended in bulk.
 */
#include "engine/ui/DrawableText.h"

#include <imgui.h>

namespace engine {

bool GlyphsBeyondU16() { return sizeof(ImWchar) > 2; }

std::optional<std::string> DrawableText(std::string_view utf8, unsigned* firstReplaced) {
  if (GlyphsBeyondU16()) return std::nullopt;
  std::optional<std::string> out;
  size_t copied = 0;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // Only a well-formed four-byte sequence is beyond U+FFFF; anything else is ImGui's to judge.
    bool four = lead >= 0xF0 && lead <= 0xF4 && i + 4 <= utf8.size();
    for (size_t k = 1; four && k < 4; ++k) four = (static_cast<unsigned char>(utf8[i + k]) & 0xC0) == 0x80;
    if (!four) {
      // Stepping one byte is enough, since continuation bytes lie below 0xF0 and fail the lead
      // test.
      ++i;
      continue;
    }
    if (!out) {
      out.emplace();
      out->reserve(utf8.size());
      // The bytes F0 9F 98 80 give 0x1F000 | 0x600 = U+1F600. Later replacements leave this value
      // alone because `out` then exists.
      if (firstReplaced)
        *firstReplaced = (lead & 0x07u) << 18 | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu) << 12 |
                         (static_cast<unsigned char>(utf8[i + 2]) & 0x3Fu) << 6 |
                         (static_cast<unsigned char>(utf8[i + 3]) & 0x3Fu);
    }
    out->append(utf8.substr(copied, i - copied));
    out->append("\xEF\xBF\xBD");  // U+FFFD
    i += 4;
    copied = i;
  }
  if (out) out->append(utf8.substr(copied));
  return out;
}

}  // namespace engine
