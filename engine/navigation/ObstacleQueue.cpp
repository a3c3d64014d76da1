#include "engine/navigation/ObstacleQueue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr int kMaxRequestsPerBatch = 64;  // dtTileCache's request list
constexpr int kMaxTilesPerBatch = 64;     // dtTileCache's rebuild list
constexpr int kMaxSplitDepth = 8;

// The bounds dtTileCache itself computes for an oriented box (a circle of 1.41 × the larger
// half extent), so that our count of touched tiles is the cache's.
void CacheBounds(const CarveBox& box, float* bmin, float* bmax) {
  const float r = 1.41f * std::max(box.halfExtents.x, box.halfExtents.z);
  bmin[0] = box.center.x - r;
  bmin[1] = box.center.y - box.halfExtents.y;
  bmin[2] = box.center.z - r;
  bmax[0] = box.center.x + r;
  bmax[1] = box.center.y + box.halfExtents.y;
  bmax[2] = box.center.z + r;
}

}  // namespace

int ObstacleQueue::TouchedTiles(const CarveBox& box, dtCompressedTileRef* tiles, int max) const {
  float bmin[3], bmax[3];
  CacheBounds(box, bmin, bmax);
  int n = 0;
  cache_.queryTiles(bmin, bmax, tiles, &n, max);
  return n;
}

void ObstacleQueue::Split(const CarveBox& box, std::vector<CarveBox>& out, int depth) const {
  dtCompressedTileRef tiles[kMaxTilesPerBatch];
  const int n = TouchedTiles(box, tiles, kMaxTilesPerBatch);
  if (n == 0) return;  // off the mesh: nothing to cut
  if (n <= DT_MAX_TOUCHED_TILES || depth >= kMaxSplitDepth) {
    out.push_back(box);
    return;
  }
  // Halve along the longer side: that is what shrinks the cache's bounding circle.
  const bool alongX = box.halfExtents.x >= box.halfExtents.z;
  const Vector3 axis =
      alongX ? Vector3(std::cos(box.yaw), 0, -std::sin(box.yaw)) : Vector3(std::sin(box.yaw), 0, std::cos(box.yaw));
  CarveBox half = box;
  (alongX ? half.halfExtents.x : half.halfExtents.z) *= 0.5f;
  const float offset = alongX ? half.halfExtents.x : half.halfExtents.z;
  for (float side : {-1.0f, 1.0f}) {
    CarveBox piece = half;
    piece.center = box.center + axis * (side * offset);
    Split(piece, out, depth + 1);
  }
}

void ObstacleQueue::MarkDirty(NavObstacleId id, Obstacle& o) {
  if (o.queued) return;
  o.queued = true;
  dirty_.push_back(id);
}

NavObstacleId ObstacleQueue::Add(const CarveBox& box) {
  const NavObstacleId id = nextId_++;
  Obstacle& o = obstacles_[id];
  Split(box, o.toAdd, 0);
  MarkDirty(id, o);
  return id;
}

void ObstacleQueue::Move(NavObstacleId id, const CarveBox& box) {
  auto it = obstacles_.find(id);
  if (it == obstacles_.end()) return;
  Obstacle& o = it->second;
  o.wanted = true;
  o.toRemove.insert(o.toRemove.end(), o.current.begin(), o.current.end());
  o.current.clear();
  o.toAdd.clear();  // an earlier shape that never reached the cache is simply forgotten
  Split(box, o.toAdd, 0);
  MarkDirty(id, o);
}

void ObstacleQueue::Remove(NavObstacleId id) {
  auto it = obstacles_.find(id);
  if (it == obstacles_.end()) return;
  Obstacle& o = it->second;
  o.wanted = false;
  o.toRemove.insert(o.toRemove.end(), o.current.begin(), o.current.end());
  o.current.clear();
  o.toAdd.clear();
  MarkDirty(id, o);
}

size_t ObstacleQueue::pieceCount(NavObstacleId id) const {
  auto it = obstacles_.find(id);
  return it == obstacles_.end() ? 0 : it->second.current.size() + it->second.toAdd.size();
}

int ObstacleQueue::Submit() {
  int requests = 0;
  std::vector<dtCompressedTileRef> batchTiles;
  batchTiles.reserve(kMaxTilesPerBatch);
  // True when the tiles fit into this batch's rebuild list (and then counts them in).
  auto fits = [&](const dtCompressedTileRef* tiles, int n) {
    if (requests >= kMaxRequestsPerBatch) return false;
    int fresh = 0;
    for (int i = 0; i < n; ++i)
      if (std::find(batchTiles.begin(), batchTiles.end(), tiles[i]) == batchTiles.end()) ++fresh;
    if (static_cast<int>(batchTiles.size()) + fresh > kMaxTilesPerBatch) return false;
    for (int i = 0; i < n; ++i)
      if (std::find(batchTiles.begin(), batchTiles.end(), tiles[i]) == batchTiles.end()) batchTiles.push_back(tiles[i]);
    return true;
  };

  while (!dirty_.empty()) {
    const NavObstacleId id = dirty_.front();
    Obstacle& o = obstacles_.at(id);
    while (!o.toRemove.empty()) {
      const dtObstacleRef ref = o.toRemove.back();
      const dtTileCacheObstacle* ob = cache_.getObstacleByRef(ref);
      if (!ob) {  // already gone (cannot happen while we own every ref, but never block on it)
        o.toRemove.pop_back();
        continue;
      }
      if (!fits(ob->touched, ob->ntouched)) return requests;
      const dtStatus st = cache_.removeObstacle(ref);
      if (dtStatusFailed(st)) return requests;  // full request list: this one waits for the next batch
      ++requests;
      o.toRemove.pop_back();
    }
    while (!o.toAdd.empty()) {
      const CarveBox& piece = o.toAdd.back();
      dtCompressedTileRef tiles[kMaxTilesPerBatch];
      const int n = TouchedTiles(piece, tiles, kMaxTilesPerBatch);
      if (!fits(tiles, n)) return requests;
      const float center[3] = {piece.center.x, piece.center.y, piece.center.z};
      const float half[3] = {piece.halfExtents.x, piece.halfExtents.y, piece.halfExtents.z};
      dtObstacleRef ref = 0;
      const dtStatus st = cache_.addBoxObstacle(center, half, piece.yaw, &ref);
      if (dtStatusFailed(st)) {
        if (dtStatusDetail(st, DT_OUT_OF_MEMORY) && !refusedLogged_) {
          refusedLogged_ = true;
          Debug::LogError("navigation: the tile cache holds no more obstacles; raise maxObstacles");
        }
        return requests;  // kept: tried again once the cache has room
      }
      refusedLogged_ = false;
      ++requests;
      o.current.push_back(ref);
      o.toAdd.pop_back();
    }
    o.queued = false;
    dirty_.pop_front();
    if (!o.wanted) obstacles_.erase(id);
  }
  return requests;
}

}  // namespace engine
