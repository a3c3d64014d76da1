#include "engine/navigation/TiledNavMesh.h"

#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshBakeCache.h"
#include "engine/navigation/NavMeshBaker.h"

namespace engine {

namespace {

int NextPow2(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

int Log2(int pow2) {
  int b = 0;
  while ((1 << b) < pow2) ++b;
  return b;
}

void ToFloats(Vector3 v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}

Vector3 FromFloats(const float* v) { return {v[0], v[1], v[2]}; }

// A search keeps one node per polygon and side of a tile border it entered the polygon through
// (Detour keeps up to 4 states per polygon). Sized to that, a target that can be reached never runs
// the search out of nodes (which would read as partial: cut off), and one that cannot be reached
// costs at most the start's connected region. Detour's pool indices stop at 65535.
int NodePoolFor(int polygons) { return std::min(65535, std::max(512, polygons * 4 + 64)); }

}  // namespace

TiledNavMesh::TiledNavMesh(const NavMeshBuildSettings& settings) : settings_(settings) {
  filter_.setIncludeFlags(kNavPolyFlagWalk);
  filter_.setExcludeFlags(0);
}

TiledNavMesh::~TiledNavMesh() = default;

std::unique_ptr<TiledNavMesh> TiledNavMesh::Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                                  std::string* error, NavMeshBakeCache* cache,
                                                  std::string_view shippedName) {
  if (std::string refused = settings.Validate(); !refused.empty()) {
    if (error) *error = refused;
    return nullptr;
  }
  std::unique_ptr<TiledNavMesh> mesh(new TiledNavMesh(settings));
  BakedLayers layers;
  if (!cache || !cache->Find(geometry, settings, layers, shippedName)) {
    if (!BakeTileLayers(geometry, settings, mesh->compressor_, layers, error)) return nullptr;
    if (cache && !layers.layers.empty()) cache->Keep(geometry, settings, layers);
  }
  if (layers.layers.empty()) {
    if (error)
      *error = geometry.empty() ? "no geometry to bake" : "no walkable surface (do the walkable faces point up?)";
    return nullptr;
  }
  mesh->bounds_ = geometry.bounds();

  const int maxTiles = NextPow2(static_cast<int>(layers.layers.size()));
  const int tileBits = Log2(maxTiles);
  // 32-bit polygon references: tile, polygon and salt bits share them, and Detour wants 10 for salt.
  const int polyBits = std::min(16, 22 - tileBits);
  if (polyBits < 8) {
    if (error) *error = "level too large for the tile size (" + std::to_string(layers.layers.size()) + " tile layers)";
    return nullptr;
  }

  dtTileCacheParams tcp{};
  std::copy(layers.origin, layers.origin + 3, tcp.orig);
  tcp.cs = settings.cellSize;
  tcp.ch = settings.cellHeight;
  tcp.width = settings.tileSize;
  tcp.height = settings.tileSize;
  tcp.walkableHeight = settings.agentHeight;
  tcp.walkableRadius = settings.agentRadius;
  tcp.walkableClimb = settings.agentClimb;
  tcp.maxSimplificationError = 1.3f;
  tcp.maxTiles = maxTiles;
  tcp.maxObstacles = settings.maxObstacles;
  mesh->cache_.reset(dtAllocTileCache());
  if (!mesh->cache_ ||
      dtStatusFailed(mesh->cache_->init(&tcp, &mesh->scratch_, &mesh->compressor_, &mesh->meshProcess_))) {
    if (error) *error = "cannot initialise the tile cache";
    return nullptr;
  }

  dtNavMeshParams np{};
  std::copy(layers.origin, layers.origin + 3, np.orig);
  np.tileWidth = settings.tileSize * settings.cellSize;
  np.tileHeight = settings.tileSize * settings.cellSize;
  np.maxTiles = maxTiles;
  np.maxPolys = 1 << polyBits;
  mesh->nav_.reset(dtAllocNavMesh());
  if (!mesh->nav_ || dtStatusFailed(mesh->nav_->init(&np))) {
    if (error) *error = "cannot initialise the navigation mesh";
    return nullptr;
  }

  for (BakedTileLayer& layer : layers.layers) {
    const dtStatus st = mesh->cache_->addTile(layer.data.get(), layer.size, DT_COMPRESSEDTILE_FREE_DATA, nullptr);
    if (dtStatusFailed(st)) {
      if (error) *error = "the tile cache refused a tile layer";
      return nullptr;
    }
    layer.data.release();  // the cache frees it now
  }
  if (!layers.navTiles.empty()) {
    // Built before from these very layers: added in the order they were made, they get the same
    // tile indices and references; Detour links them anew as it adds them.
    for (BakedTileLayer& tile : layers.navTiles) {
      if (dtStatusFailed(mesh->nav_->addTile(tile.data.get(), tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
        if (error) *error = "the navigation mesh refused a tile";
        return nullptr;
      }
      tile.data.release();  // the mesh frees it now
    }
  } else {
    for (int tz = 0; tz < layers.tilesZ; ++tz)
      for (int tx = 0; tx < layers.tilesX; ++tx) mesh->cache_->buildNavMeshTilesAt(tx, tz, mesh->nav_.get());
    if (cache) {
      // In index order, which is the order they were added in (nothing was removed yet).
      std::vector<BakedTileLayer> built;
      const dtNavMesh& nav = *mesh->nav_;
      for (int i = 0; i < nav.getMaxTiles(); ++i) {
        const dtMeshTile* t = nav.getTile(i);
        if (!t || !t->header) continue;
        BakedTileLayer copy;
        copy.data.reset(static_cast<unsigned char*>(dtAlloc(static_cast<size_t>(t->dataSize), DT_ALLOC_PERM)));
        if (!copy.data) {
          built.clear();
          break;
        }
        std::memcpy(copy.data.get(), t->data, static_cast<size_t>(t->dataSize));
        copy.size = t->dataSize;
        built.push_back(std::move(copy));
      }
      if (!built.empty()) cache->KeepNavTiles(geometry, settings, built);
    }
  }

  const int polys = mesh->polygonCount();
  if (polys == 0) {
    if (error) *error = "no walkable surface left after eroding by the agent radius";
    return nullptr;
  }
  mesh->query_.reset(dtAllocNavMeshQuery());
  mesh->nodePoolSize_ = NodePoolFor(polys);
  mesh->shortQuery_.reset(dtAllocNavMeshQuery());
  if (!mesh->query_ || dtStatusFailed(mesh->query_->init(mesh->nav_.get(), mesh->nodePoolSize_)) ||
      !mesh->shortQuery_ || dtStatusFailed(mesh->shortQuery_->init(mesh->nav_.get(), kUnreachableSearchNodes))) {
    if (error) *error = "cannot initialise the navigation query";
    return nullptr;
  }
  mesh->obstacles_ = std::make_unique<ObstacleQueue>(*mesh->cache_);
  return mesh;
}

int TiledNavMesh::tileCount() const {
  const dtNavMesh& nav = *nav_;
  int n = 0;
  for (int i = 0; i < nav.getMaxTiles(); ++i)
    if (const dtMeshTile* t = nav.getTile(i); t && t->header) ++n;
  return n;
}

int TiledNavMesh::polygonCount() const {
  const dtNavMesh& nav = *nav_;
  int n = 0;
  for (int i = 0; i < nav.getMaxTiles(); ++i)
    if (const dtMeshTile* t = nav.getTile(i); t && t->header) n += t->header->polyCount;
  return n;
}

CarveBox TiledNavMesh::CarveShape(const CarveBox& box) const {
  Vector3 half(std::fabs(box.halfExtents.x), std::fabs(box.halfExtents.y), std::fabs(box.halfExtents.z));
  // Debian's tile cache marks a turned box correctly but then builds no polygons at all for a tile
  // whose hole has diagonal edges (its regions wrap thinly round the staircase and their contours
  // fail to triangulate), so the whole tile would vanish. Holes are kept axis-aligned: quarter
  // turns swap the sides exactly, other turns carve the upright box around the turned one.
  const float quarter = Mathf::PI / 2;
  const float turns = box.yaw / quarter;
  const float nearest = std::round(turns);
  if (std::fabs(turns - nearest) * quarter < 0.01f) {
    if (static_cast<long>(nearest) % 2 != 0) std::swap(half.x, half.z);
  } else {
    const float c = std::fabs(std::cos(box.yaw)), s = std::fabs(std::sin(box.yaw));
    half = Vector3(c * half.x + s * half.z, half.y, s * half.x + c * half.z);
  }
  CarveBox g;
  g.center = box.center;
  g.yaw = 0.0f;
  g.halfExtents.x = half.x + settings_.agentRadius;
  g.halfExtents.z = half.z + settings_.agentRadius;
  g.halfExtents.y = half.y + settings_.agentHeight * 0.5f;
  g.center.y = box.center.y - settings_.agentHeight * 0.5f;
  return g;
}

NavObstacleId TiledNavMesh::AddObstacle(const CarveBox& box) { return obstacles_->Add(CarveShape(box)); }
void TiledNavMesh::MoveObstacle(NavObstacleId id, const CarveBox& box) { obstacles_->Move(id, CarveShape(box)); }
void TiledNavMesh::RemoveObstacle(NavObstacleId id) { obstacles_->Remove(id); }

int TiledNavMesh::Update(double maxSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  int steps = 0;
  // Each cache update rebuilds at most one tile; the guard only stops a runaway loop.
  for (int guard = 0; guard < 1000000; ++guard) {
    if (cacheUpToDate_) {
      if (obstacles_->idle() || obstacles_->Submit() == 0) break;
      cacheUpToDate_ = false;
    }
    bool upToDate = false;
    const dtStatus st = cache_->update(0.0f, nav_.get(), &upToDate);
    if (dtStatusFailed(st)) Debug::LogError("navigation: a tile could not be rebuilt after carving");
    cacheUpToDate_ = upToDate;
    ++steps;
    if (maxSeconds != kNoLimit && std::chrono::duration<double>(Clock::now() - start).count() >= maxSeconds) break;
  }
  if (steps > 0) {
    ++revision_;
    // Holes split polygons: keep the node pool as large as the mesh needs.
    const int wanted = NodePoolFor(polygonCount());
    if (wanted > nodePoolSize_) {
      nodePoolSize_ = wanted;
      query_->init(nav_.get(), nodePoolSize_);
    }
  }
  return steps;
}

Vector3 TiledNavMesh::mapExtents() const {
  return {settings_.agentRadius * 4.0f, settings_.agentHeight, settings_.agentRadius * 4.0f};
}

float TiledNavMesh::targetVerticalTolerance() const {
  // A point within one step of the surface stands on it; the voxel height rounds the surface up.
  return std::max(settings_.agentClimb, settings_.cellHeight * 2.0f);
}

bool TiledNavMesh::IsValid(dtPolyRef ref) const { return ref != 0 && query_->isValidPolyRef(ref, &filter_); }

NavPoint TiledNavMesh::Sample(Vector3 p, Vector3 halfExtents) const {
  float center[3], ext[3], nearest[3];
  ToFloats(p, center);
  ToFloats(halfExtents, ext);
  NavPoint out;
  if (dtStatusFailed(query_->findNearestPoly(center, ext, &filter_, &out.ref, nearest))) return {};
  if (out.ref) out.position = FromFloats(nearest);
  return out;
}

NavPoint TiledNavMesh::Nearest(Vector3 p) const {
  Vector3 ext = mapExtents();
  // Far enough to reach every polygon from any point inside or near the bounds.
  const float reach = bounds_.size().magnitude() + (p - bounds_.center).magnitude();
  for (;;) {
    NavPoint hit = Sample(p, ext);
    if (hit.valid()) return hit;
    if (ext.x > reach && ext.y > reach) return {};
    ext = ext * 2.0f;
  }
}

int TiledNavMesh::FindPath(dtNavMeshQuery& query, int maxPath, dtPolyRef start, dtPolyRef end, const float* startPos,
                           const float* endPos, dtStatus& status) {
  polys_.resize(static_cast<size_t>(std::max(maxPath, 1)));
  int n = 0;
  status = query.findPath(start, end, startPos, endPos, &filter_, polys_.data(), &n, maxPath);
  return dtStatusFailed(status) ? 0 : n;
}

const NavMeshRegions& TiledNavMesh::regions() {
  if (regionsRevision_ != revision_) {
    regions_.Rebuild(*nav_);
    regionsRevision_ = revision_;
  }
  return regions_;
}

NavPoint TiledNavMesh::ReachablePoint(const NavPoint& from, Vector3 target) {
  std::vector<dtPolyRef> corridor;
  return ReachablePoint(from, target, corridor);
}

NavPoint TiledNavMesh::ReachablePoint(const NavPoint& from, Vector3 target, std::vector<dtPolyRef>& corridor) {
  corridor.assign(1, from.ref);
  const NavPoint end = Nearest(target);
  if (!end.valid() || !IsValid(from.ref)) return {};
  float s[3], e[3];
  ToFloats(from.position, s);
  ToFloats(end.position, e);
  dtStatus st = 0;
  const int n = FindPath(*query_, nodePoolSize_, from.ref, end.ref, s, e, st);
  if (n == 0) return from;
  corridor.assign(polys_.begin(), polys_.begin() + n);
  if (polys_[n - 1] == end.ref) return end;
  NavPoint out;
  out.ref = polys_[n - 1];
  float closest[3];
  if (dtStatusFailed(query_->closestPointOnPoly(out.ref, e, closest, nullptr))) return from;
  out.position = FromFloats(closest);
  return out;
}

NavMeshPathStatus TiledNavMesh::CalculatePath(Vector3 start, Vector3 target, NavMeshPath& path) {
  return CalculatePath(Sample(start), target, path);
}

NavMeshPathStatus TiledNavMesh::CalculatePath(const NavPoint& start, Vector3 target, NavMeshPath& path) {
  std::vector<Vector3>& corners = path.mutableCorners();
  corners.clear();
  uint32_t flags = 0;
  const NavPoint end = Sample(target);
  if (!IsValid(start.ref)) flags |= kPathStartOffMesh;
  if (!end.valid()) flags |= kPathTargetOffMesh;
  if (flags) {
    path.Set(NavMeshPathStatus::PathInvalid, flags);
    return path.status();
  }
  float s[3], e[3];
  ToFloats(start.position, s);
  ToFloats(end.position, e);
  // Different ground: cut off for certain, and a full search would only confirm it at the cost of
  // visiting everything the start can reach.
  const NavMeshRegions& r = regions();
  if (r.RegionOf(*nav_, start.ref) != r.RegionOf(*nav_, end.ref)) flags |= kPathTargetUnreachable;
  dtStatus st = 0;
  const int n = (flags & kPathTargetUnreachable)
                    ? FindPath(*shortQuery_, kUnreachableSearchNodes, start.ref, end.ref, s, e, st)
                    : FindPath(*query_, nodePoolSize_, start.ref, end.ref, s, e, st);
  if (n == 0) {
    path.Set(NavMeshPathStatus::PathInvalid, flags | kPathSearchFailed);
    return path.status();
  }
  if (dtStatusDetail(st, DT_PARTIAL_RESULT)) flags |= kPathSearchPartial;
  if (dtStatusDetail(st, DT_OUT_OF_NODES)) flags |= kPathOutOfNodes;
  if (polys_[n - 1] != end.ref) flags |= kPathEndsElsewhere;
  const Vector3 off = target - end.position;
  if (std::sqrt(off.x * off.x + off.z * off.z) > targetHorizontalTolerance() ||
      std::fabs(off.y) > targetVerticalTolerance())
    flags |= kPathTargetAwayFromMesh;

  // Corners: to the target's mesh point, or to the point of the last polygon nearest to it.
  float last[3];
  dtVcopy(last, e);
  if (polys_[n - 1] != end.ref) query_->closestPointOnPoly(polys_[n - 1], e, last, nullptr);
  straight_.resize(static_cast<size_t>(n + 2) * 3);
  int ns = 0;
  if (dtStatusSucceed(
          query_->findStraightPath(s, last, polys_.data(), n, straight_.data(), nullptr, nullptr, &ns, n + 2))) {
    corners.reserve(static_cast<size_t>(ns));
    for (int i = 0; i < ns; ++i) corners.push_back(FromFloats(&straight_[static_cast<size_t>(i) * 3]));
  }
  path.Set(flags ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete, flags);
  return path.status();
}

void TiledNavMesh::CollectTriangles(std::vector<Vector3>& out) const {
  const dtNavMesh& nav = *nav_;
  for (int i = 0; i < nav.getMaxTiles(); ++i) {
    const dtMeshTile* tile = nav.getTile(i);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      const Vector3 a = FromFloats(&tile->verts[poly.verts[0] * 3]);
      for (int k = 2; k < poly.vertCount; ++k) {
        out.push_back(a);
        out.push_back(FromFloats(&tile->verts[poly.verts[k - 1] * 3]));
        out.push_back(FromFloats(&tile->verts[poly.verts[k] * 3]));
      }
    }
  }
}

}  // namespace engine
