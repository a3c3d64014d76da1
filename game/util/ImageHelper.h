// Tov::ImageHelper: a sprite out of a sprite atlas of the game's resources, by names as the item
// table writes them ("Items", "coin").
#pragma once
#include <optional>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace Tov {

class ImageHelper {
 public:
  // nullopt (logged by the atlas) when the atlas or the sprite does not exist.
  static std::optional<engine::Sprite> GetSprite(std::string_view atlasName, std::string_view spriteName);
};

}  // namespace Tov
