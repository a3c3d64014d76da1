/*
 * Turns widget rectangles, sprites and texts, given in screen pixels with y up, into ImGui draw
 * commands with y down. GlyphCollector takes the same calls but only reports texts to UiFonts.
 * Both painters pass text through DrawableText, so the glyphs asked for match the glyphs drawn.
 */
#include "engine/ui/ImGuiPainter.h"

#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/DrawableText.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/SpriteTextures.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFonts.h"

namespace engine {
namespace {

ImU32 ToImColor(Color c) {
  // Rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128. Without the clamp a channel above 1
  // would spill into its neighbour's bits.
  auto ch = [](float v) { return static_cast<ImU32>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return IM_COL32(ch(c.r), ch(c.g), ch(c.b), ch(c.a));
}

ImTextureID TexId(unsigned id) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)); }

}  // namespace

void ImGuiPainter::FillRect(const Rect& r, Color color) {
  // Flips y: on a screen 1080 high, a rectangle whose yMax is 1000 starts 80 pixels from the top.
  float top = screenHeight_ - r.yMax();
  list_.AddRectFilled(ImVec2(r.x, top), ImVec2(r.xMax(), top + r.height), ToImColor(color));
}

void ImGuiPainter::DrawSprite(const Rect& r, const Sprite& sprite, Color color, bool sliced, float pixelScale) {
  unsigned tex = textures_.TextureFor(sprite.atlas);
  if (!tex) return;
  const float W = static_cast<float>(sprite.atlas->width()), H = static_cast<float>(sprite.atlas->height());
  const Rect& s = sprite.rect;
  float top = screenHeight_ - r.yMax();
  ImU32 col = ToImColor(color);
  float u0 = s.x / W, v0 = s.y / H, u1 = s.xMax() / W, v1 = s.yMax() / H;
  if (!sliced || (sprite.border.x <= 0 && sprite.border.y <= 0 && sprite.border.z <= 0 && sprite.border.w <= 0)) {
    list_.AddImage(TexId(tex), ImVec2(r.x, top), ImVec2(r.xMax(), top + r.height), ImVec2(u0, v0), ImVec2(u1, v1), col);
    return;
  }
  // Borders on screen; shrunk together when the rectangle is smaller than they are.
  float l = sprite.border.x * pixelScale, b = sprite.border.y * pixelScale;
  float rr = sprite.border.z * pixelScale, t = sprite.border.w * pixelScale;
  // Both borders shrink by one factor, which keeps their proportion. Borders of 30 and 10 in a
  // width of 20 give k = 0.5, so 15 and 5, and the middle column gets no width.
  if (l + rr > r.width && l + rr > 0) {
    float k = r.width / (l + rr);
    l *= k;
    rr *= k;
  }
  if (b + t > r.height && b + t > 0) {
    float k = r.height / (b + t);
    b *= k;
    t *= k;
  }
  const float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
  const float ys[4] = {top, top + t, top + r.height - b, top + r.height};
  // The texture cuts use the borders in atlas pixels, not the scaled ones, so a shrunken corner
  // still shows its whole image. Border x, y, z, w are left, bottom, right, top; v grows downwards
  // here, so w makes the first cut.
  const float us[4] = {u0, u0 + sprite.border.x / W, u1 - sprite.border.z / W, u1};
  const float vs[4] = {v0, v0 + sprite.border.w / H, v1 - sprite.border.y / H, v1};
  for (int row = 0; row < 3; ++row)
    for (int colIndex = 0; colIndex < 3; ++colIndex) {
      // Skips cells without area, such as the column of a zero border.
      if (xs[colIndex + 1] <= xs[colIndex] || ys[row + 1] <= ys[row]) continue;
      list_.AddImage(TexId(tex), ImVec2(xs[colIndex], ys[row]), ImVec2(xs[colIndex + 1], ys[row + 1]),
                     ImVec2(us[colIndex], vs[row]), ImVec2(us[colIndex + 1], vs[row + 1]), col);
    }
}

void ImGuiPainter::DrawText(const Rect& r, std::string_view text, const TextStyle& style) {
  ImFont* font = fonts_.FontFor(style.pixelSize);
  if (!font || !fonts_.widgetTexture().valid()) return;
  std::optional<std::string> drawable = DrawableText(text);
  // From here text views the storage of drawable, which must therefore outlive its use below.
  if (drawable) text = *drawable;
  std::vector<TextLine> lines = BreakLines(*font, style.pixelSize, text, style.wrap ? r.width : 0);
  float lineHeight = style.pixelSize * style.lineSpacing;
  // The last line counts its pixel size without the extra spacing: three lines of 20 pixels at
  // spacing 1.5 take 2 * 30 + 20 = 80.
  float total = lineHeight * static_cast<float>(lines.size() - 1) + style.pixelSize;
  // The factor is the share of spare height put above the text. Text taller than the rectangle
  // makes the spare negative and, unless the factor is 0, starts above its top edge.
  float y = screenHeight_ - r.yMax() + (r.height - total) * VerticalFactor(style.alignment);
  ImU32 col = ToImColor(style.color);
  list_.PushTextureID(TexId(fonts_.widgetTexture().id()));
  for (const TextLine& line : lines) {
    // Whole pixels keep the glyphs sharp.
    float x = std::round(r.x + (r.width - line.width) * HorizontalFactor(style.alignment));
    // An empty line draws nothing but still moves y down.
    if (!line.text.empty())
      list_.AddText(font, style.pixelSize, ImVec2(x, std::round(y)), col, line.text.data(),
                    line.text.data() + line.text.size());
    y += lineHeight;
  }
  list_.PopTextureID();
}

void GlyphCollector::DrawText(const Rect&, std::string_view text, const TextStyle& style) {
  unsigned first = 0;
  if (std::optional<std::string> drawable = DrawableText(text, &first)) {
    static bool said = false;  // once per process: the build, not the text, is the cause
    if (!said) {
      said = true;
      Debug::LogWarning(
          fmt::format("text has U+{:04X} (above U+FFFF): this Dear ImGui keeps 16-bit glyphs "
                      "(built without IMGUI_USE_WCHAR32), so such characters draw as U+FFFD",
                      first));
    }
    fonts_.Require(*drawable, style.pixelSize);
    return;
  }
  fonts_.Require(text, style.pixelSize);
}

}  // namespace engine
