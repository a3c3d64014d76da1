// SpriteTextures: the GL textures of the sprite atlases the widgets draw, made on first use and kept
// while the GUI's graphics are up.
#pragma once
#include <memory>
#include <unordered_map>

#include "engine/ui/GlTexture.h"

namespace engine {

class SpriteAtlas;

class SpriteTextures {
 public:
  // The texture of `atlas` (uploaded now if needed); 0 when it cannot be made.
  unsigned TextureFor(const std::shared_ptr<const SpriteAtlas>& atlas);
  void Clear() { textures_.clear(); }
  size_t size() const { return textures_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const SpriteAtlas> atlas;  // guards against an address reused after ClearCache
    GlTexture texture;
  };
  std::unordered_map<const SpriteAtlas*, Entry> textures_;
};

}  // namespace engine
