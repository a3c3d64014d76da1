#include "engine/navigation/CrowdStep.h"

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>
#include <DetourPathQueue.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Detour's own constants for a crowd's frame.
constexpr int kPathQueueItersPerUpdate = 100;
constexpr int kCheckLookahead = 10;
constexpr float kTargetReplanDelay = 1.0f;
constexpr float kTopologyOptimizationTime = 0.5f;
constexpr int kMaxNeighbourCandidates = 32;
constexpr float kCollisionResolveFactor = 0.7f;
// Beyond this many cells (agents spread far apart) clearing the dense grid each frame would cost
// more than Detour's hashed one; the crowd does the frame.
constexpr long kMaxGridCells = 1L << 16;
// Worker threads for a crowd's frame at most: with 100 to 300 agents each one more up to five
// still takes a tenth or more off the frame, beyond that much less.
constexpr int kMaxWorkers = 5;

int Cell(float v, float inv) { return static_cast<int>(std::floor(v * inv)); }
bool FitsShort(int v) { return v >= -32768 && v <= 32767; }

void Integrate(dtCrowdAgent* ag, float dt) {
  const float maxDelta = ag->params.maxAcceleration * dt;
  float dv[3];
  dtVsub(dv, ag->nvel, ag->vel);
  const float ds = dtVlen(dv);
  if (ds > maxDelta) dtVscale(dv, dv, maxDelta / ds);
  dtVadd(ag->vel, ag->vel, dv);
  if (dtVlen(ag->vel) > 0.0001f)
    dtVmad(ag->npos, ag->npos, ag->vel, dt);
  else
    dtVset(ag->vel, 0, 0, 0);
}

float DistanceToGoal(const dtCrowdAgent* ag, float range) {
  if (!ag->ncorners) return range;
  if (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)
    return dtMin(dtVdist2D(ag->npos, &ag->cornerVerts[(ag->ncorners - 1) * 3]), range);
  return range;
}

void SmoothSteerDirection(const dtCrowdAgent* ag, float* dir) {
  if (!ag->ncorners) {
    dtVset(dir, 0, 0, 0);
    return;
  }
  const float* p0 = &ag->cornerVerts[0];
  const float* p1 = &ag->cornerVerts[dtMin(1, ag->ncorners - 1) * 3];
  float dir0[3], dir1[3];
  dtVsub(dir0, p0, ag->npos);
  dtVsub(dir1, p1, ag->npos);
  dir0[1] = 0;
  dir1[1] = 0;
  const float len0 = dtVlen(dir0);
  const float len1 = dtVlen(dir1);
  if (len1 > 0.001f) dtVscale(dir1, dir1, 1.0f / len1);
  dir[0] = dir0[0] - dir1[0] * len0 * 0.5f;
  dir[1] = 0;
  dir[2] = dir0[2] - dir1[2] * len0 * 0.5f;
  dtVnormalize(dir);
}

void StraightSteerDirection(const dtCrowdAgent* ag, float* dir) {
  if (!ag->ncorners) {
    dtVset(dir, 0, 0, 0);
    return;
  }
  dtVsub(dir, &ag->cornerVerts[0], ag->npos);
  dir[1] = 0;
  dtVnormalize(dir);
}

// Keeps the nearest `maxNeis`, sorted by distance, ties after those already in.
int AddNeighbour(int idx, float dist, dtCrowdNeighbour* neis, int nneis, int maxNeis) {
  dtCrowdNeighbour* nei = nullptr;
  if (!nneis) {
    nei = &neis[nneis];
  } else if (dist >= neis[nneis - 1].dist) {
    if (nneis >= maxNeis) return nneis;
    nei = &neis[nneis];
  } else {
    int i = 0;
    for (; i < nneis; ++i)
      if (dist <= neis[i].dist) break;
    const int tgt = i + 1;
    const int n = dtMin(nneis - i, maxNeis - tgt);
    if (n > 0) std::memmove(&neis[tgt], &neis[i], sizeof(dtCrowdNeighbour) * static_cast<size_t>(n));
    nei = &neis[i];
  }
  std::memset(nei, 0, sizeof(dtCrowdNeighbour));
  nei->idx = idx;
  nei->dist = dist;
  return dtMin(nneis + 1, maxNeis);
}

