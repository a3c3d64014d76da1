// DrawableText: what the font atlas can hold of a text. Debian's Dear ImGui (1.86) is built with
// 16-bit glyphs (ImWchar without IMGUI_USE_WCHAR32): a code point above U+FFFF (an emoji, a CJK
// Extension B ideograph such as U+20000) would be cut to its low 16 bits and draw as some other
// character. Such code points are drawn as U+FFFD instead, and the first text that has one says
// so once in the log. An ImGui built with IMGUI_USE_WCHAR32 (and a font that has the glyphs)
// draws them as they are, and then nothing is replaced.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// True when the linked Dear ImGui keeps glyphs above U+FFFF.
bool GlyphsBeyondU16();

// The text with every code point the atlas cannot hold replaced by U+FFFD, or nullopt when it holds
// them all (the usual case: one scan, no copy). `firstReplaced` receives the first one replaced.
std::optional<std::string> DrawableText(std::string_view utf8, unsigned* firstReplaced = nullptr);

}  // namespace engine
