/*
 * Turns the saved tiles into a grid and draws them as merged meshes, one a colour. Reading a scene
 * fills the tile list, enabling builds the grid and the private materials from it, and each update
 * draws the field. A state shared with the grid's change handler records the type last drawn for
 * each cell, so the merged meshes are rebuilt only when a cell differs from it or the source mesh
 * changes. Footprints skip the merged meshes and are drawn cell by cell. Disabling drops what was
 * built but keeps the tiles, so enabling again starts from them.
 */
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
#include "engine/render/Renderer.h"
#include "engine/scene/YamlFields.h"
#include "game/gameplay/GameHandler.h"

// With 10 × 10 cells of size 1 and the renderer at the origin, the corner is (-5, 0, -5) and cell
// (0, 0) has its centre at (-4.5, 0, -4.5).
void GridRenderer::Init() {
  std::erase_if(tiles, [this](const std::shared_ptr<Tile>& t) { return !t || t->x >= width || t->y >= height; });
  const engine::Vector3 origin =
      transform().position() - engine::Vector3{cellSize * width * 0.5f, 0.0f, cellSize * height * 0.5f};
  // Each cell takes the first tile with its coordinates; a later duplicate stays in the list but
  // is in no cell. The erase above has removed null entries, so the search can read every pointer.
  auto filled = std::make_shared<Grid<Tile>>(
      width, height, cellSize, origin, [&](Grid<Tile>&, int x, int y) -> std::shared_ptr<Tile> {
        auto it = std::find_if(tiles.begin(), tiles.end(), [&](const auto& t) { return t->x == x && t->y == y; });
        if (it != tiles.end()) return *it;
        // The tile gets an empty grid pointer because the shared pointer to the grid does not
        // exist while its constructor is still running; the loop below fills it in.
        tiles.push_back(std::make_shared<Tile>(std::weak_ptr<Grid<Tile>>{}, x, y));
        return tiles.back();
      });
  for (const auto& cell : *filled)
    if (cell) cell->grid = filled;
  grid = std::move(filled);
  WatchTiles();
}

// Needs `grid` to be set. The fresh state starts stale, so the first draw builds the meshes.
void GridRenderer::WatchTiles() {
  fieldState_ = std::make_shared<FieldState>();
  // The handler lives in the grid it is told about, so the grid is there for every call; the
  // state is shared, so a grid kept beyond this renderer's time only marks a state nobody reads.
  const Grid<Tile>* g = grid.get();
  grid->OnGridObjectChanged.Add([state = fieldState_, g](int x, int z) {
    // The stale test must come first: `drawn` is empty until the first BuildField, and a stale
    // state never reaches the index below. Comparing types matters because footprint walks raise
    // this event for cells that did not change.
    if (state->stale || !g->Contains(x, z)) return;
    const auto tile = g->GetGridObject(x, z);
    const Tile::Type now = tile ? tile->type : Tile::Type::None;
    if (now != state->drawn[static_cast<size_t>(x) * static_cast<size_t>(g->GetHeight()) + static_cast<size_t>(z)])
      state->stale = true;
  });
}

bool GridRenderer::Drawing() {
  const engine::Renderer* r = engine::Runtime::TryGet<engine::Renderer>();
  return r && r->collectsDrawLists();
}

