// SpriteAtlas: one image with named rectangles, loaded from the game's resources. An atlas
// "UI/Common" is the YAML file assets/Resources/UI/Common.yaml:
//
//   image: Common.png            # next to the YAML file; default <atlas name>.png
//   sprites:
//     ButtonGreen: {rect: [0, 0, 192, 96], border: [24, 24, 24, 24]}   # x y w h / left bottom right top
//     Coin: {rect: [200, 0, 64, 64]}
//
// Rectangles are pixels of the image with the origin at its top-left corner. Sprite references
// are "atlas/name" ("UI/Common/Coin"); an atlas path that names no file is also looked up under
// "UI/" ("Common/Coin"). Atlases are decoded once and cached by file; a file that does not parse, an
// image that does not decode or a rectangle outside the image fails the whole atlas with one line.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/ui/Sprite.h"

namespace engine {

class SpriteAtlas : public std::enable_shared_from_this<SpriteAtlas> {
 public:
  // From the YAML text and the image file's bytes; nullptr with `error` set on failure.
  static std::shared_ptr<SpriteAtlas> Parse(std::string name, std::string_view yaml, std::span<const uint8_t> image,
                                            std::string* error = nullptr);
  // Loads "<path>.yaml" and its image from the resources (cached); nullptr, logged, on failure.
  static std::shared_ptr<const SpriteAtlas> Load(std::string_view path);
  // "atlas/name" -> the sprite; nullopt (logged) when the atlas or the sprite is missing.
  static std::optional<Sprite> Find(const SpriteRef& ref);
  static std::optional<Sprite> Find(std::string_view atlas, std::string_view sprite);
  static void ClearCache();

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // RGBA, 8 bits per channel, top row first.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::optional<Sprite> GetSprite(std::string_view name) const;
  std::vector<std::string> spriteNames() const;

 private:
  struct Entry {
    Rect rect;
    Vector4 border;
  };
  std::string name_;
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
  std::map<std::string, Entry, std::less<>> sprites_;
};

}  // namespace engine
