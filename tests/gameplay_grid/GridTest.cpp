// The placement grid: snapping from the world origin, footprint walks, the renderer's tiles and
// drawing, and the quad mesh helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneFile.h"
#include "game/gameplay/GameHandler.h"
#include "game/gameplay/Grid.h"
#include "game/gameplay/GridRenderer.h"
#include "game/gameplay/MeshUtils.h"
#include "game/gameplay/Tile.h"
#include "game/singletons/TestReset.h"
#include "tests/render/RenderTestSupport.h"
#include "tests/support/engine/World.h"

using engine::Vector3;

namespace {

Grid<Tile> MakeGrid(int w, int h, float cell = 1.0f, Vector3 origin = {}) {
  if (origin == Vector3{}) origin = Vector3{-cell * w * 0.5f, 0, -cell * h * 0.5f};
  return Grid<Tile>(w, h, cell, origin, [](Grid<Tile>&, int x, int z) {
    return std::make_shared<Tile>(std::weak_ptr<Grid<Tile>>{}, x, z);
  });
}

struct SnapCase {
  int width;
  int count;
  float in;
  float want;
};

TEST(GridSnap, OddFootprintsCentreOnCellsEvenOnEdgesNearestToTheInput) {
  const SnapCase cases[] = {
      {10, 1, 0.3f, 0.5f}, {10, 1, -0.2f, -0.5f}, {10, 1, 1.0f, 1.5f},   {10, 1, 1.5f, 1.5f},
      {10, 2, 0.3f, 0.0f}, {9, 1, 0.3f, 0.0f},    {10, 3, 0.3f, 0.5f},   {10, 2, 2.5f, 2.0f},  // halfway: even
      {10, 2, 3.5f, 4.0f}, {10, 2, -2.5f, -2.0f}, {10, 1, -1.0f, -0.5f}, {9, 2, 0.2f, 0.5f},
  };
  for (const SnapCase& c : cases) {
    Grid<Tile> g = MakeGrid(c.width, c.width);
    Vector3 s = g.GetSnapPosition({c.in, 7.0f, c.in}, c.count, c.count);
    EXPECT_FLOAT_EQ(s.x, c.want) << "width " << c.width << " count " << c.count << " at " << c.in;
    EXPECT_FLOAT_EQ(s.z, c.want) << "z axis, width " << c.width << " count " << c.count << " at " << c.in;
    EXPECT_FLOAT_EQ(s.y, 7.0f);
  }
  // The axes snap independently with their own counts and cell numbers.
  Grid<Tile> g(10, 9, 1.0f, {-5, 0, -4.5f});
  Vector3 s = g.GetSnapPosition({0.3f, 0, 0.3f}, 1, 1);
  EXPECT_FLOAT_EQ(s.x, 0.5f);
  EXPECT_FLOAT_EQ(s.z, 0.0f);
  // Cells of two units: snapping works in cells, not units.
  Grid<Tile> big(10, 10, 2.0f, {-10, 0, -10});
  EXPECT_FLOAT_EQ(big.GetSnapPosition({0.3f, 0, 0}, 1, 1).x, 1.0f);
  // A grid of cell size 0 (the level editor allows it) leaves positions as they are.
  Grid<Tile> flat(10, 10, 0.0f, {});
  EXPECT_FLOAT_EQ(flat.GetSnapPosition({0.3f, 0, 0}, 1, 1).x, 0.3f);
}

std::vector<std::pair<int, int>> Walk(Grid<Tile>& g, Vector3 at, int w, int h) {
  std::vector<std::pair<int, int>> cells;
  g.TriggerGridObjectsChanged(at, w, h, [&](Tile& t) { cells.emplace_back(t.x, t.y); });
  return cells;
}

TEST(GridWalk, FootprintsAddressExactlyTheirCellsAndSkipThoseOutside) {
  Grid<Tile> g = MakeGrid(10, 10);
  using V = std::vector<std::pair<int, int>>;
  EXPECT_EQ(Walk(g, {0.3f, 0, 0.3f}, 2, 2), (V{{4, 4}, {4, 5}, {5, 4}, {5, 5}}));
  EXPECT_EQ(Walk(g, {0.3f, 0, 0.3f}, 1, 1), (V{{5, 5}}));
  EXPECT_EQ(Walk(g, {-2.2f, 0, 1.6f}, 3, 1), (V{{1, 6}, {2, 6}, {3, 6}}));
  EXPECT_EQ(Walk(g, {0.1f, 0, 0.1f}, 2, 1), (V{{4, 5}, {5, 5}}));
  // A 3×1 block whose footprint reaches one column past the east edge: two columns inside.
  EXPECT_EQ(Walk(g, {4.6f, 0, 0.5f}, 3, 1), (V{{8, 5}, {9, 5}}));
  EXPECT_TRUE(Walk(g, {30, 0, 30}, 2, 2).empty());
  // Far away or not a number: nothing visited, and quickly (the walk never runs over the outside).
  EXPECT_TRUE(Walk(g, {-3e9f, 0, 0.5f}, 1, 1).empty());
  EXPECT_TRUE(Walk(g, {NAN, 0, NAN}, 1, 1).empty());
  int visited = 0;
  g.TriggerGridObjectsChanged(Vector3{-3e9f, 0, -3e9f}, Vector3{0.5f, 0, 0.5f}, [&](Tile&) { ++visited; });
  EXPECT_EQ(visited, 36);  // columns and rows 0..5

  // Each visited cell is announced after its callback.
  std::vector<std::pair<int, int>> events;
  g.OnGridObjectChanged.Add([&](int x, int z) { events.emplace_back(x, z); });
  Walk(g, {0.3f, 0, 0.3f}, 2, 1);
  EXPECT_EQ(events, (V{{4, 5}, {5, 5}}));
}

TEST(GridCells, OutsideIsNeverAnError) {
  Grid<Tile> g = MakeGrid(4, 3);
  int x = 0, z = 0;
  g.GetXY({-2.5f, 0, -1.6f}, x, z);
  EXPECT_EQ(x, -1);  // floor, towards minus infinity
  EXPECT_EQ(z, -1);
  g.GetXY({1.99f, 0, 1.49f}, x, z);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(z, 2);
  EXPECT_EQ(g.GetGridObject(4, 0), nullptr);
  EXPECT_EQ(g.GetGridObject(0, -1), nullptr);
  EXPECT_EQ(g.GetGridObject(Vector3{9, 0, 0}), nullptr);
  ASSERT_NE(g.GetGridObject(Vector3{-2, 0, -1.5f}), nullptr);
  EXPECT_EQ(g.GetGridObject(Vector3{-2, 0, -1.5f})->x, 0);

  int raised = 0;
  g.OnGridObjectChanged.Add([&](int, int) { ++raised; });
  g.SetGridObject(7, 7, std::make_shared<Tile>());
  EXPECT_EQ(raised, 0);
  auto t = std::make_shared<Tile>(std::weak_ptr<Grid<Tile>>{}, 1, 2);
  g.SetGridObject(Vector3{-0.5f, 0, 1.2f}, t);
  EXPECT_EQ(g.GetGridObject(1, 2), t);
  EXPECT_EQ(raised, 1);
  EXPECT_FLOAT_EQ(g.GetCenterWorldPosition(0, 0).x, -1.5f);
  EXPECT_FLOAT_EQ(g.GetCenterWorldPosition(0, 0).z, -1.0f);

  // Enumeration: x outer, z inner.
  std::vector<std::pair<int, int>> order;
  for (const auto& c : MakeGrid(2, 2))
    if (c) order.emplace_back(c->x, c->y);
  EXPECT_EQ(order, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

class GridRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Tov::TestReset::All();
    GameHandler::ResetForTests();
  }
  void TearDown() override { GameHandler::ResetForTests(); }

  static std::shared_ptr<Tile> Saved(int x, int y, Tile::Type def, Tile::Type now) {
    auto t = std::make_shared<Tile>();
    t->x = x;
    t->y = y;
    t->defalutType = def;
    t->type = now;
    return t;
  }
  GridRenderer& Make(Vector3 at, int w, int h, std::vector<std::shared_ptr<Tile>> tiles) {
    engine::GameObject& go = engine::GameObject::Create("Grid");
    go.transform().set_position(at);
    go.SetActive(false);
    auto& r = go.AddComponent<GridRenderer>();
    r.width = w;
    r.height = h;
    r.tiles = std::move(tiles);
    r.mesh = std::make_shared<engine::Mesh>(*engine::Mesh::Primitive(engine::PrimitiveType::Quad));
    for (auto* m : {&r.mat_White, &r.mat_Red, &r.mat_Green}) *m = std::make_shared<engine::Material>();
    r.mat_White->color = {1, 1, 1, 0.8f};
    go.SetActive(true);
    return r;
  }

  test_support::World world;
  engine::Runtime& rt = world.runtime;
};

TEST_F(GridRendererTest, InitKeepsSavedTilesDropsThoseBeyondTheGridAndFillsTheRest) {
  auto kept = Saved(1, 2, Tile::Type::Red, Tile::Type::None);
  GridRenderer& r = Make(
      {}, 10, 10,
      {Saved(12, 0, Tile::Type::White, Tile::Type::White), kept, Saved(3, 10, Tile::Type::White, Tile::Type::White)});
  ASSERT_TRUE(r.grid);
  EXPECT_EQ(GameHandler::GridRenderer.get(), &r);
  EXPECT_EQ(r.tiles.size(), 100u);
  for (const auto& t : r.tiles) EXPECT_TRUE(t->x < 10 && t->y < 10);
  EXPECT_EQ(r.grid->GetGridObject(1, 2), kept);  // the saved tile itself, its types as saved
  EXPECT_EQ(kept->type, Tile::Type::None);
  EXPECT_EQ(r.grid->GetGridObject(5, 5)->defalutType, Tile::Type::None);
  EXPECT_EQ(kept->ToString(), "0");

  // The tiles belong to the stored grid: a type change is announced there.
  std::vector<std::pair<int, int>> changed;
  r.grid->OnGridObjectChanged.Add([&](int x, int z) { changed.emplace_back(x, z); });
  kept->SetType(Tile::Type::Red);
  kept->SetDefalutType(Tile::Type::White);
  kept->ResetType();
  EXPECT_EQ(kept->type, Tile::Type::White);
  EXPECT_EQ(kept->ToString(), "2");
  EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{1, 2}, {1, 2}}));
}

