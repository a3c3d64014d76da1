#include "engine/navigation/NavMeshWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshBakeCache.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/TiledNavMesh.h"
#include "engine/render/DebugDraw.h"

namespace engine {

namespace {

constexpr float kMovedSquared = 1e-8f;  // a transform farther than this from where we put it was moved
// Game code moving an agent's transform sideways by more than this warps the agent. Height is the
// mesh's business: a body settling under gravity must not reset the agent's walk every frame.
constexpr float kWarpedSquared = 1e-6f;

bool MovedSideways(Vector3 now, Vector3 before) {
  const float dx = now.x - before.x, dz = now.z - before.z;
  return dx * dx + dz * dz > kWarpedSquared;
}

template <class T>
void Prune(std::vector<Ref<T>>& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<T>& r) { return !r; }), list.end());
}

template <class T>
bool Contains(const std::vector<Ref<T>>& list, const T& item) {
  return std::any_of(list.begin(), list.end(), [&](const Ref<T>& r) { return r.get() == &item; });
}

template <class T>
void Erase(std::vector<Ref<T>>& list, const T& item) {
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return !r || r.get() == &item; }),
             list.end());
}

// Whether the new box differs from the carved one by more than `threshold` anywhere: its centre,
// its size, or a corner swung round by turning.
bool MovedBeyond(const CarveBox& carved, const CarveBox& now, float threshold) {
  if ((now.center - carved.center).magnitude() > threshold) return true;
  if ((now.halfExtents - carved.halfExtents).magnitude() > threshold) return true;
  float turn = std::fabs(std::remainder(now.yaw - carved.yaw, 2.0f * Mathf::PI));
  const float reach = std::sqrt(now.halfExtents.x * now.halfExtents.x + now.halfExtents.z * now.halfExtents.z);
  return turn * reach > threshold;
}

}  // namespace

NavMeshWorld::NavMeshWorld() : bakeCache_(std::make_unique<NavMeshBakeCache>()) {
  // A level is rasterised once per machine: later runs take its layers from the data directory.
  if (Runtime* rt = Runtime::TryCurrent(); rt && !rt->config().dataDir.empty())
    bakeCache_->SetDirectory(rt->config().dataDir + "/navmesh");
  // And a level's first play anywhere takes the bake shipped with the game, when it still matches.
  bakeCache_->SetShippedDirectory(ShippedNavBakesDir(CurrentAssetsDir()));
}

NavMeshWorld::~NavMeshWorld() = default;

void NavMeshWorld::ClearMesh() {
  crowd_.reset();
  mesh_.reset();
  meshOwner_ = nullptr;
  ++meshGeneration_;
  debugLines_.clear();
}

bool NavMeshWorld::Bake(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings, std::string* error,
                        const NavMeshSurface* owner) {
  ClearMesh();
  std::string why;
  // A level's shipped bake goes by the name of the scene its surface is in.
  const std::string level = owner ? owner->gameObject().scene().name() : std::string();
  mesh_ = TiledNavMesh::Build(geometry, settings, &why, bakeCache_.get(), level);
  if (!mesh_) {
    if (error) *error = why;
    return false;
  }
  meshOwner_ = owner;
  crowd_ = std::make_unique<NavCrowd>(*mesh_, kMaxAgents);
  // Holes first, so that agents standing where an obstacle carves are placed beside it.
  SyncObstacles();
  mesh_->Update();
  Prune(agents_);
  for (auto& a : agents_) PlaceAgent(*a);
  return true;
}

void NavMeshWorld::EnsureBaked() {
  Prune(surfaces_);
  // Copies: a bake may register nothing, but keep the loop safe against it anyway.
  auto surfaces = surfaces_;
  for (auto& s : surfaces)
    if (s && s->isActiveAndEnabled() && s->bakePending()) s->BuildNavMesh();
}

void NavMeshWorld::AddSurface(NavMeshSurface& s) {
  if (!Contains(surfaces_, s)) surfaces_.emplace_back(&s);
}

void NavMeshWorld::RemoveSurface(NavMeshSurface& s) {
  Erase(surfaces_, s);
  DropMeshOf(s);
}

void NavMeshWorld::DropMeshOf(const NavMeshSurface& s) {
  if (meshOwner_ == &s) ClearMesh();
}

void NavMeshWorld::AddAgent(NavMeshAgent& a) {
  if (!Contains(agents_, a)) agents_.emplace_back(&a);
  a.lastWritten_ = a.transform().position();
  PlaceAgent(a);
}

void NavMeshWorld::RemoveAgent(NavMeshAgent& a) {
  if (crowd_ && a.crowdIndex_ >= 0 && a.crowdGeneration_ == meshGeneration_) crowd_->Remove(a.crowdIndex_);
  a.crowdIndex_ = -1;
  a.hasDestination_ = false;
  Erase(agents_, a);
}

void NavMeshWorld::PlaceAgent(NavMeshAgent& a) {
  if (!crowd_) return;
  if (a.crowdIndex_ >= 0 && a.crowdGeneration_ == meshGeneration_) return;
  a.crowdGeneration_ = meshGeneration_;
  a.applied_ = a.params_;
  a.crowdIndex_ = crowd_->Add(a.transform().position(), a.params_);
  if (a.crowdIndex_ < 0) {
    a.lastWritten_ = a.transform().position();
    return;
  }
  a.transform().set_position(crowd_->position(a.crowdIndex_));
  a.lastWritten_ = a.transform().position();
  if (a.hasDestination_) crowd_->SetDestination(a.crowdIndex_, a.destination_);
}

