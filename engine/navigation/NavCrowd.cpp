#include "engine/navigation/NavCrowd.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kArriveDistance = 0.01f;  // closer than this to the target counts as there
// A destination set again within this of the one planned for is not planned again: game code aims
// at things that drift (a target jostled by its neighbours) and would otherwise search every time.
constexpr float kReplanDistance = 0.1f;
constexpr float kMaxAgentRadius = 2.0f;
// The least radius the crowd's neighbour grid is sized for (a mesh baked for tiny agents).
constexpr float kMinGridRadius = 0.25f;
// How far around itself (in its own radii) an agent looks for neighbours and walls to avoid.
constexpr float kCollisionQueryRadii = 6.0f;
// The polygons a dtCrowd corridor holds (Detour's own limit for the paths it plans).
constexpr int kCorridorPolys = 256;

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

NavCrowd::NavCrowd(TiledNavMesh& mesh, int maxAgents) : mesh_(mesh), crowd_(MakeCrowd(maxAgents)) {
  if (!crowd_) {
    Debug::LogError("navigation: cannot create the crowd");
    return;
  }
  step_ = std::make_unique<CrowdStep>(*crowd_, mesh_.detourMesh(), GridRadius());
  slots_.resize(static_cast<size_t>(maxAgents));
}

float NavCrowd::GridRadius() const {
  // Detour's neighbour grid has cells of three times this radius and weighs the nearest of the
  // first 32 agents it turns up. Sized for agents far larger than ours (2 m), a cell held a whole
  // packed crowd, the 32 were not the nearest, and chasers walked into each other. Agents of up to
  // twice the radius the mesh was baked for fit its corridors; larger ones still work (they only
  // span more cells).
  return std::max(mesh_.settings().agentRadius * 2.0f, kMinGridRadius);
}

DetourPtr<dtCrowd> NavCrowd::MakeCrowd(int maxAgents) const {
  DetourPtr<dtCrowd> crowd(dtAllocCrowd());
  if (!crowd || !crowd->init(maxAgents, GridRadius(), &mesh_.detourMesh())) return nullptr;
  *crowd->getEditableFilter(0) = mesh_.filter();
  // Detour's default avoidance samples 7 directions on 2 rings over 5 refinement levels. One ring
  // of 5 directions, refined once (12 samples), steers a packed crowd of chasers through gaps and
  // around each other as well, at about half the cost of 2 rings.
  dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 1;
  avoidance.adaptiveDepth = 2;
  crowd->setObstacleAvoidanceParams(0, &avoidance);
  return crowd;
}

bool NavCrowd::Grow() {
  const int from = capacity();
  const int to = from * 2;
  DetourPtr<dtCrowd> bigger = MakeCrowd(to);
  if (!bigger) return false;
  // Detour hands out the lowest free slot, and every slot is taken, so each agent keeps its index.
  for (int i = 0; i < from; ++i) {
    const dtCrowdAgent* was = crowd_->getAgent(i);
    if (bigger->addAgent(was->npos, &was->params) != i) return false;
    dtCrowdAgent* now = bigger->getEditableAgent(i);
    now->corridor.reset(was->corridor.getFirstPoly(), was->corridor.getPos());
    now->corridor.setCorridor(was->corridor.getTarget(), was->corridor.getPath(), was->corridor.getPathCount());
    now->state = was->state;
    now->partial = was->partial;
    now->topologyOptTime = was->topologyOptTime;
    now->desiredSpeed = was->desiredSpeed;
    dtVcopy(now->npos, was->npos);
    dtVcopy(now->dvel, was->dvel);
    dtVcopy(now->nvel, was->nvel);
    dtVcopy(now->vel, was->vel);
    now->targetRef = was->targetRef;
    dtVcopy(now->targetPos, was->targetPos);
    now->targetReplanTime = was->targetReplanTime;
    now->targetReplan = was->targetReplan;
    now->targetState = was->targetState;
    // A search queued in the old crowd is asked for again in the new one.
    if (was->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
        was->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH)
      now->targetState = DT_CROWDAGENT_TARGET_REQUESTING;
  }
  crowd_ = std::move(bigger);
  step_ = std::make_unique<CrowdStep>(*crowd_, mesh_.detourMesh(), GridRadius());
  step_->set_threads(stepWorkers_, stepMinWalking_);
  slots_.resize(static_cast<size_t>(to));
  Debug::Log("navigation: the crowd grows from " + std::to_string(from) + " to " + std::to_string(to) + " agents");
  return true;
}