TEST_F(GridRendererTest, TheGridIsCentredOnTheRenderer) {
  GridRenderer& r = Make({3, 1, -2}, 6, 4, {});
  EXPECT_FLOAT_EQ(r.grid->originPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(r.grid->originPosition().y, 1.0f);
  EXPECT_FLOAT_EQ(r.grid->originPosition().z, -4.0f);
  // Disabling drops the grid and the private materials; enabling builds them again.
  r.set_enabled(false);
  EXPECT_FALSE(r.grid);
  EXPECT_FALSE(r.mat_InstanceWhite);
  r.set_enabled(true);
  EXPECT_TRUE(r.grid);
  EXPECT_EQ(r.tiles.size(), 24u);  // the tiles made the first time are kept, not doubled
}

TEST_F(GridRendererTest, DrawsEachTileTypeAsOneMeshMadeAgainOnlyWhenATileChanges) {
  engine::Renderer& renderer = engine::Runtime::Get<engine::Renderer>();
  renderer.KeepDrawListsWithoutPixels(true);
  GridRenderer& r =
      Make({}, 4, 4,
           {Saved(0, 0, Tile::Type::White, Tile::Type::White), Saved(1, 0, Tile::Type::Red, Tile::Type::Red),
            Saved(2, 0, Tile::Type::Red, Tile::Type::None), Saved(3, 2, Tile::Type::White, Tile::Type::White)});
  const size_t before = renderer.queuedMeshCount();
  r.DrawTile(Tile::Type::None, {}, nullptr);
  EXPECT_EQ(renderer.queuedMeshCount(), before);
  r.DrawAll(nullptr);
  EXPECT_EQ(renderer.queuedMeshCount(), before + 2);  // red and white; None draws nothing
  EXPECT_FALSE(r.FieldMesh(Tile::Type::Green));

  // Each tile lies where its own draw put it: the tile mesh through the tile's matrix.
  const engine::Mesh& quad = *r.mesh;
  const float s = GridRenderer::kTileScale;
  const auto tileAt = [&](int x, int y) {
    return engine::Matrix4x4::TRS(r.grid->GetCenterWorldPosition(x, y), engine::Quaternion::Euler(90, 0, 0), {s, s, s});
  };
  auto white = r.FieldMesh(Tile::Type::White);
  ASSERT_TRUE(white);
  ASSERT_EQ(white->vertexCount(), 2 * quad.vertexCount());
  ASSERT_EQ(white->triangleCount(), 2 * quad.triangleCount());
  for (int i = 0; i < quad.vertexCount(); ++i) {
    render_test::ExpectNear(white->vertices()[i], tileAt(0, 0).MultiplyPoint3x4(quad.vertices()[i]));
    render_test::ExpectNear(white->vertices()[i + quad.vertexCount()],
                            tileAt(3, 2).MultiplyPoint3x4(quad.vertices()[i]));
    render_test::ExpectNear(white->normals()[i], {0, 1, 0});  // laid flat, facing up
    EXPECT_EQ(white->uv()[i], quad.uv()[i]);
  }
  EXPECT_EQ(white->triangles()[quad.triangles().size()], quad.triangles()[0] + quad.vertexCount());
  EXPECT_EQ(r.FieldMesh(Tile::Type::Red)->vertexCount(), quad.vertexCount());

  // A footprint walk over unchanged cells, and another frame, leave the meshes as they are.
  const uint64_t made = white->version();
  r.DrawTiles({0.2f, 0, 0.2f}, 2, 2, Tile::Type::Green, {0, 0.01f, 0}, nullptr);
  EXPECT_EQ(renderer.queuedMeshCount(), before + 6);  // a footprint is one draw a cell
  r.DrawAll(nullptr);
  EXPECT_EQ(r.FieldMesh(Tile::Type::White)->version(), made);
  // A type change shows in the next draw.
  r.grid->GetGridObject(2, 0)->SetType(Tile::Type::White);
  r.grid->GetGridObject(1, 0)->SetType(Tile::Type::None);
  r.DrawAll(nullptr);
  EXPECT_EQ(r.FieldMesh(Tile::Type::White)->vertexCount(), 3 * quad.vertexCount());
  EXPECT_FALSE(r.FieldMesh(Tile::Type::Red));
  // The renderer draws every frame on its own; nothing is left over from the last frame.
  rt.Frame();
  EXPECT_EQ(renderer.queuedMeshCount(), 0u);

  // Headless, with no draw lists kept, nothing is drawn and no tile looked at.
  renderer.KeepDrawListsWithoutPixels(false);
  r.grid->GetGridObject(0, 0)->SetType(Tile::Type::Red);
  r.DrawAll(nullptr);
  r.DrawTiles({}, 1, 1, Tile::Type::Green, {}, nullptr);
  EXPECT_EQ(renderer.queuedMeshCount(), 0u);
  EXPECT_FALSE(r.FieldMesh(Tile::Type::Red));
  renderer.KeepDrawListsWithoutPixels(true);
  r.DrawAll(nullptr);
  EXPECT_EQ(r.FieldMesh(Tile::Type::Red)->vertexCount(), quad.vertexCount());
  rt.Frame();

  // Without a grid nothing is drawn.
  r.set_enabled(false);
  r.DrawAll(nullptr);
  r.DrawTiles({}, 1, 1, Tile::Type::Green, {}, nullptr);
  EXPECT_EQ(renderer.queuedMeshCount(), 0u);
}

// The field is one item for the whole grid, sorted by its centre: a footprint cell beyond the centre
// would come before it and be washed over by the field. The field draws first whatever the depths.
TEST_F(GridRendererTest, AFootprintDrawsOverTheFieldWhereverItIs) {
  std::vector<render_test::RecordingBackend::Recorded> passes;
  engine::Renderer& renderer = engine::Runtime::Get<engine::Renderer>();
  renderer.UseBackend(std::make_unique<render_test::RecordingBackend>(&passes));
  engine::GameObject& camera = engine::GameObject::Create("Camera");
  camera.transform().set_position({0, 8, -8});
  camera.transform().LookAt({});
  camera.AddComponent<engine::Camera>();
  std::vector<std::shared_ptr<Tile>> tiles;
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 6; ++y) tiles.push_back(Saved(x, y, Tile::Type::White, Tile::Type::White));
  GridRenderer& r = Make({}, 6, 6, std::move(tiles));
  r.mat_White->name = "field";
  r.mat_Green->name = "footprint";
  for (auto* m : {&r.mat_White, &r.mat_Green}) (*m)->renderMode = engine::RenderMode::Transparent;  // as the prefab's
  r.set_enabled(false);  // the private copies again
  r.set_enabled(true);
  r.SetWhiteMatAlpha(0.5f);
  for (Vector3 at : {Vector3{-2, 0, -2}, Vector3{2, 0, 2}})  // nearer the camera than the centre, and beyond
    r.DrawTiles(at, 1, 1, Tile::Type::Green, {0, 0.01f, 0}, nullptr);
  rt.Frame();
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].transparentNames, (std::vector<std::string>{"field", "footprint", "footprint"}));
  renderer.UseNull();
}

