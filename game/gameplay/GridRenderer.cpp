#include "game/gameplay/GridRenderer.h"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/YamlFields.h"
#include "game/gameplay/GameHandler.h"

void GridRenderer::Init() {
  std::erase_if(tiles, [this](const std::shared_ptr<Tile>& t) { return !t || t->x >= width || t->y >= height; });
  const engine::Vector3 origin =
      transform().position() - engine::Vector3{cellSize * width * 0.5f, 0.0f, cellSize * height * 0.5f};
  auto filled = std::make_shared<Grid<Tile>>(
      width, height, cellSize, origin, [&](Grid<Tile>&, int x, int y) -> std::shared_ptr<Tile> {
        auto it = std::find_if(tiles.begin(), tiles.end(), [&](const auto& t) { return t->x == x && t->y == y; });
        if (it != tiles.end()) return *it;
        tiles.push_back(std::make_shared<Tile>(std::weak_ptr<Grid<Tile>>{}, x, y));
        return tiles.back();
      });
  for (const auto& cell : *filled)
    if (cell) cell->grid = filled;
  grid = std::move(filled);
}

void GridRenderer::DrawTile(Tile::Type type, engine::Vector3 position, engine::Camera* camera) const {
  const std::shared_ptr<engine::Material>* mat = nullptr;
  switch (type) {
    case Tile::Type::Green:
      mat = &mat_InstanceGreen;
      break;
    case Tile::Type::White:
      mat = &mat_InstanceWhite;
      break;
    case Tile::Type::Red:
      mat = &mat_InstanceRed;
      break;
    case Tile::Type::None:
      return;
  }
  if (!mesh || !grid || !*mat) return;
  const float s = grid->GetCellSize() * kTileScale;
  const engine::Matrix4x4 m =
      engine::Matrix4x4::TRS(position, engine::Quaternion::Euler(90.0f, 0.0f, 0.0f), engine::Vector3{s, s, s});
  engine::Graphics::DrawMesh(mesh, m, *mat, 0, camera);
}

void GridRenderer::DrawAll(engine::Camera* camera) const {
  if (!grid) return;
  for (const auto& tile : *grid)
    if (tile) DrawTile(tile->type, grid->GetCenterWorldPosition(tile->x, tile->y), camera);
}

void GridRenderer::DrawTiles(engine::Vector3 position, int w, int h, Tile::Type type, engine::Vector3 offset,
                             engine::Camera* camera) const {
  DrawTiles(
      position, w, h, [type](const Tile&) { return type; }, offset, camera);
}

void GridRenderer::DrawTiles(engine::Vector3 position, int w, int h,
                             const std::function<Tile::Type(const Tile&)>& typeOf, engine::Vector3 offset,
                             engine::Camera* camera) const {
  if (!grid) return;
  grid->TriggerGridObjectsChanged(position, w, h, [&](Tile& tile) {
    DrawTile(typeOf(tile), grid->GetCenterWorldPosition(tile.x, tile.y) + offset, camera);
  });
}

void GridRenderer::SetWhiteMatAlpha(float alpha) {
  if (!mat_InstanceWhite) return;
  mat_InstanceWhite->color.a = alpha;
}

namespace {
[[noreturn]] void BadRows(const std::string& message) {
  engine::SceneError e;  // the scene file and the component's line are added by the reader's caller
  e.field = "rows";
  e.message = message;
  throw engine::SceneLoadException(e);
}
}  // namespace

void GridRenderer::DescribeRows(engine::FieldVisitor& v) {
  size_t count = 0;
  if (!v.BeginList("rows", count)) return;
  std::vector<std::string> rows(count);
  for (size_t i = 0; i < count; ++i) {
    v.BeginElement(i);
    v(nullptr, rows[i]);
    v.EndElement();
  }
  v.EndList();
  if (rows.empty()) return;
  height = static_cast<int>(rows.size());
  width = static_cast<int>(rows[0].size());
  tiles.clear();
  // The first row is the northmost (the highest z), as a map is read.
  for (int r = 0; r < height; ++r) {
    const std::string& row = rows[static_cast<size_t>(r)];
    if (static_cast<int>(row.size()) != width)
      BadRows("row " + std::to_string(r + 1) + " has " + std::to_string(row.size()) + " cells, the first " +
              std::to_string(width));
    for (int x = 0; x < width; ++x) {
      auto tile = std::make_shared<Tile>();
      tile->x = x;
      tile->y = height - 1 - r;
      switch (row[static_cast<size_t>(x)]) {
        case '.':
          tile->defalutType = tile->type = Tile::Type::White;
          break;
        case '_':
          break;
        case 'r':
          tile->defalutType = Tile::Type::Red;
          break;
        case 'R':
          tile->defalutType = tile->type = Tile::Type::Red;
          break;
        default:
          BadRows("row " + std::to_string(r + 1) + ", cell " + std::to_string(x + 1) + ": '" +
                  row.substr(static_cast<size_t>(x), 1) + "' is none of . _ r R");
      }
      tiles.push_back(std::move(tile));
    }
  }
}

void GridRenderer::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  engine::DescribeMesh(v, "mesh", mesh);
  engine::DescribeMaterial(v, "mat_White", mat_White);
  engine::DescribeMaterial(v, "mat_Red", mat_Red);
  engine::DescribeMaterial(v, "mat_Green", mat_Green);
  v("width", width);
  v("height", height);
  v("cellSize", cellSize);
  if (v.reading()) DescribeRows(v);
  size_t count = tiles.size();
  if (v.BeginList("tiles", count)) {
    if (v.reading()) {
      tiles.resize(count);
      for (auto& t : tiles)
        if (!t) t = std::make_shared<Tile>();
    }
    for (size_t i = 0; i < tiles.size(); ++i) {
      v.BeginElement(i);
      v(nullptr, *tiles[i]);
      v.EndElement();
    }
    v.EndList();
  }
}

void GridRenderer::OnEnable() {
  GameHandler::GridRenderer = this;
  Init();
  mat_InstanceWhite = mat_White ? engine::Material::Instantiate(*mat_White) : nullptr;
  mat_InstanceRed = mat_Red ? engine::Material::Instantiate(*mat_Red) : nullptr;
  mat_InstanceGreen = mat_Green ? engine::Material::Instantiate(*mat_Green) : nullptr;
}

void GridRenderer::Update() { DrawAll(engine::Camera::main()); }

void GridRenderer::OnDisable() {
  grid.reset();
  mat_InstanceWhite.reset();
  mat_InstanceRed.reset();
  mat_InstanceGreen.reset();
}

BR_REGISTER_COMPONENT(GridRenderer);
