/*
 * Turns triangle geometry into compressed tile layers with Recast. BakeTileLayers converts the
 * settings to cell units, lays a tile grid over the bounds and finds the x/z extent of each
 * triangle. Workers then draw tile numbers from one atomic counter, and BakeTile takes a tile from
 * triangles to heightfield to compact heightfield to layers. Each tile has a result slot of its
 * own and each worker its own scratch, so no lock is taken. Once the helpers are joined, the slots
 * are merged in tile order.
 */
#include "engine/navigation/NavMeshBaker.h"

#include <DetourTileCacheBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>
#include <system_error>
#include <thread>

#include "engine/core/WorkerPool.h"

namespace engine {

namespace {

// Keeps Recast's complaints so that a failed bake can say why.
class RecastLog final : public rcContext {
 public:
  // Logging must be on, as rcContext drops messages before they reach doLog otherwise.
  RecastLog() : rcContext(true) {}
  std::string last;

 protected:
  void doLog(const rcLogCategory category, const char* msg, const int) override {
    if (category == RC_LOG_ERROR) last = msg;
  }
};

// Overload resolution picks the matching Recast free function from the pointer type, so one
// deleter serves all three.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Sizes are in cells: walkableHeight and walkableClimb count steps of ch, the others steps of cs.
// Only cs and ch are in world units, and slope is in degrees.
struct TileConfig {
  int size, border, walkableHeight, walkableClimb, walkableRadius;
  float cs, ch, slope;
};

}  // namespace

namespace {

// Holds references to locals of BakeTileLayers, so every helper has to be joined before that
// function returns.
struct TileInput {
  const NavMeshGeometry& geometry;
  const std::vector<float>& triBounds;
  const TileConfig& c;
  Vector3 bmin, bmax;
  dtTileCacheCompressor& compressor;
};

// What one worker keeps between tiles.
struct TileScratch {
  RecastLog ctx;
  std::vector<int> tileTris;
  std::vector<unsigned char> areas;
};

struct TileResult {
  std::vector<BakedTileLayer> layers;
  std::string error;  // empty when the tile baked (with or without layers)
};

// Leaves `out` untouched when no triangle overlaps the tile; a failure puts its reason in
// out.error and stops there.
void BakeTile(const TileInput& in, int tx, int tz, TileScratch& w, TileResult& out) {
  const TileConfig& c = in.c;
  const Vector3 bmin = in.bmin, bmax = in.bmax;
  const float tileWorld = c.size * c.cs;
  const std::vector<float>& verts = in.geometry.vertices();
  const std::vector<int>& tris = in.geometry.triangles();
  const std::vector<float>& triBounds = in.triBounds;
  const int nverts = in.geometry.vertexCount();
  const int ntris = in.geometry.triangleCount();
  RecastLog& ctx = w.ctx;
  // With the default settings the border is 8 cells, so a 48-cell tile is rasterised as a field of
  // 48 + 2 * 8 = 64 cells.
  const int fieldSize = c.size + c.border * 2;

  // The box is widened by the border on each side to match fieldSize; by default tile 0 starts 0.8
  // units before the grid corner.
  float tmin[3] = {bmin.x + tx * tileWorld - c.border * c.cs, bmin.y, bmin.z + tz * tileWorld - c.border * c.cs};
  float tmax[3] = {bmin.x + (tx + 1) * tileWorld + c.border * c.cs, bmax.y,
                   bmin.z + (tz + 1) * tileWorld + c.border * c.cs};
  w.tileTris.clear();
  for (int t = 0; t < ntris; ++t) {
    // Only x and z are compared, since a tile is a full-height column. Triangles that merely touch
    // the widened box are kept.
    if (triBounds[t * 4 + 0] > tmax[0] || triBounds[t * 4 + 1] < tmin[0] || triBounds[t * 4 + 2] > tmax[2] ||
        triBounds[t * 4 + 3] < tmin[2])
      continue;
    w.tileTris.insert(w.tileTris.end(), {tris[t * 3], tris[t * 3 + 1], tris[t * 3 + 2]});
  }
  if (w.tileTris.empty()) return;
  const int n = static_cast<int>(w.tileTris.size() / 3);

  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, fieldSize, fieldSize, tmin, tmax, c.cs, c.ch)) {
    out.error = "cannot allocate a heightfield: " + ctx.last;
    return;
  }
  // The scratch still holds the previous tile's areas. Recast only sets the entries of triangles
  // that are flat enough, so the rest must start at 0, which is not walkable.
  w.areas.assign(static_cast<size_t>(n), 0);
  rcMarkWalkableTriangles(&ctx, c.slope, verts.data(), nverts, w.tileTris.data(), n, w.areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, w.tileTris.data(), w.areas.data(), n, *solid,
                            c.walkableClimb)) {
    out.error = "cannot rasterise the level geometry: " + ctx.last;
    return;
  }
  // This filter can make spans walkable again, so it has to run before the ledge and low-height
  // filters, whose refusals it would otherwise undo.
  rcFilterLowHangingWalkableObstacles(&ctx, c.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, c.walkableHeight, c.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, c.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, c.walkableHeight, c.walkableClimb, *solid, *chf)) {
    out.error = "cannot build a compact heightfield: " + ctx.last;
    return;
  }
  // The compact heightfield has its own copy of what is needed, so freeing the solid one here
  // lowers peak memory.
  solid.reset();
  // Pulls the walkable area back from walls and edges by the agent radius, so later stages can
  // treat the agent as a point.
  if (!rcErodeWalkableArea(&ctx, c.walkableRadius, *chf)) {
    out.error = "cannot erode the walkable area: " + ctx.last;
    return;
  }
  RecastPtr<rcHeightfieldLayerSet> lset(rcAllocHeightfieldLayerSet());
  // Cuts the border off again, leaving layers of 48 by 48 cells from the 64-cell field, and puts
  // surfaces that lie above one another into separate layers.
  if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, c.border, c.walkableHeight, *lset)) {
    out.error = "cannot build heightfield layers: " + ctx.last;
    return;
  }
  for (int i = 0; i < lset->nlayers; ++i) {
    const rcHeightfieldLayer& layer = lset->layers[i];
    dtTileCacheLayerHeader header{};
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    // The tile cache calls its second grid axis y; here it runs along world z.
    header.ty = tz;
    header.tlayer = i;
    std::copy(layer.bmin, layer.bmin + 3, header.bmin);
    std::copy(layer.bmax, layer.bmax + 3, header.bmax);
    // The narrowing is lossless for the tile sizes Validate accepts, at most 64 cells.
    header.width = static_cast<unsigned char>(layer.width);
    header.height = static_cast<unsigned char>(layer.height);
    header.minx = static_cast<unsigned char>(layer.minx);
    header.maxx = static_cast<unsigned char>(layer.maxx);
    header.miny = static_cast<unsigned char>(layer.miny);
    header.maxy = static_cast<unsigned char>(layer.maxy);
    header.hmin = static_cast<unsigned short>(layer.hmin);
    header.hmax = static_cast<unsigned short>(layer.hmax);
    unsigned char* data = nullptr;
    int size = 0;
    const dtStatus st =
        dtBuildTileCacheLayer(&in.compressor, &header, layer.heights, layer.areas, layer.cons, &data, &size);
    // Layers already stored for this tile may stay in `out`, because the merge discards everything
    // once it meets an error.
    if (dtStatusFailed(st)) {
      out.error = "cannot store a tile layer";
      return;
    }
    BakedTileLayer baked;
    baked.data.reset(data);
    baked.size = size;
    out.layers.push_back(std::move(baked));
  }
}

}  // namespace