NavCrowd::~NavCrowd() = default;

void NavCrowd::set_stepThreads(int workers, int minWalking) {
  stepWorkers_ = workers;
  stepMinWalking_ = minWalking;
  if (step_) step_->set_threads(workers, minWalking);
}

int NavCrowd::agentCount() const {
  return static_cast<int>(std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.used; }));
}

dtCrowdAgentParams NavCrowd::ToDetour(const NavAgentParams& p) const {
  dtCrowdAgentParams d{};
  d.radius = std::clamp(p.radius, 0.01f, kMaxAgentRadius);
  d.height = std::max(p.height, 0.01f);
  d.maxAcceleration = std::max(p.acceleration, 0.0f);
  d.maxSpeed = std::max(p.speed, 0.0f);
  // Avoidance weighs at most the six nearest agents; in a packed crowd they are all within a few
  // radii, and a wider range only makes the neighbour and wall searches longer.
  d.collisionQueryRange = d.radius * kCollisionQueryRadii;
  d.pathOptimizationRange = d.radius * 30.0f;
  d.separationWeight = 2.0f;
  d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  d.obstacleAvoidanceType = 0;
  d.queryFilterType = 0;
  return d;
}

int NavCrowd::Add(Vector3 position, const NavAgentParams& params) {
  if (!crowd_) return -1;
  const NavPoint p = mesh_.Sample(position);
  if (!p.valid()) return -1;
  const float pos[3] = {p.position.x, p.position.y, p.position.z};
  const dtCrowdAgentParams d = ToDetour(params);
  int idx = crowd_->addAgent(pos, &d);
  if (idx < 0 && agentCount() == capacity() && Grow()) idx = crowd_->addAgent(pos, &d);
  if (idx < 0) {
    Debug::WriteRepeating(LogType::Error, "navigation: the crowd is full; an agent stays off the mesh");
    return -1;
  }
  slots_[idx] = Slot{};
  slots_[idx].used = true;
  slots_[idx].stoppingDistance = params.stoppingDistance;
  // Detour placed it with its own, smaller search box; make sure it stands where we mapped it.
  Place(idx, p);
  return idx;
}

void NavCrowd::Remove(int agent) {
  if (!crowd_ || agent < 0 || !slots_[agent].used) return;
  Touched(agent);
  crowd_->removeAgent(agent);
  slots_[agent] = Slot{};
}

void NavCrowd::Place(int agent, const NavPoint& point) {
  Touched(agent);
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent);
  const float pos[3] = {point.position.x, point.position.y, point.position.z};
  ag->corridor.reset(point.ref, pos);
  ag->boundary.reset();
  ag->partial = false;
  ag->topologyOptTime = 0;
  ag->targetReplanTime = 0;
  ag->nneis = 0;
  ag->ncorners = 0;
  ag->desiredSpeed = 0;
  dtVcopy(ag->npos, pos);
  dtVset(ag->disp, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->vel, 0, 0, 0);
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  crowd_->resetMoveTarget(agent);
}

bool NavCrowd::Warp(int agent, Vector3 position) {
  if (!crowd_ || agent < 0 || !slots_[agent].used) return false;
  const NavPoint p = mesh_.Sample(position);
  if (!p.valid()) return false;
  Place(agent, p);
  if (slots_[agent].hasDestination) Plan(agent);
  return true;
}

void NavCrowd::SetParams(int agent, const NavAgentParams& params) {
  if (!crowd_ || agent < 0 || !slots_[agent].used) return;
  Touched(agent);
  const dtCrowdAgentParams d = ToDetour(params);
  crowd_->updateAgentParameters(agent, &d);
  slots_[agent].stoppingDistance = params.stoppingDistance;
}

