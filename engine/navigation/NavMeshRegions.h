// NavMeshRegions: which polygons of a Detour mesh are connected to one another. A target on
// ground that is not connected to the start cannot be reached, and knowing that up front spares
// the search, which would otherwise visit every polygon the start can reach before giving up.
// The labels describe the mesh as it was at Rebuild; rebuild after tiles change.
#pragma once
#include <DetourNavMesh.h>

#include <cstdint>
#include <vector>

namespace engine {

class NavMeshRegions {
 public:
  void Rebuild(const dtNavMesh& nav);
  // Connected polygons share a label; 0 for a null or stale reference.
  uint32_t RegionOf(const dtNavMesh& nav, dtPolyRef ref) const;
  int regionCount() const { return regions_; }

 private:
  uint32_t Find(uint32_t i);
  std::vector<uint32_t> tileFirst_;  // index of each tile's first polygon in label_
  std::vector<unsigned int> tileSalt_;
  std::vector<uint32_t> label_;
  std::vector<uint32_t> parent_;  // union-find scratch
  int regions_ = 0;
};

}  // namespace engine
