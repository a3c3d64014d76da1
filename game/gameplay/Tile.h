// Tile: one cell of the placement grid. `defalutType` is what the level gave the cell and never
// changes in play; `type` is what the cell is drawn with now. Tiles are saved with the level in
// GridRenderer::tiles and shared with the grid built from them.
#pragma once
#include <memory>
#include <span>
#include <string>

#include "game/gameplay/Grid.h"

namespace engine {
class FieldVisitor;
}

class Tile {
 public:
  enum class Type { None = 0, Red = 1, White = 2, Green = 3 };
  friend std::span<const char* const> EnumNames(Type);

  Tile() = default;
  Tile(std::weak_ptr<Grid<Tile>> grid, int x, int y) : grid(std::move(grid)), x(x), y(y) {}

  // The grid the tile belongs to, set when the grid is built; weak, since the renderer drops its
  // grid when disabled while the tiles stay with the level.
  std::weak_ptr<Grid<Tile>> grid;
  int x = 0;
  int y = 0;  // the row along world z
  Type defalutType = Type::None;
  Type type = Type::None;

  // Sets the drawn type and tells the grid the cell changed: in play, change `type` through this
  // (the renderer makes its field meshes again on the grid's change event).
  void SetType(Type t);
  void SetDefalutType(Type t) { defalutType = t; }
  void ResetType() { SetType(defalutType); }
  // The decimal number of `type`.
  std::string ToString() const;

  // Scene-file fields: x, y, defalutType, type (the grid link is not saved).
  void Describe(engine::FieldVisitor& v);
};