bool Waiting(unsigned char targetState) {
  return targetState == DT_CROWDAGENT_TARGET_REQUESTING || targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool Steered(unsigned char targetState) {
  return targetState != DT_CROWDAGENT_TARGET_NONE && targetState != DT_CROWDAGENT_TARGET_VELOCITY;
}

bool OptimisesTopology(const dtCrowdAgent* ag) {
  return ag->state == DT_CROWDAGENT_STATE_WALKING && Steered(ag->targetState) &&
         (ag->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO);
}

}  // namespace

CrowdStep::CrowdStep(dtCrowd& crowd, const dtNavMesh& mesh, float maxAgentRadius)
    : crowd_(crowd),
      mesh_(mesh),
      invCellSize_(1.0f / (maxAgentRadius * 3)),
      poolSize_(crowd.getAgentCount() * 4),
      workers_(DefaultWorkers()) {
  agents_.resize(static_cast<size_t>(crowd.getAgentCount()));
  MakeParts(1);
  ForgetAll();
}

int CrowdStep::DefaultWorkers() {
  // A worker spinning on the caller's only core would only take time from it.
  return std::clamp(WorkerPool::UsableCores() - 1, 0, kMaxWorkers);
}

void CrowdStep::set_threads(int workers, int minWalking) {
  workers = std::max(workers, 0);
  if (workers != workers_) pool_.reset();
  workers_ = workers;
  minWalking_ = minWalking;
}

bool CrowdStep::MakeParts(int parts) {
  const dtNavMeshQuery* crowdQuery = crowd_.getNavMeshQuery();
  while (static_cast<int>(parts_.size()) < parts) {
    Part part;
    if (parts_.empty()) {
      part.query = const_cast<dtNavMeshQuery*>(crowdQuery);
    } else {
      // The same mesh and node pools as the crowd's query: the searches that use a pool (walls,
      // moving along the surface) clear it first, so they find what the crowd's query would.
      part.ownQuery.reset(dtAllocNavMeshQuery());
      if (!part.ownQuery || dtStatusFailed(part.ownQuery->init(crowdQuery->getAttachedNavMesh(),
                                                               crowdQuery->getNodePool()->getMaxNodes())))
        return false;
      part.query = part.ownQuery.get();
    }
    // The crowd's own avoidance query weighs 6 neighbours and 8 wall segments.
    part.avoidance.reset(dtAllocObstacleAvoidanceQuery());
    if (!part.avoidance || !part.avoidance->init(6, 8)) return false;
    part.seen.assign(agents_.size(), 0);
    parts_.push_back(std::move(part));
  }
  return true;
}

void CrowdStep::Forget(int agent) {
  if (agent < 0 || agent >= static_cast<int>(pathCheckedAt_.size())) return;
  pathCheckedAt_[static_cast<size_t>(agent)] = kUnchecked;
  wallsCheckedAt_[static_cast<size_t>(agent)] = kUnchecked;
}

void CrowdStep::ForgetAll() {
  pathCheckedAt_.assign(agents_.size(), kUnchecked);
  wallsCheckedAt_.assign(agents_.size(), kUnchecked);
}