// Bakes every coloured tile into world-space arrays by type, then hands each array set to that
// type's mesh. The caller must have checked grid, mesh and state for null, as DrawAll does.
void GridRenderer::BuildField() {
  FieldState& state = *fieldState_;
  state.drawn.assign(static_cast<size_t>(grid->GetWidth()) * static_cast<size_t>(grid->GetHeight()), Tile::Type::None);
  state.stale = false;
  fieldSource_ = mesh;
  // Keeping the version as well as the mesh lets DrawAll notice a mesh that was edited in place.
  fieldSourceVersion_ = mesh->version();

  struct Arrays {
    std::vector<engine::Vector3> vertices, normals;
    std::vector<engine::Vector2> uv;
    std::vector<uint32_t> triangles;
  };
  // Indexed by the tile type's number; the slot for None stays empty.
  std::array<Arrays, 4> out;
  const engine::Mesh& tile = *mesh;
  const float s = grid->GetCellSize() * kTileScale;
  const engine::Quaternion flat = engine::Quaternion::Euler(90.0f, 0.0f, 0.0f);
  const bool hasNormals = !tile.normals().empty(), hasUv = !tile.uv().empty();
  for (const auto& cell : *grid) {
    if (!cell || cell->type == Tile::Type::None) continue;
    const size_t type = static_cast<size_t>(cell->type);
    if (type >= out.size()) continue;
    state.drawn[static_cast<size_t>(cell->x) * static_cast<size_t>(grid->GetHeight()) + static_cast<size_t>(cell->y)] =
        cell->type;
    // The matrix each tile was drawn with on its own.
    const engine::Matrix4x4 m = engine::Matrix4x4::TRS(grid->GetCenterWorldPosition(cell->x, cell->y), flat, {s, s, s});
    Arrays& a = out[type];
    // Indices are shifted past the vertices already collected: for the second tile of a
    // four-vertex quad, base is 4 and index 2 becomes 6.
    const auto base = static_cast<uint32_t>(a.vertices.size());
    for (const engine::Vector3& v : tile.vertices()) a.vertices.push_back(m.MultiplyPoint3x4(v));
    // Rotation alone is enough for normals, since the scale is the same on all axes and the
    // translation does not affect directions.
    if (hasNormals)
      for (const engine::Vector3& n : tile.normals()) a.normals.push_back(flat * n);
    if (hasUv) a.uv.insert(a.uv.end(), tile.uv().begin(), tile.uv().end());
    for (uint32_t i : tile.triangles()) a.triangles.push_back(base + i);
  }
  for (size_t type = 0; type < out.size(); ++type) {
    Field& f = fields_[type];
    // The last tile of a type may have changed colour; without the reset its old mesh would go on
    // being drawn.
    if (out[type].vertices.empty()) {
      f.mesh.reset();
      continue;
    }
    if (!f.mesh) f.mesh = std::make_shared<engine::Mesh>("GridField");
    f.mesh->Clear();
    f.mesh->set_vertices(std::move(out[type].vertices));
    f.mesh->set_normals(std::move(out[type].normals));
    f.mesh->set_uv(std::move(out[type].uv));
    f.mesh->set_triangles(std::move(out[type].triangles));
  }
}

// Draws one tile centred at `position` with the instance material, not the field's copy. With
// cells of size 1 the mesh is scaled to 0.9.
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
  if (!mesh || !grid || !*mat || !Drawing()) return;
  const float s = grid->GetCellSize() * kTileScale;
  const engine::Matrix4x4 m =
      engine::Matrix4x4::TRS(position, engine::Quaternion::Euler(90.0f, 0.0f, 0.0f), engine::Vector3{s, s, s});
  engine::Graphics::DrawMesh(mesh, m, *mat, 0, camera);
}

void GridRenderer::DrawAll(engine::Camera* camera) {
  if (!grid || !mesh || !fieldState_ || !Drawing()) return;
  // Rebuilds for a changed cell, for another mesh object, or for the same mesh at a new version.
  // The vertices are already in world space, hence the identity matrix below.
  if (fieldState_->stale || fieldSource_.lock() != mesh || fieldSourceVersion_ != mesh->version()) BuildField();
  // One draw a type present; cells of different types never overlap, so their order is free.
  for (Tile::Type type : {Tile::Type::Red, Tile::Type::White, Tile::Type::Green}) {
    const Field& f = fields_[static_cast<size_t>(type)];
    if (f.mesh && f.material) engine::Graphics::DrawMesh(f.mesh, engine::Matrix4x4::identity(), f.material, 0, camera);
  }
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
  // The walk snaps the block and skips cells outside the grid. On a 10-wide grid centred on the
  // origin with cells of size 1, x 1.3 and w 2 snap to 1 and give columns 5 and 6.
  grid->TriggerGridObjectsChanged(position, w, h, [&](Tile& tile) {
    DrawTile(typeOf(tile), grid->GetCenterWorldPosition(tile.x, tile.y) + offset, camera);
  });
}

