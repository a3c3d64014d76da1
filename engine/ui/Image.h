// Image: a sprite from a sprite atlas (or, without one, a plain rectangle) in the widget's
// rectangle, tinted by its colour. Sliced images keep the sprite's borders unstretched (one sprite
// pixel is one canvas unit) and stretch the middle.
#pragma once
#include <optional>
#include <span>

#include "engine/core/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image final : public Graphic {
 public:
  enum class Type { Simple, Sliced };

  SpriteRef sprite;               // "atlas/name"; empty: a plain rectangle
  Type imageType = Type::Simple;  // not "type": scene files use that key for the component's name
  bool preserveAspect = false;    // Simple only: fit the sprite inside the rectangle

  const char* TypeName() const override { return "Image"; }
  void Describe(FieldVisitor& v) override;
  void Paint(UiPainter& painter, const UiFrame& frame, Color tint) override;

  void SetSprite(const Sprite& s);
  // The resolved sprite; nullopt when `sprite` is empty or does not resolve (logged once per value).
  const std::optional<Sprite>& ResolvedSprite();
  // sizeDelta := the sprite's size in pixels (with the anchors together).
  void SetNativeSize();

 private:
  SpriteRef resolvedFor_;
  std::optional<Sprite> resolved_;
  bool attempted_ = false;
};

std::span<const char* const> EnumNames(Image::Type);

}  // namespace engine
