// NavBakeFile: a bake kept on disk for later runs ("<data dir>/navmesh/<hash>.navbake"): Recast's
// tile layers with the exact input they were baked from, so that a level is rasterised once per
// machine instead of once per run; the same file, made by the build, is shipped with the game as
// "<assets>/navmesh/<scene>.navbake". One that is damaged, of another version or baked from other
// input is refused and the level is baked afresh.
//
// Layout (little-endian as the machine writes it; read back by the machine that wrote it, or by the
// build of the same architecture it was shipped with):
//   "BRNAVBAK"  u32 format version (1)  u32 Detour's tile cache layer version
//   u32 x 8     the settings (NavMeshBakeInput::settings)
//   u32 n, f32 x n        vertices (x, y, z each)
//   u32 m, i32 x m        triangles (three vertex indices each)
//   f32 x 4     grid origin and top, i32 x 2 tiles along x and z
//   u32 k, then k times: u32 size, the layer's bytes (a tile cache layer header, its grids passed through)
//   u64         FNV-1a of everything before it
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/navigation/NavMeshBaker.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace engine {

// What a bake is made from, compared bit for bit.
struct NavMeshBakeInput {
  std::vector<uint32_t> settings;
  std::vector<float> vertices;
  std::vector<int> triangles;

  static NavMeshBakeInput Of(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings);
  uint64_t Hash() const;
  bool operator==(const NavMeshBakeInput& other) const;
};

namespace NavBakeFile {

std::string Write(const NavMeshBakeInput& input, const BakedLayers& layers);
// The file's input and layers (memory from dtAlloc); false with `why` (a few words) when the bytes
// are not a whole, undamaged file of this version whose layers Detour can take.
bool Read(std::string_view bytes, NavMeshBakeInput& input, BakedLayers& layers, std::string* why = nullptr);

}  // namespace NavBakeFile

}  // namespace engine