bool CrowdStep::CanRun(float dt, uint64_t meshRevision) {
  if (parts_.empty()) return false;
  if (meshRevision != checkedRevision_) {
    checkedRevision_ = meshRevision;
    meshHasOffMeshLinks_ = false;
    for (int i = 0; i < mesh_.getMaxTiles(); ++i) {
      const dtMeshTile* tile = mesh_.getTile(i);
      if (tile && tile->header && tile->header->offMeshConCount > 0) meshHasOffMeshLinks_ = true;
    }
  }
  if (meshHasOffMeshLinks_) return false;
  revision_ = meshRevision;
  nagents_ = crowd_.getActiveAgents(agents_.data(), static_cast<int>(agents_.size()));
  walking_ = 0;
  dtNavMeshQuery* query = const_cast<dtNavMeshQuery*>(crowd_.getNavMeshQuery());
  // What dtCrowd::checkPathValidity would act on: a lost polygon or target, a broken corridor, a
  // path that ends short of its target. Any of these, or a search under way, and the crowd plans.
  for (int i = 0; i < nagents_; ++i) {
    dtCrowdAgent* ag = agents_[static_cast<size_t>(i)];
    if (ag->state == DT_CROWDAGENT_STATE_OFFMESH) return false;
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) continue;
    ++walking_;
    if (Waiting(ag->targetState)) return false;
    const dtQueryFilter* filter = crowd_.getFilter(ag->params.queryFilterType);
    uint64_t& checkedAt = pathCheckedAt_[static_cast<size_t>(AgentIndex(ag))];
    if (checkedAt != meshRevision) {
      if (!query->isValidPolyRef(ag->corridor.getFirstPoly(), filter)) return false;
      if (Steered(ag->targetState)) {
        if (ag->targetState != DT_CROWDAGENT_TARGET_FAILED &&
            (!query->isValidPolyRef(ag->targetRef, filter) || !ag->targetRef))
          return false;
        if (!ag->corridor.isValid(kCheckLookahead, query, filter)) return false;
      }
      // Detour looks 10 polygons ahead each frame; the rest of the corridor comes into view as the
      // agent walks, so the whole of it has to be valid for the answer to be kept.
      const int whole = ag->corridor.getPathCount();
      if (whole <= kCheckLookahead || ag->corridor.isValid(whole, query, filter)) checkedAt = meshRevision;
    }
    if (!Steered(ag->targetState)) continue;
    const float replanTime = ag->targetReplanTime + dt;
    if (ag->targetState == DT_CROWDAGENT_TARGET_VALID && replanTime > kTargetReplanDelay &&
        ag->corridor.getPathCount() < kCheckLookahead && ag->corridor.getLastPoly() != ag->targetRef)
      return false;
  }
  return BuildGrid();
}

bool CrowdStep::BuildGrid() {
  // The cells Detour's grid would hold, in the order it adds them (it drops what its pool lacks
  // room for).
  items_.clear();
  int minX = 0, minY = 0, maxX = -1, maxY = -1;
  for (int i = 0; i < nagents_ && static_cast<int>(items_.size()) < poolSize_; ++i) {
    const dtCrowdAgent* ag = agents_[static_cast<size_t>(i)];
    const float* p = ag->npos;
    const float r = ag->params.radius;
    const int x0 = Cell(p[0] - r, invCellSize_), y0 = Cell(p[2] - r, invCellSize_);
    const int x1 = Cell(p[0] + r, invCellSize_), y1 = Cell(p[2] + r, invCellSize_);
    // Detour keeps cell coordinates in shorts; so far out its cells would alias.
    if (!FitsShort(x0) || !FitsShort(y0) || !FitsShort(x1) || !FitsShort(y1)) return false;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        if (static_cast<int>(items_.size()) >= poolSize_) break;
        if (maxX < minX) {
          minX = maxX = x;
          minY = maxY = y;
        }
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        items_.push_back({x, y, static_cast<unsigned short>(i)});
      }
  }
  minX_ = minX;
  minY_ = minY;
  width_ = maxX - minX + 1;
  height_ = maxY - minY + 1;
  if (items_.empty()) width_ = height_ = 0;
  if (static_cast<long>(width_) * height_ > kMaxGridCells) return false;
  // Counting sort by cell, each cell's agents kept in the order they were added.
  const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  cellStart_.assign(cells + 1, 0);
  for (const Item& item : items_) ++cellStart_[CellOf(item.x, item.y) + 1];
  for (size_t c = 0; c < cells; ++c) cellStart_[c + 1] += cellStart_[c];
  cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
  cellItems_.resize(items_.size());
  for (const Item& item : items_) cellItems_[static_cast<size_t>(cellFill_[CellOf(item.x, item.y)]++)] = item.id;
  return true;
}