bool NavCrowd::Plan(int agent) {
  Touched(agent);
  Slot& s = slots_[agent];
  s.arrived = false;
  s.finishing = false;
  s.plannedRevision = mesh_.revision();
  if (!isOnMesh(agent)) {
    s.target = {};
    return false;
  }
  s.target = mesh_.ReachablePoint(location(agent), s.destination, corridor_);
  if (!s.target.valid()) return false;
  const float pos[3] = {s.target.position.x, s.target.position.y, s.target.position.z};
  const int n = static_cast<int>(corridor_.size());
  if (n > kCorridorPolys) return crowd_->requestMoveTarget(agent, s.target.ref, pos);
  // The search above found the way already: the agent walks it, where asking the crowd to move
  // would search it a second time.
  if (!crowd_->requestMoveTarget(agent, s.target.ref, pos)) return false;
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent);
  ag->corridor.setCorridor(pos, corridor_.data(), n);
  ag->boundary.reset();
  ag->partial = false;
  ag->targetState = DT_CROWDAGENT_TARGET_VALID;
  ag->targetReplanTime = 0;
  return true;
}

bool NavCrowd::SetDestination(int agent, Vector3 target) {
  if (!crowd_ || agent < 0 || !slots_[agent].used) return false;
  Slot& s = slots_[agent];
  // Game code sets the same destination every frame; replanning each time would restart the
  // search and stall the agent.
  if (s.hasDestination && (target - s.destination).sqrMagnitude() < kReplanDistance * kReplanDistance &&
      s.plannedRevision == mesh_.revision() && s.target.valid() && isOnMesh(agent)) {
    const unsigned char state = crowd_->getAgent(agent)->targetState;
    if (s.arrived || s.finishing || (state != DT_CROWDAGENT_TARGET_NONE && state != DT_CROWDAGENT_TARGET_FAILED))
      return true;
  }
  s.hasDestination = true;
  s.destination = target;
  return Plan(agent);
}

void NavCrowd::ResetPath(int agent) {
  if (!crowd_ || agent < 0 || !slots_[agent].used) return;
  Touched(agent);
  slots_[agent].hasDestination = false;
  slots_[agent].arrived = false;
  slots_[agent].finishing = false;
  slots_[agent].target = {};
  crowd_->resetMoveTarget(agent);
}

bool NavCrowd::pathPending(int agent) const {
  if (!crowd_ || agent < 0 || !slots_[agent].used) return false;
  const unsigned char st = crowd_->getAgent(agent)->targetState;
  return st == DT_CROWDAGENT_TARGET_REQUESTING || st == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         st == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavCrowd::remainingDistance(int agent) const {
  if (!crowd_ || agent < 0 || !slots_[agent].used) return 0.0f;
  const Slot& s = slots_[agent];
  if (!s.hasDestination || s.arrived || !s.target.valid()) return 0.0f;
  const dtCrowdAgent* ag = crowd_->getAgent(agent);
  if (s.finishing) return Vector3::Distance(V(ag->npos), s.target.position);
  if (pathPending(agent) || ag->ncorners == 0) return Vector3::Distance(V(ag->npos), s.target.position);
  float d = 0.0f;
  Vector3 from = V(ag->npos);
  for (int i = 0; i < ag->ncorners; ++i) {
    const Vector3 c = V(&ag->cornerVerts[i * 3]);
    d += Vector3::Distance(from, c);
    from = c;
  }
  // Detour keeps only the next few corners; the rest is counted as the crow flies.
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += Vector3::Distance(from, s.target.position);
  return d;
}

void NavCrowd::Update(float dt) {
  if (!crowd_ || dt <= 0.0f) return;
  SkipAvoidanceWhereIdle();
  // Most frames nothing needs planning and the crowd is stepped here, the same way, faster; the
  // rest go through Detour's own update.
  if (detourStepsOnly_ || !step_->Run(dt, mesh_.revision())) {
    crowd_->update(dt, nullptr);
    step_->ForgetAll();
    ++detourSteps_;
  }
  for (int i = 0; i < capacity(); ++i) {
    Slot& s = slots_[i];
    if (!s.used || !s.hasDestination || s.arrived || !s.target.valid()) continue;
    if (s.finishing) {
      Finish(i, dt);
      continue;
    }
    const dtCrowdAgent* ag = crowd_->getAgent(i);
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) continue;
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) continue;
    const float remaining = remainingDistance(i);
    if (remaining <= std::max(s.stoppingDistance, kArriveDistance)) {
      Stop(i);
      continue;
    }
    // The crowd slows down in proportion to the distance left and its avoidance keeps agents off
    // the mesh's border, so on its own an agent creeps towards a target by a wall without ever
    // getting there. The last stretch, straight and short, is walked without its steering.
    if (ag->ncorners == 1 && remaining <= ag->params.radius) {
      s.finishing = true;
      crowd_->resetMoveTarget(i);
      Finish(i, dt);
    }
  }
}

