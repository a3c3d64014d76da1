/*
 * Cuts a line into coloured runs in one pass from left to right. A stack holds the colours of the
 * tags still open, its top being the current one, and plain characters gather in a buffer. The
 * buffer is flushed under the old colour before each push or pop, and once more at the end.
 */
#include "game/logging/ColorTags.h"

#include <optional>
#include <string_view>
#include <utility>

namespace Utility {
namespace {

std::optional<int> HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// Six digits leave alpha at 1; "#FF000080" gives red 1 and alpha 128/255, about 0.5. Names match
// in lower case only.
std::optional<engine::Color> ReadColor(std::string_view v) {
  if (!v.empty() && v.front() == '#') {
    v.remove_prefix(1);
    if (v.size() != 6 && v.size() != 8) return std::nullopt;
    float parts[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < v.size(); i += 2) {
      auto hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
      if (!hi || !lo) return std::nullopt;
      parts[i / 2] = static_cast<float>(*hi * 16 + *lo) / 255.0f;
    }
    return engine::Color{parts[0], parts[1], parts[2], parts[3]};
  }
  static const std::pair<std::string_view, engine::Color> kNames[] = {
      {"red", engine::Color::red()},
      {"green", engine::Color::green()},
      {"blue", engine::Color::blue()},
      {"yellow", engine::Color::yellow()},
      {"white", engine::Color::white()},
      {"black", engine::Color::black()},
      {"cyan", {0, 1, 1, 1}},
      {"magenta", {1, 0, 1, 1}},
      {"orange", {1, 0.65f, 0, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const auto& [name, color] : kNames)
    if (v == name) return color;
  return std::nullopt;
}

}  // namespace

std::vector<ColoredRun> SplitColorTags(const std::string& line, engine::Color base) {
  std::vector<ColoredRun> runs;
  // `base` stays at the bottom, so open.back() is valid throughout; the size check at the closing
  // tag protects it.
  std::vector<engine::Color> open{base};
  std::string text;
  auto flush = [&] {
    if (text.empty()) return;
    // Joins neighbours of one colour, so an empty tag pair between a and b still gives the single
    // run "ab".
    if (!runs.empty() && runs.back().color == open.back())
      runs.back().text += text;
    else
      runs.push_back({text, open.back()});
    text.clear();
  };
  constexpr std::string_view kOpen = "<color=", kClose = "</color>";
  size_t i = 0;
  while (i < line.size()) {
    const std::string_view rest = std::string_view(line).substr(i);
    if (rest.starts_with(kOpen)) {
      const size_t end = rest.find('>');
      if (end != std::string_view::npos) {
        if (auto color = ReadColor(rest.substr(kOpen.size(), end - kOpen.size()))) {
          flush();
          open.push_back(*color);
          i += end + 1;
          continue;
        }
      }
    } else if (rest.starts_with(kClose) && open.size() > 1) {
      flush();
      open.pop_back();
      i += kClose.size();
      continue;
    }
    // Takes one character even from an unreadable tag, so a readable one that begins inside it is
    // still found.
    text += line[i++];
  }
  flush();
  return runs;
}

}  // namespace Utility
