// NavMeshBuildSettings: how the walkable surface is baked: the agent it is baked for (radius,
// height, climb, slope), the voxel size and the tile size of the tiled mesh, and the obstacle limit
// of the tile cache that keeps it carvable.
#pragma once
#include <string>

namespace engine {

struct NavMeshBuildSettings {
  float agentRadius = 0.5f;  // walls and carved holes keep the agent's centre this far away
  float agentHeight = 2.0f;  // clearance under overhangs
  float agentClimb = 0.4f;   // highest step an agent walks up
  float agentSlope = 45.0f;  // steepest walkable slope, degrees
  float cellSize = 0.1f;     // voxel size in x and z; carving cuts at this resolution
  float cellHeight = 0.1f;   // voxel size in y
  // Cells per tile side. Carving rebuilds whole tiles, so small tiles carve faster; Detour's layer
  // format silently produces nothing above 64.
  int tileSize = 48;
  int maxObstacles = 1024;  // carving obstacle pieces the tile cache can hold at once

  // Empty when usable; otherwise what is wrong, for the log.
  std::string Validate() const;
};

}  // namespace engine