TEST_F(GridRendererTest, WhiteAlphaChangesTheCopyOnly) {
  GridRenderer& r = Make({}, 2, 2, {});
  r.SetWhiteMatAlpha(0.5f);
  EXPECT_FLOAT_EQ(r.mat_InstanceWhite->color.a, 0.5f);
  EXPECT_FLOAT_EQ(r.mat_InstanceWhite->color.r, 1.0f);
  EXPECT_FLOAT_EQ(r.mat_White->color.a, 0.8f);
  EXPECT_NE(r.mat_InstanceRed, r.mat_Red);
}

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(MeshUtilsTest, RotationTableRoundsToWholeDegreesInRange) {
  const std::pair<float, float> cases[] = {{0, 0},     {90.4f, 90}, {-90, 270}, {720.6f, 1},
                                           {-0.5f, 0}, {1.5f, 2},   {359.6f, 0}};
  for (auto [in, deg] : cases) {
    engine::Quaternion q = MeshUtils::GetQuaternionEuler(in);
    ExpectNear(q * Vector3{1, 0, 0}, engine::Quaternion::Euler(0, 0, deg) * Vector3{1, 0, 0});
  }
}

TEST(MeshUtilsTest, QuadsAreAppendedWithTheirCornersUvsAndTriangles) {
  auto mesh = MeshUtils::CreateMesh({1, 2, 0}, 0, {2, 4, 0}, {0, 0}, {1, 1});
  ASSERT_EQ(mesh->vertexCount(), 4);
  ExpectNear(mesh->vertices()[0], {0, 4, 0});
  ExpectNear(mesh->vertices()[1], {0, 0, 0});
  ExpectNear(mesh->vertices()[2], {2, 0, 0});
  ExpectNear(mesh->vertices()[3], {2, 4, 0});
  EXPECT_EQ(mesh->uv()[0], (engine::Vector2{0, 1}));
  EXPECT_EQ(mesh->uv()[2], (engine::Vector2{1, 0}));
  EXPECT_EQ(mesh->triangles(), (std::vector<uint32_t>{0, 3, 1, 1, 3, 2}));

  // A square quad is built from four turns of its half diagonal: the same corners.
  MeshUtils::AddToMesh(mesh, {0, 0, 0}, 0, {2, 2, 0}, {0.5f, 0.5f}, {1, 1});
  ASSERT_EQ(mesh->vertexCount(), 8);
  ExpectNear(mesh->vertices()[4], {-1, 1, 0});
  ExpectNear(mesh->vertices()[5], {-1, -1, 0});
  ExpectNear(mesh->vertices()[6], {1, -1, 0});
  ExpectNear(mesh->vertices()[7], {1, 1, 0});
  EXPECT_EQ(mesh->uv()[5], (engine::Vector2{0.5f, 0.5f}));
  EXPECT_EQ(std::vector<uint32_t>(mesh->triangles().begin() + 6, mesh->triangles().end()),
            (std::vector<uint32_t>{4, 7, 5, 5, 7, 6}));

  // Turned by 90 degrees about z.
  auto turned = MeshUtils::CreateMesh({}, 90, {2, 4, 0}, {0, 0}, {1, 1});
  ExpectNear(turned->vertices()[3], engine::Quaternion::Euler(0, 0, 90) * Vector3{1, 2, 0});

  std::vector<Vector3> v;
  std::vector<engine::Vector2> uv;
  std::vector<int> tri;
  MeshUtils::CreateEmptyMeshArrays(3, v, uv, tri);
  EXPECT_EQ(v.size(), 12u);
  EXPECT_EQ(uv.size(), 12u);
  EXPECT_EQ(tri.size(), 18u);
  EXPECT_EQ(MeshUtils::CreateEmptyMesh()->vertexCount(), 0);
}

}  // namespace

