// UiPainter: what a widget asks of whoever draws it. The event system and layout never need one;
// with a GL context the ImGui painter turns these calls into ImGui draw-list commands, and tests use
// a recording painter to see what would be drawn, in which order and colour. Rectangles are screen
// pixels with the origin at the bottom left.
#pragma once
#include <string_view>

#include "engine/math/Geometry.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct TextStyle {
  float pixelSize = 32;
  Color color = Color::white();
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  bool wrap = true;  // break lines at the rectangle's width
};

class UiPainter {
 public:
  virtual ~UiPainter() = default;
  virtual void FillRect(const Rect& screen, Color color) = 0;
  // `pixelScale`: screen pixels per sprite pixel, for the unstretched borders of a sliced sprite.
  virtual void DrawSprite(const Rect& screen, const Sprite& sprite, Color color, bool sliced, float pixelScale) = 0;
  virtual void DrawText(const Rect& screen, std::string_view text, const TextStyle& style) = 0;
};

}  // namespace engine
