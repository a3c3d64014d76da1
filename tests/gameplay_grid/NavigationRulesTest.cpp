// The rules a level designer builds on, pinned on a plain mesh baked with each level's own
// surface settings: walls and blocks one cell wide along a line across the floor, a chaser south
// of it and a protagonist north. A one-cell gap lets the chaser through whether walls or blocks
// frame it; pieces that meet only at a corner still seal, as does a block in the gap.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/math/Matrix4x4.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/TiledNavMesh.h"
#include "tests/support/game/HeadlessGame.h"

using engine::NavMeshPathStatus;
using engine::Vector3;

namespace {

// Cells of the line across the floor: x0..x1 by z0..z1, in whole cells as the grid has them.
struct Piece {
  enum Kind { Wall, Block } kind;
  float x0, x1, z0, z1;
};

struct Layout {
  const char* what;
  std::vector<Piece> pieces;
  bool open;
};

constexpr float kSide = 14.0f;  // the floor; the walls run to its edges, so no way leads round
constexpr float kEdge = kSide / 2;

const Layout kLayouts[] = {
    {"a gap between walls", {{Piece::Wall, -kEdge, 0, 0, 1}, {Piece::Wall, 1, kEdge, 0, 1}}, true},
    {"a gap between a wall and a block",
     {{Piece::Wall, -kEdge, 0, 0, 1}, {Piece::Block, 1, 2, 0, 1}, {Piece::Wall, 2, kEdge, 0, 1}},
     true},
    {"a gap between two blocks",
     {{Piece::Wall, -kEdge, -1, 0, 1},
      {Piece::Block, -1, 0, 0, 1},
      {Piece::Block, 1, 2, 0, 1},
      {Piece::Wall, 2, kEdge, 0, 1}},
     true},
    {"a block filling the gap",
     {{Piece::Wall, -kEdge, 0, 0, 1}, {Piece::Block, 0, 1, 0, 1}, {Piece::Wall, 1, kEdge, 0, 1}},
     false},
    {"a block on the gap's mouth touching the walls' corners",
     {{Piece::Wall, -kEdge, 0, 0, 1}, {Piece::Wall, 1, kEdge, 0, 1}, {Piece::Block, 0, 1, 1, 2}},
     false},
    {"two blocks meeting at a corner",
     {{Piece::Wall, -kEdge, 0, 0, 1},
      {Piece::Block, 0, 1, 1, 2},
      {Piece::Block, 1, 2, 0, 1},
      {Piece::Wall, 2, kEdge, 0, 1}},
     false},
    {"two walls meeting at a corner", {{Piece::Wall, -kEdge, 0, 0, 1}, {Piece::Wall, 0, kEdge, 1, 2}}, false},
};

// Walls stand as the levels' walls do (1.22 high from the floor); blocks are the levels' unit-high
// boxes, carved.
NavMeshPathStatus ChaserPath(const engine::NavMeshBuildSettings& settings, const Layout& layout, std::string* error) {
  engine::NavMeshGeometry g;
  g.AddBox(engine::Matrix4x4::identity(), {0, -0.5f, 0}, {kSide, 1, kSide});
  for (const Piece& p : layout.pieces) {
    if (p.kind != Piece::Wall) continue;
    g.AddBox(engine::Matrix4x4::identity(), {(p.x0 + p.x1) / 2, 0.59f, (p.z0 + p.z1) / 2},
             {p.x1 - p.x0, 1.22f, p.z1 - p.z0});
  }
  auto mesh = engine::TiledNavMesh::Build(g, settings, error);
  if (!mesh) return NavMeshPathStatus::PathInvalid;
  for (const Piece& p : layout.pieces) {
    if (p.kind != Piece::Block) continue;
    mesh->AddObstacle({{(p.x0 + p.x1) / 2, 0.5f, (p.z0 + p.z1) / 2}, {(p.x1 - p.x0) / 2, 0.5f, (p.z1 - p.z0) / 2}});
  }
  mesh->Update();
  engine::NavMeshPath path;
  return mesh->CalculatePath(Vector3{0.5f, 0, -4}, Vector3{0.5f, 0, 4}, path);
}

class NavigationRules : public test_support::HeadlessGame, public ::testing::WithParamInterface<const char*> {};

TEST_P(NavigationRules, OneCellGapsStayOpenCornerContactsAndFilledGapsSeal) {
  ASSERT_TRUE(Boot(GetParam()));
  Frames(1);
  engine::NavMeshSurface* surface = engine::FindObjectOfType<engine::NavMeshSurface>();
  ASSERT_NE(surface, nullptr);
  for (const Layout& layout : kLayouts) {
    std::string error;
    const NavMeshPathStatus status = ChaserPath(surface->settings, layout, &error);
    ASSERT_TRUE(error.empty()) << layout.what << ": " << error;
    EXPECT_EQ(status, layout.open ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial) << layout.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, NavigationRules, ::testing::Values("Level_01", "Level_02", "Level_03"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
