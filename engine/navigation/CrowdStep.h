// CrowdStep: one frame of a Detour crowd, step for step what dtCrowd::update does, for the frames
// where nothing in it needs the crowd's private machinery (no path is being searched or has to be
// planned again, no agent is over an off-mesh link). Its agents end the frame bit for bit where
// dtCrowd::update would leave them. What it does differently is how: the neighbour search uses a
// dense grid of the same cells, which turns up the same agents in the same order as Detour's
// hashed grid without walking hash chains and without a linear duplicate check per agent found.
//
// Run() says false, and changes nothing, when the frame needs dtCrowd::update itself.
#pragma once
#include <DetourCrowd.h>
#include <DetourObstacleAvoidance.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class CrowdStep {
 public:
  // `maxAgentRadius` is the one the crowd was initialised with (its grid's cells are 3 times it).
  CrowdStep(dtCrowd& crowd, const dtNavMesh& mesh, float maxAgentRadius);
  CrowdStep(const CrowdStep&) = delete;
  CrowdStep& operator=(const CrowdStep&) = delete;

  // `meshRevision` changes whenever a tile of the mesh does (off-mesh links are looked for again).
  bool Run(float dt, uint64_t meshRevision);

 private:
  struct ObstacleQueryFree {
    void operator()(dtObstacleAvoidanceQuery* q) const { dtFreeObstacleAvoidanceQuery(q); }
  };

  bool CanRun(float dt, uint64_t meshRevision);
  bool BuildGrid();
  int Neighbours(const dtCrowdAgent* self, dtCrowdNeighbour* result, int maxResult);
  size_t CellOf(int x, int y) const { return static_cast<size_t>((y - minY_) * width_ + (x - minX_)); }
  int AgentIndex(const dtCrowdAgent* ag) const { return static_cast<int>(ag - crowd_.getAgent(0)); }

  dtCrowd& crowd_;
  const dtNavMesh& mesh_;
  float invCellSize_;
  int poolSize_;
  std::unique_ptr<dtObstacleAvoidanceQuery, ObstacleQueryFree> avoidance_;
  uint64_t checkedRevision_ = ~uint64_t{0};
  bool meshHasOffMeshLinks_ = false;

  std::vector<dtCrowdAgent*> agents_;  // the active agents, in Detour's order
  int nagents_ = 0;
  // The neighbour grid: cells [minX, minX + width) x [minY, minY + height); a cell's agents (their
  // places in agents_) in the order they were added.
  int minX_ = 0, minY_ = 0, width_ = 0, height_ = 0;
  std::vector<int> cellStart_, cellFill_;
  std::vector<unsigned short> cellItems_;
  struct Item {
    int x, y;
    unsigned short id;
  };
  std::vector<Item> items_;
  std::vector<uint32_t> seen_;  // per agent: the query that found it last
  uint32_t query_ = 0;
};

}  // namespace engine
