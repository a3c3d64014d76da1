/*
 * Groups a mesh's polygons into connected regions with union-find. Rebuild numbers the polygons of
 * all tiles in one sequence, joins those that share a link and gives each group a label; RegionOf
 * repeats the numbering to look a reference up.
 */
#include "engine/navigation/NavMeshRegions.h"

#include <numeric>

namespace engine {

uint32_t NavMeshRegions::Find(uint32_t i) {
  while (parent_[i] != i) {
    // Points the entry at its grandparent, which shortens the chain for later lookups.
    parent_[i] = parent_[parent_[i]];
    i = parent_[i];
  }
  return i;
}

void NavMeshRegions::Rebuild(const dtNavMesh& nav) {
  const int maxTiles = nav.getMaxTiles();
  // The extra slot holds the total, so tile i always ends at entry i + 1. Tiles with 3, 0 and 2
  // polygons give 0, 3, 3, 5.
  tileFirst_.assign(static_cast<size_t>(maxTiles) + 1, 0);
  tileSalt_.assign(static_cast<size_t>(maxTiles), 0);
  uint32_t total = 0;
  for (int i = 0; i < maxTiles; ++i) {
    tileFirst_[i] = total;
    const dtMeshTile* tile = nav.getTile(i);
    if (tile && tile->header) {
      total += static_cast<uint32_t>(tile->header->polyCount);
      tileSalt_[i] = tile->salt;
    }
  }
  tileFirst_[maxTiles] = total;
  parent_.resize(total);
  std::iota(parent_.begin(), parent_.end(), 0u);
  for (int i = 0; i < maxTiles; ++i) {
    const dtMeshTile* tile = nav.getTile(i);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const uint32_t self = tileFirst_[i] + static_cast<uint32_t>(p);
      for (unsigned int l = tile->polys[p].firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
        unsigned int salt = 0, it = 0, ip = 0;
        nav.decodePolyId(tile->links[l].ref, salt, it, ip);
        if (it >= static_cast<unsigned int>(maxTiles)) continue;
        const uint32_t other = tileFirst_[it] + ip;
        if (other >= total) continue;
        const uint32_t a = Find(self), b = Find(other);
        // Direction is ignored, so a one-way link joins both sides.
        if (a != b) parent_[a] = b;
      }
    }
  }
  label_.assign(total, 0);
  std::vector<uint32_t> labelOfRoot(total, 0);
  regions_ = 0;
  for (uint32_t i = 0; i < total; ++i) {
    const uint32_t root = Find(i);
    // Labels start at 1, leaving 0 to mean none.
    if (labelOfRoot[root] == 0) labelOfRoot[root] = static_cast<uint32_t>(++regions_);
    label_[i] = labelOfRoot[root];
  }
}

uint32_t NavMeshRegions::RegionOf(const dtNavMesh& nav, dtPolyRef ref) const {
  if (ref == 0) return 0;
  unsigned int salt = 0, it = 0, ip = 0;
  nav.decodePolyId(ref, salt, it, ip);
  // A differing salt means the tile was replaced since Rebuild.
  if (it >= tileSalt_.size() || tileSalt_[it] != salt) return 0;
  const uint32_t index = tileFirst_[it] + ip;
  return index < tileFirst_[it + 1] ? label_[index] : 0;
}

}  // namespace engine
