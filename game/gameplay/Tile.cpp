/*
 * Changes a cell's drawn type and reports it to the grid, and describes the cell's saved fields.
 */
#include "game/gameplay/Tile.h"

#include "engine/core/Fields.h"

std::span<const char* const> EnumNames(Tile::Type) {
  static const char* const kNames[] = {"None", "Red", "White", "Green"};
  return kNames;
}

void Tile::SetType(Type t) {
  type = t;
  // With the grid gone the type still changes, but no change event is raised.
  if (auto g = grid.lock()) g->TriggerGridObjectChanged(x, y);
}

std::string Tile::ToString() const { return std::to_string(static_cast<int>(type)); }

void Tile::Describe(engine::FieldVisitor& v) {
  v("x", x);
  v("y", y);
  v("defalutType", defalutType);
  v("type", type);
}
