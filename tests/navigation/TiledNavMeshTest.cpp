// Baking, carving and full paths on the plain navigation core, without a running engine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "engine/navigation/NavMeshBakeCache.h"
#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/TiledNavMesh.h"
#include "tests/navigation/GapLevel.h"

using namespace engine;
using navtest::kEast;
using navtest::kIsland;
using navtest::kWest;

namespace {

std::unique_ptr<TiledNavMesh> BakeGapLevel(NavMeshBuildSettings settings = {}) {
  std::string error;
  auto mesh = TiledNavMesh::Build(navtest::GapLevel(), settings, &error);
  EXPECT_TRUE(mesh) << error;
  return mesh;
}

// The gap is 2 m wide around z = 0; this box, grown by the agent radius, closes it.
constexpr CarveBox kGapBlock{{0, 0.5f, 0}, {0.5f, 0.5f, 1.2f}, 0.0f};

NavMeshPathStatus PathStatus(TiledNavMesh& mesh, Vector3 from, Vector3 to) {
  NavMeshPath path;
  return mesh.CalculatePath(from, to, path);
}

// True when no mesh lies within a few centimetres of p (the spot is carved or was never walkable).
bool Carved(const TiledNavMesh& mesh, Vector3 p) {
  const NavPoint hit = mesh.Sample(p, {0.05f, 1.0f, 0.05f});
  return !hit.valid();
}

}  // namespace

TEST(NavMeshBake, FloorWithWallBakesAPathThroughTheGap) {
  auto mesh = BakeGapLevel();
  ASSERT_TRUE(mesh);
  EXPECT_GT(mesh->polygonCount(), 0);
  NavMeshPath path;
  EXPECT_EQ(mesh->CalculatePath(kWest, kEast, path), NavMeshPathStatus::PathComplete);
  EXPECT_EQ(path.flags(), 0u);
  ASSERT_GE(path.corners().size(), 3u);
  EXPECT_NEAR(path.corners().front().x, kWest.x, 0.01f);
  EXPECT_NEAR(path.corners().back().x, kEast.x, 0.01f);
  bool throughGap = false;
  for (Vector3 c : path.corners()) throughGap |= std::fabs(c.x) < 0.6f && std::fabs(c.z) < 1.0f;
  EXPECT_TRUE(throughGap) << "the path must turn through the gap, not cross the wall";
  // The wall itself is not walkable, and agents keep their radius from it.
  EXPECT_TRUE(Carved(*mesh, {0, 0, 5}));
  EXPECT_TRUE(Carved(*mesh, {0.4f, 0, 5}));
  EXPECT_FALSE(Carved(*mesh, {1.0f, 0, 5}));
}

TEST(NavMeshBake, DownwardFacingFloorBakesNothingAndSaysWhy) {
  NavMeshGeometry g;
  // (b - a) x (c - a) points down for both triangles.
  g.AddTriangle({-5, 0, -5}, {5, 0, 5}, {-5, 0, 5});
  g.AddTriangle({-5, 0, -5}, {5, 0, -5}, {5, 0, 5});
  std::string error;
  EXPECT_FALSE(TiledNavMesh::Build(g, {}, &error));
  EXPECT_NE(error.find("walkable"), std::string::npos) << error;

  NavMeshGeometry up;  // the same floor wound the other way bakes
  up.AddTriangle({-5, 0, -5}, {-5, 0, 5}, {5, 0, 5});
  up.AddTriangle({-5, 0, -5}, {5, 0, 5}, {5, 0, -5});
  EXPECT_TRUE(TiledNavMesh::Build(up, {}, &error)) << error;
}