int DefaultBakeThreads() { return std::clamp(WorkerPool::UsableCores(), 1, 4); }

// The settings must have passed Validate, since cell sizes and tile size are used as divisors.
// After a failure `out` has no layers but keeps its origin and tile counts.
bool BakeTileLayers(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s, dtTileCacheCompressor& compressor,
                    BakedLayers& out, std::string* error, int threads) {
  out = BakedLayers{};
  if (geometry.empty()) return true;
  const Bounds b = geometry.bounds();
  Vector3 bmin = b.min();
  const Vector3 bmax = b.max();
  // Recast rounds every surface up to the next cell; from an origin just under one cell below the
  // lowest point, a floor lying a whole number of cells above it comes out at its own height
  // instead of one cell higher.
  bmin.y -= s.cellHeight * 0.99f;
  out.origin[0] = bmin.x;
  out.origin[1] = bmin.y;
  out.origin[2] = bmin.z;
  out.maxY = bmax.y;

  TileConfig c{};
  c.cs = s.cellSize;
  c.ch = s.cellHeight;
  c.slope = s.agentSlope;
  c.size = s.tileSize;
  // Rounding goes against the agent: height and radius up, climb down. The defaults give 20, 4 and
  // 5 cells; a radius of 0.55 would give 6.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.border = c.walkableRadius + 3;  // neighbours' geometry must reach into the tile for erosion

  const int gridW = static_cast<int>(std::ceil((bmax.x - bmin.x) / c.cs));
  const int gridH = static_cast<int>(std::ceil((bmax.z - bmin.z) / c.cs));
  // Rounds up to whole tiles: 10 units at 0.1 are 100 cells, and (100 + 47) / 48 gives 3 tiles.
  // Geometry with no extent along an axis still gets one.
  out.tilesX = std::max(1, (gridW + c.size - 1) / c.size);
  out.tilesZ = std::max(1, (gridH + c.size - 1) / c.size);

  const std::vector<float>& verts = geometry.vertices();
  const std::vector<int>& tris = geometry.triangles();
  const int ntris = geometry.triangleCount();
  // Triangle bounds once, so each tile only looks at what overlaps it.
  std::vector<float> triBounds(static_cast<size_t>(ntris) * 4);
  // The order minX, maxX, minZ, maxZ is the one BakeTile's overlap test reads.
  for (int t = 0; t < ntris; ++t) {
    float minX = 1e30f, maxX = -1e30f, minZ = 1e30f, maxZ = -1e30f;
    for (int k = 0; k < 3; ++k) {
      const float* v = &verts[static_cast<size_t>(tris[t * 3 + k]) * 3];
      minX = std::min(minX, v[0]);
      maxX = std::max(maxX, v[0]);
      minZ = std::min(minZ, v[2]);
      maxZ = std::max(maxZ, v[2]);
    }
    triBounds[t * 4 + 0] = minX;
    triBounds[t * 4 + 1] = maxX;
    triBounds[t * 4 + 2] = minZ;
    triBounds[t * 4 + 3] = maxZ;
  }

  // Tiles are independent: workers take them in turn and the layers are put together in tile
  // order, so the result is the same whatever the number of workers.
  const TileInput in{geometry, triBounds, c, bmin, bmax, compressor};
  const int tiles = out.tilesX * out.tilesZ;
  // Sized before any worker starts, so the slots never move while threads write to them.
  std::vector<TileResult> results(static_cast<size_t>(tiles));
  std::atomic<int> next{0};
  auto work = [&] {
    TileScratch scratch;
    // The atomic increment hands out each tile once. Numbers run along x first: with 3 tiles in x,
    // number 7 is tx 1, tz 2.
    for (int t = next++; t < tiles; t = next++) {
      try {
        BakeTile(in, t % out.tilesX, t / out.tilesX, scratch, results[static_cast<size_t>(t)]);
      } catch (const std::bad_alloc&) {
        results[static_cast<size_t>(t)].error = "out of memory";
      }
    }
  };
  const int workers = std::clamp(threads <= 0 ? DefaultBakeThreads() : threads, 1, tiles);
  std::vector<std::thread> helpers;
  // Starts at 1 because the calling thread is a worker too; 4 workers mean 3 helpers.
  for (int i = 1; i < workers; ++i) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer helpers, the same result
    }
  }
  work();
  // Joining makes the helpers' writes visible to the merge and ends their use of the captured
  // locals.
  for (std::thread& h : helpers) h.join();

  // If several tiles failed, the lowest-numbered one gives the message, and layers merged before
  // it are dropped.
  for (TileResult& r : results) {
    if (!r.error.empty()) {
      if (error) *error = r.error;
      out.layers.clear();
      return false;
    }
    for (BakedTileLayer& layer : r.layers) out.layers.push_back(std::move(layer));
  }
  return true;
}

}  // namespace engine
