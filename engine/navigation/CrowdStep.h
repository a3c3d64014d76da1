// CrowdStep: one frame of a Detour crowd, step for step what dtCrowd::update does, for the frames
// where nothing in it needs the crowd's private machinery (no path is being searched or has to be
// planned again, no agent is over an off-mesh link). Its agents end the frame bit for bit where
// dtCrowd::update would leave them. What it does differently is how: the neighbour search uses a
// dense grid of the same cells, which turns up the same agents in the same order as Detour's
// hashed grid without walking hash chains and without a linear duplicate check per agent found.
//
// Polygon references only go stale when the mesh changes, so what it checked for an agent (its
// polygon, target, corridor and wall polygons) it checks again only after the mesh changed or the
// agent was changed from outside (Forget): every polygon Detour's own steps bring in meanwhile
// comes from a query of the same mesh through the same filter.
//
// With enough agents walking, the per-agent work of a frame is shared by a few worker threads, in
// phases: walls, neighbours, corners and steering; avoidance; integration; each collision pass and
// its displacement; the move along the surface. A phase reads only what no agent changes within it
// and writes only the agent being stepped, so every agent gets the very operations on the very
// values it would on one thread. Every Detour object a thread changes (a query's node pools, the
// avoidance query, the neighbour search's marks) is that thread's own, and within a phase an agent
// is written only by the one thread that steps it (its clocks too); a thread mostly steps the
// agents of its own slice, phase after phase, which keeps their memory in one cache.
//
// Run() says false, and changes nothing, when the frame needs dtCrowd::update itself.
#pragma once
#include <DetourCrowd.h>
#include <DetourObstacleAvoidance.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/WorkerPool.h"
#include "engine/navigation/DetourPtr.h"

namespace engine {

class CrowdStep {
 public:
  // `maxAgentRadius` is the one the crowd was initialised with (its grid's cells are 3 times it).
  CrowdStep(dtCrowd& crowd, const dtNavMesh& mesh, float maxAgentRadius);
  CrowdStep(const CrowdStep&) = delete;
  CrowdStep& operator=(const CrowdStep&) = delete;

  // `meshRevision` changes whenever a tile of the mesh does (off-mesh links are looked for again).
  bool Run(float dt, uint64_t meshRevision);
  // The agent (a crowd index) was placed, planned or changed otherwise from outside: its polygons
  // are checked again. ForgetAll after a frame of dtCrowd::update.
  void Forget(int agent);
  void ForgetAll();

  // The worker threads a frame may use besides the caller's, and the least number of walking
  // agents for which it does (fewer are not worth waking them). Workers start with the first frame
  // that uses them. Defaults: DefaultWorkers() and kMinWalkingForWorkers.
  void set_threads(int workers, int minWalking);
  static int DefaultWorkers();
  static constexpr int kMinWalkingForWorkers = 24;

 private:
  struct ObstacleQueryFree {
    void operator()(dtObstacleAvoidanceQuery* q) const { dtFreeObstacleAvoidanceQuery(q); }
  };
  // What one thread changes while it steps its share of the agents. Part 0 (the caller's) uses the
  // crowd's own query; the others a query of the same mesh with the same node pools. A cache line
  // each, or their neighbour searches' counters would pass one line back and forth.
  struct alignas(64) Part {
    DetourPtr<dtNavMeshQuery> ownQuery;
    dtNavMeshQuery* query = nullptr;
    std::unique_ptr<dtObstacleAvoidanceQuery, ObstacleQueryFree> avoidance;
    std::vector<uint32_t> seen;  // per agent: the neighbour search that found it last
    uint32_t search = 0;
  };

  bool CanRun(float dt, uint64_t meshRevision);
  bool BuildGrid();
  bool MakeParts(int parts);
  template <class Step>
  void ForEachAgent(bool threaded, Step step);
  void Prepare(Part& part, dtCrowdAgent* ag);
  void Avoid(Part& part, dtCrowdAgent* ag);
  void Separate(dtCrowdAgent* ag);
  void Move(Part& part, dtCrowdAgent* ag);
  int Neighbours(Part& part, const dtCrowdAgent* self, dtCrowdNeighbour* result, int maxResult);
  size_t CellOf(int x, int y) const { return static_cast<size_t>((y - minY_) * width_ + (x - minX_)); }
  int AgentIndex(const dtCrowdAgent* ag) const { return static_cast<int>(ag - crowd_.getAgent(0)); }

  dtCrowd& crowd_;
  const dtNavMesh& mesh_;
  float invCellSize_;
  int poolSize_;
  static constexpr uint64_t kUnchecked = ~uint64_t{0};
  uint64_t checkedRevision_ = kUnchecked;
  uint64_t revision_ = kUnchecked;  // of the frame being run
  // Per agent: the mesh revision at which its polygon, target and corridor were found valid, and
  // at which its wall polygons were.
  std::vector<uint64_t> pathCheckedAt_, wallsCheckedAt_;
  bool meshHasOffMeshLinks_ = false;

  std::vector<dtCrowdAgent*> agents_;  // the active agents, in Detour's order
  int nagents_ = 0;
  int walking_ = 0;
  float dt_ = 0;                        // of the frame being run
  const dtCrowdAgent* topo_ = nullptr;  // the agent whose corridor's start was searched again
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

  std::vector<Part> parts_;  // [0] always; the workers' once they are first needed
  int workers_;
  int minWalking_ = kMinWalkingForWorkers;
  std::unique_ptr<WorkerPool> pool_;
};

}  // namespace engine