TEST(NavMeshBake, BoxesOnMirroredTransformsStillFaceOutwards) {
  NavMeshGeometry g;
  g.AddBox(Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(0, 30, 0), {-1, 1, 1}), {0, -0.5f, 0}, {10, 1, 10});
  std::string error;
  auto mesh = TiledNavMesh::Build(g, {}, &error);
  ASSERT_TRUE(mesh) << error;
  NavMeshPath path;
  EXPECT_EQ(mesh->CalculatePath({-2, 0, 0}, {2, 0, 1}, path), NavMeshPathStatus::PathComplete);
}

TEST(NavMeshBake, UnusableSettingsAreRefused) {
  struct Case {
    const char* what;
    void (*edit)(NavMeshBuildSettings&);
  } cases[] = {
      {"tile above 64 cells", [](NavMeshBuildSettings& s) { s.tileSize = 65; }},
      {"zero radius", [](NavMeshBuildSettings& s) { s.agentRadius = 0; }},
      {"vertical slope", [](NavMeshBuildSettings& s) { s.agentSlope = 90; }},
      {"no cell size", [](NavMeshBuildSettings& s) { s.cellSize = 0; }},
  };
  for (const Case& c : cases) {
    NavMeshBuildSettings s;
    c.edit(s);
    std::string error;
    EXPECT_FALSE(TiledNavMesh::Build(navtest::GapLevel(), s, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(NavMeshBake, TilesBakedByManyWorkersAreTheLayersOfOne) {
  // A level of 36 tiles, with something in most of them.
  NavMeshGeometry g = navtest::GapLevel(28.0f);
  for (int i = 0; i < 12; ++i)
    g.AddBox(Matrix4x4::TRS({-12.0f + 2 * i, 0, 3.0f * (i % 4) - 6}, Quaternion::Euler(0, 17.0f * i, 0), {1, 1, 1}),
             {0, 0.5f, 0}, {1.2f, 1, 0.8f});
  PassThroughCompressor compressor;
  BakedLayers one, many;
  std::string error;
  ASSERT_TRUE(BakeTileLayers(g, {}, compressor, one, &error, 1)) << error;
  ASSERT_TRUE(BakeTileLayers(g, {}, compressor, many, &error, 5)) << error;
  EXPECT_EQ(one.tilesX * one.tilesZ, 36);
  ASSERT_EQ(one.layers.size(), many.layers.size());
  for (size_t i = 0; i < one.layers.size(); ++i) {
    ASSERT_EQ(one.layers[i].size, many.layers[i].size) << "layer " << i;
    EXPECT_EQ(std::memcmp(one.layers[i].data.get(), many.layers[i].data.get(), one.layers[i].size), 0) << "layer " << i;
  }
}

TEST(NavMeshBakeCache, ABakeTakenFromTheCacheIsTheFreshBakeAndCarvesTheSame) {
  NavMeshBakeCache cache;
  std::string error;
  auto fresh = TiledNavMesh::Build(navtest::GapLevel(), {}, &error);
  ASSERT_TRUE(fresh) << error;
  // The first mesh of the cache is gone before the second is made: what was kept is its own copy.
  ASSERT_TRUE(TiledNavMesh::Build(navtest::GapLevel(), {}, &error, &cache)) << error;
  auto cached = TiledNavMesh::Build(navtest::GapLevel(), {}, &error, &cache);
  ASSERT_TRUE(cached) << error;
  EXPECT_EQ(cache.hits(), 1u);
  EXPECT_EQ(cache.misses(), 1u);

  auto triangles = [](const TiledNavMesh& mesh) {
    std::vector<Vector3> out;
    mesh.CollectTriangles(out);
    return out;
  };
  auto same = [&](const char* when) {
    EXPECT_EQ(cached->tileCount(), fresh->tileCount()) << when;
    EXPECT_EQ(cached->polygonCount(), fresh->polygonCount()) << when;
    const std::vector<Vector3> a = triangles(*fresh), b = triangles(*cached);
    ASSERT_EQ(a.size(), b.size()) << when;
    for (size_t i = 0; i < a.size(); ++i)
      ASSERT_TRUE(a[i].x == b[i].x && a[i].y == b[i].y && a[i].z == b[i].z) << when << ", vertex " << i;
    // The same polygons under the same references, and the same paths over them.
    for (float x = -9; x <= 9; x += 1.5f)
      for (float z = -9; z <= 9; z += 1.5f) {
        const NavPoint a = fresh->Sample({x, 0, z}), b = cached->Sample({x, 0, z});
        ASSERT_EQ(a.ref, b.ref) << when << " at " << x << ", " << z;
      }
    NavMeshPath pa, pb;
    EXPECT_EQ(cached->CalculatePath(kWest, kEast, pb), fresh->CalculatePath(kWest, kEast, pa)) << when;
    ASSERT_EQ(pa.corners().size(), pb.corners().size()) << when;
    for (size_t i = 0; i < pa.corners().size(); ++i)
      EXPECT_TRUE(pa.corners()[i].x == pb.corners()[i].x && pa.corners()[i].z == pb.corners()[i].z) << when;
  };
  same("as baked");
  const NavObstacleId a = fresh->AddObstacle(kGapBlock), b = cached->AddObstacle(kGapBlock);
  fresh->Update();
  cached->Update();
  EXPECT_EQ(PathStatus(*cached, kWest, kEast), NavMeshPathStatus::PathPartial);
  same("carved");
  fresh->RemoveObstacle(a);
  cached->RemoveObstacle(b);
  fresh->Update();
  cached->Update();
  same("uncarved");
  // Once more from the cache, which by now holds the Detour tiles as well.
  cached = TiledNavMesh::Build(navtest::GapLevel(), {}, &error, &cache);
  ASSERT_TRUE(cached) << error;
  fresh = TiledNavMesh::Build(navtest::GapLevel(), {}, &error);
  EXPECT_EQ(cache.hits(), 2u);
  same("built again");
}

TEST(NavMeshBakeCache, AnyChangeOfTheInputBakesAfreshAndTheOldestEntryGoes) {
  NavMeshBakeCache cache(2);
  std::string error;
  NavMeshBuildSettings wider;
  wider.agentRadius = 0.6f;
  NavMeshGeometry moved = navtest::GapLevel();
  moved.AddBox(Matrix4x4::identity(), {-7, 0.25f, -7}, {1, 0.5f, 1});
  NavMeshGeometry nudged;  // one vertex a hair higher than the gap level's
  {
    std::vector<navtest::LevelBox> boxes = navtest::GapLevelBoxes();
    boxes[0].center.y = std::nextafter(boxes[0].center.y, 1.0f);
    for (const auto& box : boxes) nudged.AddBox(Matrix4x4::identity(), box.center, box.size);
  }
  ASSERT_TRUE(TiledNavMesh::Build(navtest::GapLevel(), {}, &error, &cache)) << error;
  const struct {
    const char* what;
    NavMeshGeometry geometry;
    NavMeshBuildSettings settings;
  } changes[] = {{"settings", navtest::GapLevel(), wider}, {"geometry", moved, {}}, {"one vertex", nudged, {}}};
  for (const auto& change : changes) {
    const uint64_t misses = cache.misses();
    auto fromCache = TiledNavMesh::Build(change.geometry, change.settings, &error, &cache);
    auto fresh = TiledNavMesh::Build(change.geometry, change.settings, &error);
    ASSERT_TRUE(fromCache && fresh) << change.what << ": " << error;
    EXPECT_EQ(cache.misses(), misses + 1) << change.what;
    EXPECT_EQ(fromCache->polygonCount(), fresh->polygonCount()) << change.what;
  }
  EXPECT_EQ(cache.hits(), 0u);
  EXPECT_EQ(cache.size(), 2u);
  // The gap level was the oldest of four: it is baked again, the last change is still kept.
  ASSERT_TRUE(TiledNavMesh::Build(navtest::GapLevel(), {}, &error, &cache)) << error;
  EXPECT_EQ(cache.hits(), 0u);
  ASSERT_TRUE(TiledNavMesh::Build(nudged, {}, &error, &cache)) << error;
  EXPECT_EQ(cache.hits(), 1u);
}

TEST(NavMeshCarving, BoxInTheGapMakesThePathPartialAndRemovingItRestoresIt) {
  auto mesh = BakeGapLevel();
  ASSERT_TRUE(mesh);
  const uint64_t before = mesh->revision();
  const NavObstacleId id = mesh->AddObstacle(kGapBlock);
  EXPECT_FALSE(mesh->upToDate());
  EXPECT_GT(mesh->Update(), 0);
  EXPECT_TRUE(mesh->upToDate());
  EXPECT_GT(mesh->revision(), before);
  NavMeshPath path;
  EXPECT_EQ(mesh->CalculatePath(kWest, kEast, path), NavMeshPathStatus::PathPartial);
  EXPECT_TRUE(path.flags() & kPathEndsElsewhere);
  EXPECT_TRUE(path.flags() & kPathTargetUnreachable);
  ASSERT_FALSE(path.corners().empty());
  EXPECT_LT(path.corners().back().x, 0.0f) << "a partial path ends on the start's side";

  mesh->RemoveObstacle(id);
  mesh->Update();
  EXPECT_TRUE(mesh->upToDate());
  EXPECT_EQ(PathStatus(*mesh, kWest, kEast), NavMeshPathStatus::PathComplete);
}

TEST(NavMeshCarving, MoreObstaclesThanTheCacheTakesAtOnceAreAllApplied) {
  auto mesh = BakeGapLevel();
  ASSERT_TRUE(mesh);
  // 110 small blocks on a 1.8 m grid over the floor, queued in one go (the cache takes 64 requests
  // and rebuilds 64 tiles per batch), and the gap block last of all. Carved, each leaves a 1.1 m
  // hole; 0.7 m wide lanes stay open between them, along x and z = 0.9 + k * 1.8.
  std::vector<Vector3> centers, walkable;  // walkable: the centres that are on the mesh before carving
  for (int i = 0; i <= 10; ++i)
    for (int k = 0; k <= 10; ++k)
      if (i != 5) centers.push_back({-9.0f + i * 1.8f, 0.5f, -9.0f + k * 1.8f});
  for (Vector3 c : centers)
    if (!Carved(*mesh, {c.x, 0, c.z})) walkable.push_back(c);
  ASSERT_GT(walkable.size(), 90u);
  std::vector<NavObstacleId> ids;
  for (Vector3 c : centers) ids.push_back(mesh->AddObstacle({c, {0.05f, 0.5f, 0.05f}, 0.0f}));
  ids.push_back(mesh->AddObstacle(kGapBlock));
  ASSERT_GT(ids.size(), 64u);
  mesh->Update();
  EXPECT_TRUE(mesh->upToDate());
  EXPECT_EQ(mesh->obstacleCount(), ids.size());
  std::vector<Vector3> uncarved;
  for (Vector3 c : centers)
    if (!Carved(*mesh, {c.x, 0, c.z})) uncarved.push_back(c);
  EXPECT_TRUE(uncarved.empty()) << uncarved.size() << " obstacles did not carve, first at "
                                << (uncarved.empty() ? "" : ToString(uncarved.front()));
  const Vector3 eastLane{4.5f, 0, 0.9f}, westLane{-4.5f, 0, 0.9f};
  EXPECT_EQ(PathStatus(*mesh, eastLane, {4.5f, 0, -2.7f}), NavMeshPathStatus::PathComplete);
  EXPECT_EQ(PathStatus(*mesh, eastLane, westLane), NavMeshPathStatus::PathPartial)
      << "the block queued after the others closes the gap";

  for (NavObstacleId id : ids) mesh->RemoveObstacle(id);
  mesh->Update();
  EXPECT_TRUE(mesh->upToDate());
  EXPECT_EQ(mesh->obstacleCount(), 0u);
  int stillCarved = 0;
  for (Vector3 c : walkable) stillCarved += Carved(*mesh, {c.x, 0, c.z}) ? 1 : 0;
  EXPECT_EQ(stillCarved, 0);
  EXPECT_EQ(PathStatus(*mesh, kWest, kEast), NavMeshPathStatus::PathComplete);
}

TEST(NavMeshCarving, ChangesWithinABudgetCarryOverToLaterUpdates) {
  auto mesh = BakeGapLevel();
  ASSERT_TRUE(mesh);
  for (int i = 0; i < 80; ++i)
    mesh->AddObstacle({{-9.0f + (i % 10) * 0.8f, 0.5f, -8.0f + (i / 10) * 2.0f}, {0.2f, 0.5f, 0.2f}, 0});
  mesh->AddObstacle(kGapBlock);
  int frames = 0;
  while (!mesh->upToDate() && frames < 10000) {
    mesh->Update(0.0);  // at most one step per call
    ++frames;
  }
  EXPECT_TRUE(mesh->upToDate());
  EXPECT_GT(frames, 2);
  EXPECT_EQ(PathStatus(*mesh, kWest, kEast), NavMeshPathStatus::PathPartial);
}

TEST(NavMeshCarving, LongObstacleIsCutIntoPiecesAndCarvesItsWholeLength) {
  auto mesh = BakeGapLevel();
  ASSERT_TRUE(mesh);
  // 16 m along z on the east side: its bounding circle would cover more tiles than one cache
  // obstacle may touch.
  const NavObstacleId id = mesh->AddObstacle({{3, 0.5f, 0}, {0.25f, 0.5f, 8}, 0});
  mesh->Update();
  EXPECT_GT(mesh->obstaclePieces(id), 1u);
  for (float z = -7.5f; z <= 7.5f; z += 0.5f) EXPECT_TRUE(Carved(*mesh, {3, 0, z})) << "z = " << z;
  EXPECT_FALSE(Carved(*mesh, {4.5f, 0, 0}));
}

TEST(NavMeshCarving, TurnedBoxesCarveAxisAlignedHolesAndNeverEmptyATile) {
  struct Case {
    const char* what;
    float yaw;
    Vector3 carved[2], open[2];  // offsets from the box centre on the floor
  } cases[] = {
      // 3 × 0.1 half extents, grown by the 0.5 agent radius.
      {"unturned", 0.0f, {{3.3f, 0, 0}, {0, 0, 0.5f}}, {{0, 0, 0.8f}, {3.7f, 0, 0}}},
      {"quarter turn swaps the sides", Mathf::PI / 2, {{0, 0, 3.3f}, {0.5f, 0, 0}}, {{0.8f, 0, 0}, {0, 0, 3.7f}}},
      {"three quarter turns", -Mathf::PI / 2, {{0, 0, -3.3f}, {-0.5f, 0, 0}}, {{-0.8f, 0, 0}, {0, 0, -3.7f}}},
      // Half extents of the upright box around it: 3 cos 45° + 0.1 sin 45° + 0.5 = 2.69 both ways.
      {"diagonal carves the box around it",
       Mathf::PI / 4,
       {{2.4f, 0, 2.4f}, {-2.4f, 0, -2.4f}},
       {{2.9f, 0, 0}, {0, 0, -2.9f}}},
  };
  for (const Case& c : cases) {
    auto mesh = BakeGapLevel();
    ASSERT_TRUE(mesh);
    const Vector3 center{-5, 0.5f, -4};
    const int polygons = mesh->polygonCount();
    mesh->AddObstacle({center, {3, 0.5f, 0.1f}, c.yaw});
    mesh->Update();
    const Vector3 ground{center.x, 0, center.z};
    for (Vector3 off : c.carved) EXPECT_TRUE(Carved(*mesh, ground + off)) << c.what << " at " << ToString(off);
    for (Vector3 off : c.open) EXPECT_FALSE(Carved(*mesh, ground + off)) << c.what << " at " << ToString(off);
    EXPECT_GE(mesh->polygonCount(), polygons) << c.what << ": a hole adds polygons, it never empties a tile";
  }
}

TEST(NavMeshPathStatus, StatusFollowsWhereStartAndTargetMapOntoTheMesh) {
  auto mesh = BakeGapLevel();
  ASSERT_TRUE(mesh);
  struct Case {
    const char* what;
    Vector3 start, target;
    NavMeshPathStatus status;
    uint32_t flag;
  } cases[] = {
      {"on the mesh", kWest, kEast, NavMeshPathStatus::PathComplete, 0},
      {"beyond the floor's edge, within reach of the mesh",
       kEast,
       {5, 0, 11},
       NavMeshPathStatus::PathPartial,
       kPathTargetAwayFromMesh},
      {"far beyond the floor", kEast, {5, 0, 30}, NavMeshPathStatus::PathInvalid, kPathTargetOffMesh},
      {"a metre above the floor", kEast, {5, 1, 5}, NavMeshPathStatus::PathPartial, kPathTargetAwayFromMesh},
      {"high above the floor", kEast, {5, 6, 5}, NavMeshPathStatus::PathInvalid, kPathTargetOffMesh},
      {"inside the closed room", kEast, kIsland, NavMeshPathStatus::PathPartial, kPathTargetUnreachable},
      {"inside the wall", kWest, {0, 0, 5}, NavMeshPathStatus::PathPartial, kPathTargetAwayFromMesh},
      {"start far off the mesh", {5, 0, 30}, kEast, NavMeshPathStatus::PathInvalid, kPathStartOffMesh},
  };
  for (const Case& c : cases) {
    NavMeshPath path;
    EXPECT_EQ(mesh->CalculatePath(c.start, c.target, path), c.status) << c.what;
    EXPECT_EQ(path.status(), c.status) << c.what;
    if (c.flag) {
      EXPECT_TRUE(path.flags() & c.flag) << c.what << " flags " << path.flags();
    } else {
      EXPECT_EQ(path.flags(), 0u) << c.what;
    }
    if (c.status == NavMeshPathStatus::PathInvalid) {
      EXPECT_TRUE(path.corners().empty()) << c.what;
    }
  }
}

TEST(NavMeshPathStatus, ANeverCalculatedPathIsInvalid) {
  NavMeshPath path;
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
  EXPECT_TRUE(path.corners().empty());
}

TEST(NavMeshPathStatus, LongReachablePathsNeverRunOutOfNodes) {
  // Small tiles make many polygons (a search may hold several nodes for one polygon on a tile
  // border), and a slalom of walls makes the path visit most of them.
  NavMeshGeometry g;
  g.AddBox(Matrix4x4::identity(), {0, -0.5f, 0}, {40, 1, 40});
  for (int i = 0; i < 12; ++i) {
    const float x = -16.5f + i * 3.0f;
    const float z = (i % 2 == 0) ? 2.0f : -2.0f;  // walls alternately open at the south and north end
    g.AddBox(Matrix4x4::identity(), {x, 1, z}, {0.5f, 2, 36});
  }
  NavMeshBuildSettings s;
  s.tileSize = 16;
  std::string error;
  auto mesh = TiledNavMesh::Build(g, s, &error);
  ASSERT_TRUE(mesh) << error;
  NavMeshPath path;
  EXPECT_EQ(mesh->CalculatePath({-19, 0, 0}, {19, 0, 0}, path), NavMeshPathStatus::PathComplete)
      << "flags " << path.flags() << ", " << mesh->polygonCount() << " polygons, pool " << mesh->nodePoolSize();
  EXPECT_GT(path.corners().size(), 24u);
}
