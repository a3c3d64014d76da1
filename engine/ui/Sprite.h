// Sprite: a named rectangle of a sprite atlas image. Cheap to copy; it keeps its atlas alive.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Fields.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vector.h"

namespace engine {

class SpriteAtlas;

struct Sprite {
  std::shared_ptr<const SpriteAtlas> atlas;
  std::string name;
  Rect rect;       // pixels of the atlas image, origin top-left (as the image file is stored)
  Vector4 border;  // left, bottom, right, top in pixels: the edges a sliced image does not stretch

  explicit operator bool() const { return atlas != nullptr; }
  Vector2 size() const { return rect.size(); }
  // "atlas/name", the form scene files use.
  SpriteRef ref() const;
};

}  // namespace engine