int CrowdStep::Neighbours(Part& part, const dtCrowdAgent* self, dtCrowdNeighbour* result, int maxResult) {
  const float* pos = self->npos;
  const float range = self->params.collisionQueryRange;
  const int x0 = Cell(pos[0] - range, invCellSize_), y0 = Cell(pos[2] - range, invCellSize_);
  const int x1 = Cell(pos[0] + range, invCellSize_), y1 = Cell(pos[2] + range, invCellSize_);
  unsigned short ids[kMaxNeighbourCandidates];
  int nids = 0;
  std::vector<uint32_t>& seen = part.seen;
  if (++part.search == 0) {
    std::fill(seen.begin(), seen.end(), 0);
    part.search = 1;
  }
  // Cell by cell, row by row, a cell's agents newest first, each once, at most 32: the candidates
  // Detour's grid yields, in its order.
  bool full = false;
  for (int y = std::max(y0, minY_); y <= std::min(y1, minY_ + height_ - 1) && !full; ++y)
    for (int x = std::max(x0, minX_); x <= std::min(x1, minX_ + width_ - 1) && !full; ++x) {
      const size_t cell = CellOf(x, y);
      for (int k = cellStart_[cell + 1] - 1; k >= cellStart_[cell]; --k) {
        const unsigned short id = cellItems_[static_cast<size_t>(k)];
        if (seen[id] == part.search) continue;
        if (nids >= kMaxNeighbourCandidates) {
          full = true;
          break;
        }
        seen[id] = part.search;
        ids[nids++] = id;
      }
    }
  int n = 0;
  for (int i = 0; i < nids; ++i) {
    const dtCrowdAgent* ag = agents_[ids[i]];
    if (ag == self) continue;
    float diff[3];
    dtVsub(diff, pos, ag->npos);
    if (std::fabs(diff[1]) >= (self->params.height + ag->params.height) / 2.0f) continue;
    diff[1] = 0;
    const float distSqr = dtVlenSqr(diff);
    if (distSqr > dtSqr(range)) continue;
    n = AddNeighbour(ids[i], distSqr, result, n, maxResult);
  }
  return n;
}

template <class Step>
void CrowdStep::ForEachAgent(bool threaded, Step step) {
  dtCrowdAgent** agents = agents_.data();
  if (!threaded) {
    for (int i = 0; i < nagents_; ++i) step(parts_[0], agents[i]);
    return;
  }
  pool_->Run(nagents_, [&](int part, int begin, int end) {
    for (int i = begin; i < end; ++i) step(parts_[static_cast<size_t>(part)], agents[i]);
  });
}

// Walls, neighbours, corners and steering. Each agent's reads the mesh, the neighbour grid and the
// other agents' positions, which nothing changes before the collisions are resolved, and changes
// only its own agent: in Detour's order (all walls and neighbours, then all corners, then all
// steering) or agent by agent, each ends the same.
void CrowdStep::Prepare(Part& part, dtCrowdAgent* ag) {
  if (ag->state != DT_CROWDAGENT_STATE_WALKING) return;
  // Path validity: nothing to plan again (CanRun made sure); the clock since the last plan runs on.
  ag->targetReplanTime += dt_;
  if (OptimisesTopology(ag)) ag->topologyOptTime = ag == topo_ ? 0.0f : ag->topologyOptTime + dt_;
  dtNavMeshQuery* query = part.query;
  const dtQueryFilter* filter = crowd_.getFilter(ag->params.queryFilterType);
  const float updateThr = ag->params.collisionQueryRange * 0.25f;
  // Valid walls (some polygons, none stale) stay valid until the mesh changes.
  uint64_t& wallsAt = wallsCheckedAt_[static_cast<size_t>(AgentIndex(ag))];
  const bool far = dtVdist2DSqr(ag->npos, ag->boundary.getCenter()) > dtSqr(updateThr);
  if (far || (wallsAt != revision_ && !ag->boundary.isValid(query, filter))) {
    ag->boundary.update(ag->corridor.getFirstPoly(), ag->npos, ag->params.collisionQueryRange, query, filter);
    wallsAt = ag->boundary.isValid(query, filter) ? revision_ : kUnchecked;
  } else {
    wallsAt = revision_;
  }
  ag->nneis = Neighbours(part, ag, ag->neis, DT_CROWDAGENT_MAX_NEIGHBOURS);
  for (int j = 0; j < ag->nneis; j++) ag->neis[j].idx = AgentIndex(agents_[static_cast<size_t>(ag->neis[j].idx)]);
  if (ag->targetState == DT_CROWDAGENT_TARGET_NONE) return;

  // Corners to steer to, and a shortcut where the corner after the next is in sight. (No off-mesh
  // links on this mesh: CanRun made sure.)
  if (Steered(ag->targetState)) {
    ag->ncorners = ag->corridor.findCorners(ag->cornerVerts, ag->cornerFlags, ag->cornerPolys,
                                            DT_CROWDAGENT_MAX_CORNERS, query, filter);
    if ((ag->params.updateFlags & DT_CROWD_OPTIMIZE_VIS) && ag->ncorners > 0) {
      const float* target = &ag->cornerVerts[dtMin(1, ag->ncorners - 1) * 3];
      ag->corridor.optimizePathVisibility(target, ag->params.pathOptimizationRange, query, filter);
    }
  }

  // Steering.
  float dvel[3] = {0, 0, 0};
  if (ag->targetState == DT_CROWDAGENT_TARGET_VELOCITY) {
    dtVcopy(dvel, ag->targetPos);
    ag->desiredSpeed = dtVlen(ag->targetPos);
  } else {
    if (ag->params.updateFlags & DT_CROWD_ANTICIPATE_TURNS)
      SmoothSteerDirection(ag, dvel);
    else
      StraightSteerDirection(ag, dvel);
    const float slowDownRadius = ag->params.radius * 2;
    const float speedScale = DistanceToGoal(ag, slowDownRadius) / slowDownRadius;
    ag->desiredSpeed = ag->params.maxSpeed;
    dtVscale(dvel, dvel, ag->desiredSpeed * speedScale);
  }
  if (ag->params.updateFlags & DT_CROWD_SEPARATION) {
    const float separationDist = ag->params.collisionQueryRange;
    const float invSeparationDist = 1.0f / separationDist;
    const float separationWeight = ag->params.separationWeight;
    float w = 0;
    float disp[3] = {0, 0, 0};
    for (int j = 0; j < ag->nneis; ++j) {
      const dtCrowdAgent* nei = crowd_.getAgent(ag->neis[j].idx);
      float diff[3];
      dtVsub(diff, ag->npos, nei->npos);
      diff[1] = 0;
      const float distSqr = dtVlenSqr(diff);
      if (distSqr < 0.00001f) continue;
      if (distSqr > dtSqr(separationDist)) continue;
      const float dist = std::sqrt(distSqr);
      const float weight = separationWeight * (1.0f - dtSqr(dist * invSeparationDist));
      dtVmad(disp, disp, diff, weight / dist);
      w += 1.0f;
    }
    if (w > 0.0001f) {
      dtVmad(dvel, dvel, disp, 1.0f / w);
      const float speedSqr = dtVlenSqr(dvel);
      const float desiredSqr = dtSqr(ag->desiredSpeed);
      if (speedSqr > desiredSqr) dtVscale(dvel, dvel, desiredSqr / speedSqr);
    }
  }
  dtVcopy(ag->dvel, dvel);
}

