// NavMeshBakeCache: the tile layers of the last few bakes, kept with the exact input they came
// from (geometry and settings), so that a level loaded again is not rasterised again. Recast's half
// of a bake is a function of that input alone; a kept result is handed out only when every vertex,
// triangle index and setting is bit for bit the same, never on a hash alone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace engine {

class NavMeshBakeCache {
 public:
  static constexpr size_t kDefaultEntries = 4;
  explicit NavMeshBakeCache(size_t maxEntries = kDefaultEntries);
  ~NavMeshBakeCache();
  NavMeshBakeCache(const NavMeshBakeCache&) = delete;
  NavMeshBakeCache& operator=(const NavMeshBakeCache&) = delete;

  // A copy of the layers baked from exactly this input (memory from dtAlloc, as a bake gives);
  // false when none is kept.
  bool Find(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, BakedLayers& out);
  // Keeps a copy of `layers`, baked from this input; the least recently used entry goes when full.
  void Keep(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, const BakedLayers& layers);
  void Clear();

  size_t size() const { return entries_.size(); }
  uint64_t hits() const { return hits_; }
  uint64_t misses() const { return misses_; }

 private:
  struct Entry;
  std::vector<std::unique_ptr<Entry>> entries_;  // most recently used last
  size_t maxEntries_;
  uint64_t hits_ = 0;
  uint64_t misses_ = 0;
};

}  // namespace engine
