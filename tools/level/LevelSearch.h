// The placement search of blockrescue-level: loads a level scene in a headless runtime and tries
// placements of its blocks, deciding each with the level's own navigation mesh, the blocks' own
// carving and full path calculations from the spawn areas to the protagonists and the destination.
//
// Search space: every block either stays where it starts or lands on a spot of its footprint
// (snapped as the game snaps it) whose cells are all landing cells (tile type not None), that
// covers at least one gap cell (+) and that no other block of the placement covers. A block put
// anywhere else cannot close a gap, so it counts as left where it starts; except that a block that
// starts in or beside a gap also gets one spot out of the way (the nearest open-field spot away from
// every gap and every block's start). Placements are visited
// with the last block changing fastest, so that each step moves one block and the tile cache
// rebuilds only the tiles around it.
#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "game/gameplay/LevelFile.h"

namespace level_tool {

struct Spot {
  int x = 0, y = 0;        // the footprint's south-west cell
  engine::Vector3 centre;  // where the block rests (y its resting height)
};

struct BlockChoices {
  std::string name;  // object name under Blocks
  int width = 1, height = 1;
  Spot start;
  std::vector<Spot> spots;  // the landing spots the search tries
};

struct SearchResult {
  std::string problem;  // empty when the level could be searched
  bool idleLoses = false;
  long placements = 0, wins = 0;
  int fewestBlocks = -1;     // -1: no placement wins
  std::vector<int> witness;  // per block: -1 stays, else an index into its spots
  std::vector<BlockChoices> blocks;
  LevelFile::Level level;
  double milliseconds = 0;
};

// A row of the level table: what the checker needs of it.
struct TableLevel {
  int id = 0;
  std::string scene, name;
  int chapter = 0;
};
// The level table as the game loads it (assets/Resources/Data/LEVEL.bytes), in its order.
std::vector<TableLevel> ReadLevelTable(const std::string& assetsDir);

// Runs the search on the compact level `scene` (assets/scenes/<scene>.yaml) in its own runtime.
SearchResult Search(const std::string& scene, const std::string& assetsDir);

}  // namespace level_tool