// Velocity planning: reads the neighbours' positions and velocities, which stay as they are until
// every agent has planned, and its desired velocity, final since Prepare.
void CrowdStep::Avoid(Part& part, dtCrowdAgent* ag) {
  if (ag->state != DT_CROWDAGENT_STATE_WALKING) return;
  if (!(ag->params.updateFlags & DT_CROWD_OBSTACLE_AVOIDANCE)) {
    dtVcopy(ag->nvel, ag->dvel);
    return;
  }
  dtObstacleAvoidanceQuery* avoidance = part.avoidance.get();
  avoidance->reset();
  for (int j = 0; j < ag->nneis; ++j) {
    const dtCrowdAgent* nei = crowd_.getAgent(ag->neis[j].idx);
    avoidance->addCircle(nei->npos, nei->params.radius, nei->vel, nei->dvel);
  }
  for (int j = 0; j < ag->boundary.getSegmentCount(); ++j) {
    const float* s = ag->boundary.getSegment(j);
    if (dtTriArea2D(ag->npos, s, s + 3) < 0.0f) continue;
    avoidance->addSegment(s, s + 3);
  }
  avoidance->sampleVelocityAdaptive(ag->npos, ag->params.radius, ag->desiredSpeed, ag->vel, ag->dvel, ag->nvel,
                                    crowd_.getObstacleAvoidanceParams(ag->params.obstacleAvoidanceType), nullptr);
}

// The corridor follows the agent's new position: its own corridor, and the part's query.
void CrowdStep::Move(Part& part, dtCrowdAgent* ag) {
  if (ag->state != DT_CROWDAGENT_STATE_WALKING) return;
  ag->corridor.movePosition(ag->npos, part.query, crowd_.getFilter(ag->params.queryFilterType));
  dtVcopy(ag->npos, ag->corridor.getPos());
  if (!Steered(ag->targetState)) {
    ag->corridor.reset(ag->corridor.getFirstPoly(), ag->npos);
    ag->partial = false;
  }
}

