// Colour tags in log lines, as the platform's rich text writes them: "<color=#FF0000>red</color>",
// "<color=#FF000080>" (with alpha) or a name ("<color=red>"), nested. SplitColorTags cuts a line into
// runs of one colour each, the tags themselves taken out; the text outside any tag keeps `base`. A
// tag it cannot read (an unknown name, a bad number, a close without an open) stays in the text as
// written, so nothing of a line is ever lost.
#pragma once
#include <string>
#include <vector>

#include "engine/math/Geometry.h"

namespace Utility {

struct ColoredRun {
  std::string text;
  engine::Color color;
  bool operator==(const ColoredRun&) const = default;
};

std::vector<ColoredRun> SplitColorTags(const std::string& line, engine::Color base);

}  // namespace Utility
