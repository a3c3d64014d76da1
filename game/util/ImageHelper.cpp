#include "game/util/ImageHelper.h"

#include "engine/ui/SpriteAtlas.h"
#include "game/logging/Debugger.h"

namespace Tov {

std::optional<engine::Sprite> ImageHelper::GetSprite(std::string_view atlasName, std::string_view spriteName) {
  Debugger::Log("[Tovka] GetSprite atlas = {0}, sprite = {1}", atlasName, spriteName);
  // The engine decodes each atlas once and keeps it; a second call costs a lookup.
  auto atlas = engine::SpriteAtlas::Load(atlasName);
  if (!atlas) return std::nullopt;
  return atlas->GetSprite(spriteName);
}

}  // namespace Tov