// One pass of pushing overlapping agents apart: reads the neighbours' positions, writes the agent's
// own displacement (applied once every agent has its own).
void CrowdStep::Separate(dtCrowdAgent* ag) {
  if (ag->state != DT_CROWDAGENT_STATE_WALKING) return;
  const int idx0 = AgentIndex(ag);
  dtVset(ag->disp, 0, 0, 0);
  float w = 0;
  for (int j = 0; j < ag->nneis; ++j) {
    const dtCrowdAgent* nei = crowd_.getAgent(ag->neis[j].idx);
    const int idx1 = AgentIndex(nei);
    float diff[3];
    dtVsub(diff, ag->npos, nei->npos);
    diff[1] = 0;
    float dist = dtVlenSqr(diff);
    if (dist > dtSqr(ag->params.radius + nei->params.radius)) continue;
    dist = std::sqrt(dist);
    float pen = (ag->params.radius + nei->params.radius) - dist;
    if (dist < 0.0001f) {
      // On top of each other: opposite sides for the two.
      if (idx0 > idx1)
        dtVset(diff, -ag->dvel[2], 0, ag->dvel[0]);
      else
        dtVset(diff, ag->dvel[2], 0, -ag->dvel[0]);
      pen = 0.01f;
    } else {
      pen = (1.0f / dist) * (pen * 0.5f) * kCollisionResolveFactor;
    }
    dtVmad(ag->disp, ag->disp, diff, pen);
    w += 1.0f;
  }
  if (w > 0.0001f) {
    const float iw = 1.0f / w;
    dtVscale(ag->disp, ag->disp, iw);
  }
}

bool CrowdStep::Run(float dt, uint64_t meshRevision) {
  // Workers asleep since the last frame take a while to wake; they can do so while this thread
  // checks the agents and builds the grid.
  if (pool_) pool_->Wake();
  if (!CanRun(dt, meshRevision)) return false;
  bool threaded = walking_ >= minWalking_;
  if (threaded && !pool_) {
    if (MakeParts(workers_ + 1))
      pool_ = std::make_unique<WorkerPool>(workers_);
    else
      threaded = false;
  }
  dt_ = dt;

  // No request to fire off or collect, but the path queue ages what it still holds as every
  // frame of the crowd's would.
  const_cast<dtPathQueue*>(crowd_.getPathQueue())->update(kPathQueueItersPerUpdate);

  // Topology: the one agent waiting longest past the threshold (the first of equals) gets its
  // corridor's start searched again. The clocks are read here and moved on in Prepare, by the
  // thread that steps the agent (an agent's memory is best written by one thread only).
  topo_ = nullptr;
  float topoTime = 0;
  for (int i = 0; i < nagents_; ++i) {
    const dtCrowdAgent* ag = agents_[static_cast<size_t>(i)];
    if (!OptimisesTopology(ag)) continue;
    const float t = ag->topologyOptTime + dt;
    if (t >= kTopologyOptimizationTime && (!topo_ || t > topoTime)) {
      topo_ = ag;
      topoTime = t;
    }
  }
  if (topo_) {
    dtCrowdAgent* topo = crowd_.getEditableAgent(AgentIndex(topo_));
    topo->corridor.optimizePathTopology(parts_[0].query, crowd_.getFilter(topo->params.queryFilterType));
  }

  ForEachAgent(threaded, [this](Part& part, dtCrowdAgent* ag) { Prepare(part, ag); });
  ForEachAgent(threaded, [this](Part& part, dtCrowdAgent* ag) { Avoid(part, ag); });
  ForEachAgent(threaded, [this](Part&, dtCrowdAgent* ag) {
    if (ag->state == DT_CROWDAGENT_STATE_WALKING) Integrate(ag, dt_);
  });
  // Overlaps pushed apart, four passes; the last displacement is applied as the agent moves.
  auto apply = [](dtCrowdAgent* ag) {
    if (ag->state == DT_CROWDAGENT_STATE_WALKING) dtVadd(ag->npos, ag->npos, ag->disp);
  };
  for (int iter = 0; iter < 4; ++iter) {
    ForEachAgent(threaded, [this](Part&, dtCrowdAgent* ag) { Separate(ag); });
    if (iter < 3) ForEachAgent(threaded, [&](Part&, dtCrowdAgent* ag) { apply(ag); });
  }
  ForEachAgent(threaded, [&](Part& part, dtCrowdAgent* ag) {
    apply(ag);
    Move(part, ag);
  });
  return true;
}

}  // namespace engine
