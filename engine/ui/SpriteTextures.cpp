/*
 * Maps each live atlas to one GL texture, discarding an entry whose atlas has gone or whose
 * texture is no longer valid before uploading again.
 */
#include "engine/ui/SpriteTextures.h"

#include "engine/ui/SpriteAtlas.h"

namespace engine {

unsigned SpriteTextures::TextureFor(const std::shared_ptr<const SpriteAtlas>& atlas) {
  if (!atlas) return 0;
  auto it = textures_.find(atlas.get());
  if (it != textures_.end() && (it->second.atlas.lock() != atlas || !it->second.texture.valid())) {
    textures_.erase(it);
    it = textures_.end();
  }
  if (it == textures_.end()) {
    Entry e{atlas, GlTexture()};
    // A failed upload stores nothing, so the next call retries.
    if (!e.texture.Upload(atlas->width(), atlas->height(), atlas->pixels().data())) return 0;
    it = textures_.emplace(atlas.get(), std::move(e)).first;
  }
  return it->second.texture.id();
}

}  // namespace engine
