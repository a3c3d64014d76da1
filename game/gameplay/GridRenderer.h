// GridRenderer: the level's placement grid. It keeps the level's tiles, builds the grid from them
// when enabled (centred on its own position) and draws it each frame with Graphics::DrawMesh: the
// tiles of each type as one mesh in world space (one draw a tile colour), made again only after a
// tile's type changed (Tile::SetType). The white (placing field) material's alpha is 0 except while
// a block is held; blocks draw their footprint (green where they may land, red where not) through
// DrawTiles, one draw a cell, over the field. A headless run that keeps no draw lists draws nothing
// and looks at no tile.
//
// Snapping works from the world origin, so a level puts its grid renderer at the origin.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "game/gameplay/Grid.h"
#include "game/gameplay/Tile.h"

namespace engine {
class Camera;
class Material;
class Mesh;
}  // namespace engine

class GridRenderer : public engine::Component {
 public:
  // Every tile is drawn at 0.9 of a cell, leaving a tenth of a cell between neighbours.
  static constexpr float kTileScale = 0.9f;

  std::shared_ptr<engine::Mesh> mesh;  // a quad in its own x–y plane, laid flat when drawn
  std::shared_ptr<engine::Material> mat_White;
  std::shared_ptr<engine::Material> mat_Red;
  std::shared_ptr<engine::Material> mat_Green;
  // Private copies made when enabled, used for all drawing; not saved. The field of tiles draws
  // with copies of these one render queue earlier, so that a footprint over it always comes after.
  std::shared_ptr<engine::Material> mat_InstanceWhite;
  std::shared_ptr<engine::Material> mat_InstanceRed;
  std::shared_ptr<engine::Material> mat_InstanceGreen;
  int width = 10;
  int height = 10;
  float cellSize = 1.0f;
  std::shared_ptr<Grid<Tile>> grid;  // built when enabled, dropped when disabled
  std::vector<std::shared_ptr<Tile>> tiles;

  // Rebuilds `grid` from `tiles`: tiles beyond width/height are removed, cells without a saved
  // tile get a new tile of type None (appended to `tiles`).
  void Init();
  void DrawTile(Tile::Type type, engine::Vector3 position, engine::Camera* camera) const;
  // The grid's tiles, one draw a tile type present (the field meshes made again first when a tile
  // changed since).
  void DrawAll(engine::Camera* camera);
  // The field mesh of one tile type as last made (none before the first draw or for None).
  std::shared_ptr<const engine::Mesh> FieldMesh(Tile::Type type) const {
    return fields_[static_cast<size_t>(type)].mesh;
  }
  // Draws `type` over the footprint of a width × height block at `position`, shifted by `offset`.
  void DrawTiles(engine::Vector3 position, int w, int h, Tile::Type type, engine::Vector3 offset,
                 engine::Camera* camera) const;
  // The same walk, each tile drawn with the type `typeOf` gives it.
  void DrawTiles(engine::Vector3 position, int w, int h, const std::function<Tile::Type(const Tile&)>& typeOf,
                 engine::Vector3 offset, engine::Camera* camera) const;
  void SetWhiteMatAlpha(float alpha);

  // The tile at (x, y) as saved (none when the grid has no such cell).
  std::shared_ptr<Tile> TileAt(int x, int y) const { return grid ? grid->GetGridObject(x, y) : nullptr; }

  // Scene files give the tiles either as `tiles` (one record a cell) or as `rows`: one text a row,
  // the northmost first, one character a cell: '.' White, '_' None, 'r' Red under a block (drawn
  // None until the block is lifted), 'R' Red.
  void Describe(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  // Per cell (x * height + z), the type the field meshes show; the grid's change event marks them
  // stale when a cell's type no longer matches.
  struct FieldState {
    std::vector<Tile::Type> drawn;
    bool stale = true;
  };
  struct Field {
    std::shared_ptr<engine::Mesh> mesh;
    std::shared_ptr<engine::Material> material;
  };
  void DescribeRows(engine::FieldVisitor& v);
  // Whether anything reads what is drawn: false in a headless run that keeps no draw lists.
  static bool Drawing();
  void WatchTiles();
  void BuildField();

  std::array<Field, 4> fields_;  // by Tile::Type; None has none
  std::shared_ptr<FieldState> fieldState_;
  std::weak_ptr<engine::Mesh> fieldSource_;  // the tile mesh the fields were made from
  std::uint64_t fieldSourceVersion_ = 0;
};