// Sets both white materials, because the field draws with its own copy and would otherwise keep
// its old alpha. Does nothing while there is no white instance.
void GridRenderer::SetWhiteMatAlpha(float alpha) {
  if (!mat_InstanceWhite) return;
  mat_InstanceWhite->color.a = alpha;
  if (const auto& field = fields_[static_cast<size_t>(Tile::Type::White)].material) field->color.a = alpha;
}

namespace {
[[noreturn]] void BadRows(const std::string& message) {
  engine::SceneError e;  // the scene file and the component's line are added by the reader's caller
  e.field = "rows";
  e.message = message;
  throw engine::SceneLoadException(e);
}
}  // namespace

// Replaces size and tiles with what the rows say; a missing or empty list leaves both as they are.
// A row of another length or an unknown character throws.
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
      // Turns the row number upside down: of three rows, the first gets y 2 and the last y 0.
      tile->y = height - 1 - r;
      switch (row[static_cast<size_t>(x)]) {
        case '.':
          tile->defalutType = tile->type = Tile::Type::White;
          break;
        case '_':
          break;
        case 'r':
          // Only the default type is set here, so the tile's current type keeps its initial value,
          // unlike for 'R'.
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
  // Comes after width and height so that the rows override them, and before the count is taken so
  // that it includes the tiles they made. Rows are only read; saving writes tile records.
  if (v.reading()) DescribeRows(v);
  size_t count = tiles.size();
  if (v.BeginList("tiles", count)) {
    if (v.reading()) {
      // Resizing leaves null pointers in the new places, which need a tile before the loop below
      // dereferences them.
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
  // Copies keep alpha changes out of the materials the scene refers to.
  mat_InstanceWhite = mat_White ? engine::Material::Instantiate(*mat_White) : nullptr;
  mat_InstanceRed = mat_Red ? engine::Material::Instantiate(*mat_Red) : nullptr;
  mat_InstanceGreen = mat_Green ? engine::Material::Instantiate(*mat_Green) : nullptr;
  // Lowers the queue by one, not below 0: 3001 becomes 3000. If that changes whether the material
  // counts as transparent, the copy returns to the instance's own queue.
  const auto fieldCopy = [](const std::shared_ptr<engine::Material>& instance) -> std::shared_ptr<engine::Material> {
    if (!instance) return nullptr;
    auto copy = engine::Material::Instantiate(*instance);
    copy->renderQueue = std::max(0, instance->effectiveRenderQueue() - 1);
    if (copy->transparent() != instance->transparent()) copy->renderQueue = instance->effectiveRenderQueue();
    return copy;
  };
  fields_[static_cast<size_t>(Tile::Type::White)].material = fieldCopy(mat_InstanceWhite);
  fields_[static_cast<size_t>(Tile::Type::Red)].material = fieldCopy(mat_InstanceRed);
  fields_[static_cast<size_t>(Tile::Type::Green)].material = fieldCopy(mat_InstanceGreen);
}

void GridRenderer::Update() { DrawAll(engine::Camera::main()); }

// With the grid and state gone, DrawAll and DrawTiles return early until the next enable.
void GridRenderer::OnDisable() {
  grid.reset();
  fields_ = {};
  fieldState_.reset();
  mat_InstanceWhite.reset();
  mat_InstanceRed.reset();
  mat_InstanceGreen.reset();
}

BR_REGISTER_COMPONENT(GridRenderer);
