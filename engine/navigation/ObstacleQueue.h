// ObstacleQueue: every carving change waits here until the tile cache can take it without losing
// it. The cache holds 64 requests at most (more return DT_BUFFER_TOO_SMALL), takes new requests
// only once its tile rebuilds are done, and silently skips tiles beyond 64 per batch or beyond 8 per
// obstacle. So changes are handed over only while the cache is idle, in batches of at most 64
// requests touching at most 64 distinct tiles, and a box that would touch more than 8 tiles is cut
// into pieces that touch 8 or fewer. A request the cache refuses stays queued and is tried again.
#pragma once
#include <DetourTileCache.h>

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/navigation/CarveBox.h"

namespace engine {

using NavObstacleId = uint32_t;  // ours, stable across moves; 0 is never used

class ObstacleQueue {
 public:
  explicit ObstacleQueue(dtTileCache& cache) : cache_(cache) {}

  NavObstacleId Add(const CarveBox& box);
  void Move(NavObstacleId id, const CarveBox& box);
  void Remove(NavObstacleId id);

  // Issues as many waiting requests as one batch allows; call only when the cache is up to date.
  // Returns the number issued (0: nothing waiting, or the cache refused; try again later).
  int Submit();

  bool idle() const { return dirty_.empty(); }
  size_t waitingObstacles() const { return dirty_.size(); }
  size_t obstacleCount() const { return obstacles_.size(); }
  // Cache obstacle pieces currently standing for `id` (tests look at the splitting).
  size_t pieceCount(NavObstacleId id) const;

 private:
  struct Obstacle {
    bool wanted = true;
    std::vector<dtObstacleRef> toRemove;  // pieces of an earlier shape, still in the cache
    std::vector<CarveBox> toAdd;          // pieces of the wanted shape not yet handed over
    std::vector<dtObstacleRef> current;   // pieces of the wanted shape in the cache
    bool queued = false;
  };
  void MarkDirty(NavObstacleId id, Obstacle& o);
  void Split(const CarveBox& box, std::vector<CarveBox>& out, int depth) const;
  int TouchedTiles(const CarveBox& box, dtCompressedTileRef* tiles, int max) const;

  dtTileCache& cache_;
  std::unordered_map<NavObstacleId, Obstacle> obstacles_;
  std::deque<NavObstacleId> dirty_;
  NavObstacleId nextId_ = 1;
  bool refusedLogged_ = false;
};

}  // namespace engine
