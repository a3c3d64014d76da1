// ImGuiPainter: draws widgets into an ImGui draw list (screen pixels with y down), with sprites from
// the atlases' GL textures and texts from the widget font atlas. Used inside an ImGui frame.
#pragma once
#include "engine/ui/UiPainter.h"

struct ImDrawList;

namespace engine {

class SpriteTextures;
class UiFonts;

class ImGuiPainter final : public UiPainter {
 public:
  ImGuiPainter(ImDrawList& list, UiFonts& fonts, SpriteTextures& textures, float screenHeight)
      : list_(list), fonts_(fonts), textures_(textures), screenHeight_(screenHeight) {}

  void FillRect(const Rect& screen, Color color) override;
  void DrawSprite(const Rect& screen, const Sprite& sprite, Color color, bool sliced, float pixelScale) override;
  void DrawText(const Rect& screen, std::string_view text, const TextStyle& style) override;

 private:
  ImDrawList& list_;
  UiFonts& fonts_;
  SpriteTextures& textures_;
  float screenHeight_;
};

// Collects what the texts of a frame need from the widget font atlas; draws nothing.
class GlyphCollector final : public UiPainter {
 public:
  explicit GlyphCollector(UiFonts& fonts) : fonts_(fonts) {}
  void FillRect(const Rect&, Color) override {}
  void DrawSprite(const Rect&, const Sprite&, Color, bool, float) override {}
  void DrawText(const Rect& screen, std::string_view text, const TextStyle& style) override;

 private:
  UiFonts& fonts_;
};

}  // namespace engine