TEST_F(GridRendererTest, RowsGiveTheCellsNorthFirstAndNameTheirMistakes) {
  engine::Scene& scene = world.scene;  // the world's one scene, live at once
  engine::SceneFile::BuildScene(YAML::Load(R"(objects:
  - name: Grid
    components:
      - type: GridRenderer
        rows: ["._", "rR"]
)"),
                                "Rows.yaml", scene);
  GridRenderer* r = engine::GameObject::Find("Grid")->GetComponent<GridRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->width, 2);
  EXPECT_EQ(r->height, 2);
  auto at = [&](int x, int y) {
    for (auto& t : r->tiles)
      if (t->x == x && t->y == y) return std::pair{t->defalutType, t->type};
    return std::pair{Tile::Type::Green, Tile::Type::Green};
  };
  EXPECT_EQ(at(0, 1), std::pair(Tile::Type::White, Tile::Type::White));  // the first row is the north one
  EXPECT_EQ(at(1, 1), std::pair(Tile::Type::None, Tile::Type::None));
  EXPECT_EQ(at(0, 0), std::pair(Tile::Type::Red, Tile::Type::None));  // under a block until it is lifted
  EXPECT_EQ(at(1, 0), std::pair(Tile::Type::Red, Tile::Type::Red));

  try {
    engine::SceneFile::BuildScene(
        YAML::Load(
            "objects:\n  - name: Bad\n    components:\n      - type: GridRenderer\n        rows: [\"..\", \".x\"]\n"),
        "Bad.yaml", scene);
    ADD_FAILURE() << "a row with an unknown cell loads";
  } catch (const engine::SceneLoadException& e) {
    EXPECT_EQ(std::string(e.what()),
              "Bad.yaml:4: rows of GridRenderer on object 'Bad': row 2, cell 2: 'x' is none of . _ r R");
  }
}