void NavCrowd::SkipAvoidanceWhereIdle() {
  // An agent with no target and no desired velocity (one not sent anywhere yet, or arrived) gets a
  // zero velocity from Detour's avoidance whatever its neighbours do: its sampling pattern is laid
  // along the desired velocity and scaled from it, so every sample it weighs is the zero vector.
  // Without avoidance its new velocity is the desired one, the same zero; only the sampling goes.
  for (int i = 0; i < capacity(); ++i) {
    if (!slots_[i].used) continue;
    dtCrowdAgent* ag = crowd_->getEditableAgent(i);
    const bool idle = ag->targetState == DT_CROWDAGENT_TARGET_NONE && ag->dvel[0] == 0.0f && ag->dvel[1] == 0.0f &&
                      ag->dvel[2] == 0.0f;
    if (idle)
      ag->params.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    else
      ag->params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
  }
}

void NavCrowd::Stop(int agent) {
  Touched(agent);
  Slot& s = slots_[agent];
  s.arrived = true;
  s.finishing = false;
  crowd_->resetMoveTarget(agent);
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent);
  dtVset(ag->vel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->dvel, 0, 0, 0);
}

void NavCrowd::Finish(int agent, float dt) {
  Touched(agent);
  Slot& s = slots_[agent];
  dtCrowdAgent* ag = crowd_->getEditableAgent(agent);
  const Vector3 at = V(ag->npos);
  Vector3 to = s.target.position - at;
  to.y = 0;
  const float d = to.magnitude();
  const float stop = std::max(s.stoppingDistance, 0.001f);
  if (d <= stop) {
    Stop(agent);
    return;
  }
  // Keeps braking as the crowd did, but never below a quarter of the speed, so it gets there.
  const float speed = ag->params.maxSpeed * std::clamp(d / (2.0f * ag->params.radius), 0.25f, 1.0f);
  const float step = std::min(d - stop * 0.5f, speed * dt);
  const Vector3 next = at + to / d * step;
  const float pos[3] = {next.x, next.y, next.z};
  ag->corridor.movePosition(pos, &mesh_.query(), &mesh_.filter());
  dtVcopy(ag->npos, ag->corridor.getPos());
  const Vector3 v = to / d * (step / dt);
  dtVset(ag->vel, v.x, 0, v.z);
  if (d - step <= stop) Stop(agent);
}

void NavCrowd::OnMeshChanged() {
  if (!crowd_) return;
  for (int i = 0; i < capacity(); ++i) {
    if (!slots_[i].used) continue;
    dtCrowdAgent* ag = crowd_->getEditableAgent(i);
    ag->boundary.reset();
    if (!mesh_.IsValid(ag->corridor.getFirstPoly()) || ag->state != DT_CROWDAGENT_STATE_WALKING) {
      // Its polygon was rebuilt, possibly carved away under it: stand on the nearest valid point.
      const NavPoint p = mesh_.Nearest(V(ag->npos));
      if (!p.valid()) {
        ag->state = DT_CROWDAGENT_STATE_INVALID;
        continue;
      }
      Place(i, p);
    }
    if (slots_[i].hasDestination) Plan(i);
  }
}

void NavCrowd::Touched(int agent) {
  // Whatever is changed here from outside the crowd's frame gets its polygons checked again.
  if (step_) step_->Forget(agent);
}

bool NavCrowd::isOnMesh(int agent) const {
  if (!crowd_ || agent < 0 || !slots_[agent].used) return false;
  const dtCrowdAgent* ag = crowd_->getAgent(agent);
  return ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING && mesh_.IsValid(ag->corridor.getFirstPoly());
}

NavPoint NavCrowd::location(int agent) const {
  if (!crowd_ || agent < 0 || !slots_[agent].used) return {};
  const dtCrowdAgent* ag = crowd_->getAgent(agent);
  return {ag->corridor.getFirstPoly(), V(ag->npos)};
}

Vector3 NavCrowd::position(int agent) const {
  if (!crowd_ || agent < 0 || !slots_[agent].used) return {};
  return V(crowd_->getAgent(agent)->npos);
}

Vector3 NavCrowd::velocity(int agent) const {
  if (!crowd_ || agent < 0 || !slots_[agent].used) return {};
  return V(crowd_->getAgent(agent)->vel);
}

}  // namespace engine
