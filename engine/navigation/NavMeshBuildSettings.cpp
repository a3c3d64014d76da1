/*
 * Checks bake settings one after another and returns the first complaint, or an empty string when
 * all pass.
 */
#include "engine/navigation/NavMeshBuildSettings.h"

#include <cmath>

namespace engine {

std::string NavMeshBuildSettings::Validate() const {
  // The finite test also turns away infinity, which would pass a plain comparison with zero.
  auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
  if (!positive(agentRadius)) return "agent radius must be positive";
  if (!positive(agentHeight)) return "agent height must be positive";
  if (!std::isfinite(agentClimb) || agentClimb < 0.0f) return "agent climb must not be negative";
  if (!std::isfinite(agentSlope) || agentSlope < 0.0f || agentSlope >= 90.0f)
    return "agent slope must lie in [0, 90) degrees";
  if (!positive(cellSize) || !positive(cellHeight)) return "cell size and cell height must be positive";
  // Divides safely only because cellHeight was checked above; 2.0 over 0.8 gives 2.5 and is
  // refused.
  if (agentHeight / cellHeight < 3.0f) return "agent height must span at least 3 cells";
  if (tileSize < 8 || tileSize > 64) return "tile size must lie in [8, 64] cells";
  if (maxObstacles < 1 || maxObstacles > 65535) return "obstacle limit must lie in [1, 65535]";
  return {};
}

}  // namespace engine