void NavMeshWorld::AddObstacle(NavMeshObstacle& o) {
  if (!Contains(obstacles_, o)) obstacles_.emplace_back(&o);
}

void NavMeshWorld::RemoveObstacle(NavMeshObstacle& o) {
  if (mesh_ && o.carvedId_ != 0 && o.carvedGeneration_ == meshGeneration_) mesh_->RemoveObstacle(o.carvedId_);
  o.carvedId_ = 0;
  Erase(obstacles_, o);
}

void NavMeshWorld::OnComponentDestroyed(Component& c) {
  if (meshOwner_ == &c) ClearMesh();
}

void NavMeshWorld::Compact() {
  Prune(agents_);
  Prune(obstacles_);
  Prune(surfaces_);
}

void NavMeshWorld::SyncObstacles() {
  if (!mesh_) return;
  for (auto& ref : obstacles_) {
    NavMeshObstacle* o = ref.get();
    if (!o) continue;
    if (o->carvedGeneration_ != meshGeneration_) o->carvedId_ = 0;  // cut into an earlier mesh
    const bool wanted = o->carving() && o->isActiveAndEnabled();
    if (!wanted) {
      if (o->carvedId_ != 0) mesh_->RemoveObstacle(o->carvedId_);
      o->carvedId_ = 0;
      continue;
    }
    const CarveBox box = o->WorldBox();
    if (o->carvedId_ == 0) {
      o->carvedId_ = mesh_->AddObstacle(box);
      o->carvedGeneration_ = meshGeneration_;
      o->carvedBox_ = box;
    } else if (MovedBeyond(o->carvedBox_, box, o->carvingMoveThreshold())) {
      mesh_->MoveObstacle(o->carvedId_, box);
      o->carvedBox_ = box;
    }
  }
}

void NavMeshWorld::UpdateCarving() {
  Compact();
  if (!mesh_) return;
  SyncObstacles();
  if (mesh_->Update() == 0 || !crowd_) return;
  crowd_->OnMeshChanged();
  // Recovered agents stand somewhere else now.
  for (auto& ref : agents_) {
    NavMeshAgent& a = *ref;
    if (a.crowdIndex_ < 0 || a.crowdGeneration_ != meshGeneration_) continue;
    const Vector3 p = crowd_->position(a.crowdIndex_);
    if ((p - a.lastWritten_).sqrMagnitude() > kMovedSquared) {
      a.transform().set_position(p);
      a.lastWritten_ = a.transform().position();
    }
  }
}

void NavMeshWorld::Update() {
  EnsureBaked();
  Compact();
  if (!crowd_) return;
  const float dt = Time::deltaTime();
  for (auto& ref : agents_) {
    NavMeshAgent& a = *ref;
    const Vector3 at = a.transform().position();
    const bool moved = MovedSideways(at, a.lastWritten_);
    if (a.crowdIndex_ < 0 || a.crowdGeneration_ != meshGeneration_) {
      if (moved) {
        a.crowdIndex_ = -1;
        PlaceAgent(a);
      }
      continue;
    }
    // Game code moved the transform: the agent goes with it, as a warp.
    if (moved && !crowd_->Warp(a.crowdIndex_, at)) a.lastWritten_ = at;
    if (!(a.params_ == a.applied_)) {
      crowd_->SetParams(a.crowdIndex_, a.params_);
      a.applied_ = a.params_;
    }
  }
  crowd_->Update(dt);
  for (auto& ref : agents_) {
    NavMeshAgent& a = *ref;
    if (a.crowdIndex_ < 0 || a.crowdGeneration_ != meshGeneration_) continue;
    Transform& t = a.transform();
    const Vector3 p = crowd_->position(a.crowdIndex_);
    if ((p - a.lastWritten_).sqrMagnitude() > kMovedSquared) {
      t.set_position(p);
      a.lastWritten_ = t.position();
    }
    if (a.updateRotation_ && dt > 0.0f) {
      const Vector3 v = crowd_->velocity(a.crowdIndex_);
      const Vector3 flat(v.x, 0.0f, v.z);
      if (flat.sqrMagnitude() > 1e-4f) {
        const Quaternion want = Quaternion::LookRotation(flat);
        t.set_rotation(Quaternion::RotateTowards(t.rotation(), want, a.angularSpeed_ * dt));
      }
    }
  }
}

void NavMeshWorld::LateUpdate() {
  UpdateCarving();
  if (drawDebug) DrawMesh();
}

std::vector<Vector3> NavMeshWorld::DebugTriangles() const {
  std::vector<Vector3> out;
  if (mesh_) mesh_->CollectTriangles(out);
  return out;
}

void NavMeshWorld::DrawMesh() {
  if (!mesh_) return;
  const uint64_t key = (meshGeneration_ << 32) ^ mesh_->revision();
  if (key != drawnRevision_) {
    drawnRevision_ = key;
    debugLines_.clear();
    std::vector<Vector3> tris;
    mesh_->CollectTriangles(tris);
    const Vector3 lift(0, 0.02f, 0);  // above the floor it lies on, so the lines are not hidden
    for (size_t i = 0; i + 2 < tris.size(); i += 3)
      for (int k = 0; k < 3; ++k) debugLines_.emplace_back(tris[i + k] + lift, tris[i + (k + 1) % 3] + lift);
  }
  const Color color{0.2f, 0.8f, 1.0f, 0.6f};
  for (const auto& [a, b] : debugLines_) DebugDraw::Line(a, b, color);
}

}  // namespace engine
