// NavMeshBaker: Recast's half of a bake. Rasterises the geometry tile by tile and cuts every tile
// column into height layers, the form a Detour tile cache stores and rebuilds polygons from.
#pragma once
#include <DetourAlloc.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshGeometry.h"

struct dtTileCacheCompressor;

namespace engine {

// A compressed tile layer as dtBuildTileCacheLayer makes it (memory from dtAlloc).
struct DetourFree {
  void operator()(unsigned char* p) const { dtFree(p); }
};
struct BakedTileLayer {
  std::unique_ptr<unsigned char, DetourFree> data;
  int size = 0;
};

struct BakedLayers {
  float origin[3] = {0, 0, 0};  // grid corner (bounds minimum of the geometry)
  float maxY = 0;
  int tilesX = 0, tilesZ = 0;
  std::vector<BakedTileLayer> layers;  // every layer of every tile
  // The Detour tiles the tile cache built from them, in the order it added them, once a mesh was
  // built (kept in memory only; an empty list means they are built again).
  std::vector<BakedTileLayer> navTiles;
};

// False with `error` set when Recast refuses (e.g. out of memory); an empty result is not an error
// here, the caller decides what a bake without walkable surface means. Tiles are baked by `threads`
// workers (0: DefaultBakeThreads()), the result byte for byte the same for any number; the
// compressor is called from all of them.
bool BakeTileLayers(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                    dtTileCacheCompressor& compressor, BakedLayers& out, std::string* error = nullptr, int threads = 0);
// The cores this process may run on (WorkerPool::UsableCores), at most 4.
int DefaultBakeThreads();

}  // namespace engine
