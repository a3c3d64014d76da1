/*
 * Gathers static collider geometry and hands it to NavMeshWorld, which owns the resulting mesh.
 * The flags hasData_ and bakeTried_ together say whether a bake is pending: OnEnable arms it, and
 * Start or NavMeshWorld::EnsureBaked carries it out, whichever comes first. RemoveData and
 * OnDisable give the mesh up through the world.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <chrono>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/navigation/ColliderGeometry.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/physics/Collider.h"

namespace engine {

BR_REGISTER_COMPONENT(NavMeshSurface);

void NavMeshSurface::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("layerMask", layerMask);
  v("agentRadius", settings.agentRadius);
  v("agentHeight", settings.agentHeight);
  v("agentClimb", settings.agentClimb);
  v("agentSlope", settings.agentSlope);
  v("cellSize", settings.cellSize);
  v("cellHeight", settings.cellHeight);
  v("tileSize", settings.tileSize);
  v("maxObstacles", settings.maxObstacles);
}

NavMeshGeometry NavMeshSurface::CollectGeometry() const {
  NavMeshGeometry geometry;
  const auto mask = static_cast<unsigned>(layerMask);
  for (Collider* c : FindObjectsOfType<Collider>()) {
    // Static only: anything with a body (kinematic ones too) moves, and moving things carve.
    if (!c->enabled() || c->isTrigger() || c->attachedRigidbody()) continue;
    // Bit n of the mask stands for layer n: a collider on layer 3 tests 1 << 3 = 8.
    if (!(mask & (1u << c->gameObject().layer()))) continue;
    AddColliderGeometry(geometry, c->transform(), c->shape());
  }
  return geometry;
}

bool NavMeshSurface::BuildNavMesh() {
  // Set before the outcome is known, so a failed bake is not repeated by EnsureBaked on every
  // Update.
  bakeTried_ = true;
  const auto start = std::chrono::steady_clock::now();
  const NavMeshGeometry geometry = CollectGeometry();
  lastError_.clear();
  // Bake clears the earlier mesh first, so a failure leaves none; `this` is recorded as the owner
  // that DropMeshOf compares against.
  hasData_ = Runtime::Get<NavMeshWorld>().Bake(geometry, settings, &lastError_, this);
  lastBakeMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!hasData_) Debug::LogError("NavMeshSurface '" + gameObject().name() + "': bake failed: " + lastError_);
  return hasData_;
}

void NavMeshSurface::RemoveData() {
  // Has no effect on a mesh that another surface owns.
  if (NavMeshWorld* w = Runtime::TryGet<NavMeshWorld>()) w->DropMeshOf(*this);
  hasData_ = false;
  bakeTried_ = true;  // stays without a mesh until BuildNavMesh
}

void NavMeshSurface::OnEnable() {
  bakeTried_ = false;
  Runtime::Get<NavMeshWorld>().AddSurface(*this);
}

void NavMeshSurface::Start() {
  if (bakePending()) BuildNavMesh();
}

void NavMeshSurface::OnDisable() {
  if (NavMeshWorld* w = Runtime::TryGet<NavMeshWorld>()) w->RemoveSurface(*this);
  hasData_ = false;
}

}  // namespace engine
