// TiledNavMesh: a level's walkable surface as Detour tiles rebuilt from a tile cache, so that
// carving obstacles cut holes and give them back by rebuilding only the tiles they touch. Owns the
// mesh, the cache with the pieces it needs, the obstacle queue and the query used for paths.
//
// Polygon references from before a tile rebuild are stale afterwards (`revision()` tells when):
// whoever keeps references re-queries after Update returned a non-zero count.
#pragma once
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/navigation/CarveBox.h"
#include "engine/navigation/DetourPtr.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshRegions.h"
#include "engine/navigation/ObstacleQueue.h"
#include "engine/navigation/TileCacheSupport.h"

namespace engine {

class NavMeshBakeCache;

// A point on the mesh and the polygon it lies on.
struct NavPoint {
  dtPolyRef ref = 0;
  Vector3 position;
  bool valid() const { return ref != 0; }
};

class TiledNavMesh {
 public:
  static constexpr double kNoLimit = std::numeric_limits<double>::infinity();
  static constexpr int kUnreachableSearchNodes = 64;

  // Bakes the geometry; nullptr with `error` set when the settings are unusable, Recast or Detour
  // refuse, or no walkable surface was found (often triangles wound the wrong way, facing down).
  // With a `cache`, Recast's layers of an earlier bake of exactly this input are taken from it
  // (the mesh is the same as a fresh bake's), and a fresh bake's are kept in it; `shippedName` names
  // the level whose shipped bake the cache may take (NavMeshBakeCache::Find).
  static std::unique_ptr<TiledNavMesh> Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                             std::string* error = nullptr, NavMeshBakeCache* cache = nullptr,
                                             std::string_view shippedName = {});
  ~TiledNavMesh();
  TiledNavMesh(const TiledNavMesh&) = delete;
  TiledNavMesh& operator=(const TiledNavMesh&) = delete;

  const NavMeshBuildSettings& settings() const { return settings_; }
  dtNavMesh& detourMesh() { return *nav_; }
  dtNavMeshQuery& query() { return *query_; }
  dtTileCache& tileCache() { return *cache_; }
  const dtQueryFilter& filter() const { return filter_; }
  Bounds bounds() const { return bounds_; }
  int tileCount() const;
  int polygonCount() const;
  int nodePoolSize() const { return nodePoolSize_; }

  // Carving. `box` is the obstacle's own volume. The hole is grown by the agent radius, so agents
  // keep from it the distance they keep from walls, and reaches down by the agent height, since an
  // agent cannot stand under it. Holes stay axis-aligned: a box turned by a quarter turn carves
  // exactly, any other turn carves the upright box around it (see CarveShape). Changes apply in
  // Update.
  NavObstacleId AddObstacle(const CarveBox& box);
  void MoveObstacle(NavObstacleId id, const CarveBox& box);
  void RemoveObstacle(NavObstacleId id);
  size_t obstacleCount() const { return obstacles_->obstacleCount(); }
  size_t obstaclePieces(NavObstacleId id) const { return obstacles_->pieceCount(id); }

  // Hands queued obstacle changes to the cache and rebuilds the tiles they touch until everything
  // is applied or `maxSeconds` is spent. Returns the number of tile rebuild steps taken.
  int Update(double maxSeconds = kNoLimit);
  bool upToDate() const { return cacheUpToDate_ && obstacles_->idle(); }
  uint64_t revision() const { return revision_; }

  // How far from the mesh a point may lie and still map onto it (half extents of the search box),
  // and how close to its mesh point a target must be to count as reached.
  Vector3 mapExtents() const;
  float targetHorizontalTolerance() const { return 0.1f; }
  float targetVerticalTolerance() const;

  bool IsValid(dtPolyRef ref) const;
  // The nearest mesh point within `halfExtents` of p.
  NavPoint Sample(Vector3 p, Vector3 halfExtents) const;
  NavPoint Sample(Vector3 p) const { return Sample(p, mapExtents()); }
  // The nearest mesh point anywhere, searching wider and wider; invalid only for an empty mesh.
  NavPoint Nearest(Vector3 p) const;
  // The point nearest to `target` that can be walked to from `from` (the target's own mesh point
  // when reachable).
  NavPoint ReachablePoint(const NavPoint& from, Vector3 target);
  // The same, with the polygons walked from `from` to it in `corridor` (at least `from`'s own).
  NavPoint ReachablePoint(const NavPoint& from, Vector3 target, std::vector<dtPolyRef>& corridor);

  // Full path at once, with the status rules of NavMeshPath. A target on ground not connected to
  // the start is partial without a full search; its path is searched with a small node budget
  // (kUnreachableSearchNodes) and leads towards the target, not always to the nearest point.
  NavMeshPathStatus CalculatePath(const NavPoint& start, Vector3 target, NavMeshPath& path);
  NavMeshPathStatus CalculatePath(Vector3 start, Vector3 target, NavMeshPath& path);

  // Every polygon as triangles (three points each), for drawing.
  void CollectTriangles(std::vector<Vector3>& out) const;

 private:
  explicit TiledNavMesh(const NavMeshBuildSettings& settings);
  CarveBox CarveShape(const CarveBox& box) const;
  int FindPath(dtNavMeshQuery& query, int maxPath, dtPolyRef start, dtPolyRef end, const float* startPos,
               const float* endPos, dtStatus& status);
  const NavMeshRegions& regions();

  NavMeshBuildSettings settings_;
  Bounds bounds_;
  PassThroughCompressor compressor_;
  WalkableFlagsProcess meshProcess_;
  TileScratchAllocator scratch_;
  DetourPtr<dtNavMesh> nav_;
  DetourPtr<dtTileCache> cache_;
  DetourPtr<dtNavMeshQuery> query_;
  DetourPtr<dtNavMeshQuery> shortQuery_;  // small node pool, for targets known to be unreachable
  NavMeshRegions regions_;
  uint64_t regionsRevision_ = ~uint64_t{0};
  std::unique_ptr<ObstacleQueue> obstacles_;
  dtQueryFilter filter_;
  int nodePoolSize_ = 0;
  bool cacheUpToDate_ = true;
  uint64_t revision_ = 0;
  std::vector<dtPolyRef> polys_;  // scratch for searches
  std::vector<float> straight_;   // scratch for corner points
};

}  // namespace engine
