// NavCrowd: the agents of one navigation mesh, moved together by DetourCrowd with local avoidance.
// Destinations are mapped to the nearest point an agent can actually walk to, with one search that
// also gives the agent its corridor; a destination set again close to the planned one (within a
// tenth of a metre) is not searched again while the mesh is unchanged and the agent on its way.
// A full crowd grows to twice its size (said in the log) instead of turning agents away. After tile rebuilds
// (carving) every agent is re-queried: one whose polygon went is put on the nearest valid point
// (an agent inside a freshly carved hole steps out to its edge), and every agent with a
// destination plans again around the new holes.
#pragma once
#include <memory>
#include <vector>

#include "engine/navigation/CrowdStep.h"
#include "engine/navigation/DetourPtr.h"
#include "engine/navigation/NavAgentParams.h"
#include "engine/navigation/TiledNavMesh.h"

namespace engine {

class NavCrowd {
 public:
  NavCrowd(TiledNavMesh& mesh, int maxAgents);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  int capacity() const { return static_cast<int>(slots_.size()); }
  int agentCount() const;

  // A new agent on the mesh point nearest to `position` (within the mesh's map extents); -1 when the
  // crowd is full or the point is too far from the mesh.
  int Add(Vector3 position, const NavAgentParams& params);
  void Remove(int agent);
  // Moves the agent at once to the mesh point nearest `position`; false (and nothing moves) when
  // there is none within the map extents. A destination is kept and planned again from there.
  bool Warp(int agent, Vector3 position);
  void SetParams(int agent, const NavAgentParams& params);

  // False when the agent is not on the mesh. The destination is remembered either way.
  bool SetDestination(int agent, Vector3 target);
  void ResetPath(int agent);
  bool hasDestination(int agent) const { return slots_[agent].hasDestination; }
  Vector3 destination(int agent) const { return slots_[agent].destination; }
  // Where the agent is actually heading (the destination's nearest reachable point).
  Vector3 steeringTarget(int agent) const { return slots_[agent].target.position; }
  bool pathPending(int agent) const;
  float remainingDistance(int agent) const;

  void Update(float dt);
  // Tests: every frame through dtCrowd::update itself, where Update would step the crowd on its own
  // whenever that changes nothing (see CrowdStep), so that the two can be compared.
  void set_detourStepsOnly(bool on) { detourStepsOnly_ = on; }
  // Tests: how many frames went through dtCrowd::update.
  int detourSteps() const { return detourSteps_; }
  // Tests and benchmarks: the worker threads of the crowd's own step and the least number of walking
  // agents for which it uses them (CrowdStep::set_threads); kept when the crowd grows.
  void set_stepThreads(int workers, int minWalking);
  // Call after the mesh rebuilt tiles.
  void OnMeshChanged();

  bool isOnMesh(int agent) const;
  NavPoint location(int agent) const;  // position and current polygon
  Vector3 position(int agent) const;
  Vector3 velocity(int agent) const;

 private:
  struct Slot {
    bool used = false;
    bool hasDestination = false;
    bool arrived = false;
    bool finishing = false;  // the last stretch, walked straight without the crowd's steering
    Vector3 destination;
    NavPoint target;
    uint64_t plannedRevision = 0;
    float stoppingDistance = 0.0f;
  };
  DetourPtr<dtCrowd> MakeCrowd(int maxAgents) const;
  float GridRadius() const;
  bool Grow();
  bool Plan(int agent);
  void Finish(int agent, float dt);
  void SkipAvoidanceWhereIdle();
  void Stop(int agent);
  void Touched(int agent);
  void Place(int agent, const NavPoint& point);
  dtCrowdAgentParams ToDetour(const NavAgentParams& p) const;

  TiledNavMesh& mesh_;
  DetourPtr<dtCrowd> crowd_;
  std::unique_ptr<CrowdStep> step_;
  bool detourStepsOnly_ = false;
  int stepWorkers_ = CrowdStep::DefaultWorkers();
  int stepMinWalking_ = CrowdStep::kMinWalkingForWorkers;
  int detourSteps_ = 0;
  std::vector<Slot> slots_;
  std::vector<dtPolyRef> corridor_;  // scratch for planning
};

}  // namespace engine
