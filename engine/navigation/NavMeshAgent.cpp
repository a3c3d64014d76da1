/*
 * Passes a component's walking requests to the crowd of the running NavMeshWorld and answers
 * queries from it. The component holds a crowd index together with the generation it belongs to,
 * and CrowdIndex checks the pair against the world before the index is used. SetDestination and
 * Warp have the mesh baked and the agent placed before that check, while the getters only look,
 * and fall back to false or zero without a valid index.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/TiledNavMesh.h"

namespace engine {

BR_REGISTER_COMPONENT(NavMeshAgent);

namespace {

// The crowd index of an agent placed on the running world's mesh, or -1.
int CrowdIndex(NavMeshWorld* w, int index, uint64_t generation, uint64_t current) {
  // The order of the tests matters: `w` is checked before it is followed, so callers may pass
  // null. An index from another generation is refused: index 3 stored with generation 5 while the
  // world is at 6 gives -1.
  return w && w->crowd() && index >= 0 && generation == current ? index : -1;
}

}  // namespace

void NavMeshAgent::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("speed", params_.speed);
  v("acceleration", params_.acceleration);
  v("angularSpeed", angularSpeed_);
  v("radius", params_.radius);
  v("height", params_.height);
  v("stoppingDistance", params_.stoppingDistance);
  v("updateRotation", updateRotation_);
}

void NavMeshAgent::OnEnable() { Runtime::Get<NavMeshWorld>().AddAgent(*this); }

void NavMeshAgent::OnDisable() {
  if (NavMeshWorld* w = Runtime::TryGet<NavMeshWorld>()) w->RemoveAgent(*this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!isActiveAndEnabled()) return false;
  NavMeshWorld& w = Runtime::Get<NavMeshWorld>();
  // Stored before baking and placing, so the target outlives a false result from the lines below.
  destination_ = target;
  hasDestination_ = true;
  w.EnsureBaked();
  w.PlaceAgent(*this);
  const int i = CrowdIndex(&w, crowdIndex_, crowdGeneration_, w.generation());
  return i >= 0 && w.crowd()->SetDestination(i, target);
}

bool NavMeshAgent::hasPath() const {
  NavMeshWorld* w = Runtime::TryGet<NavMeshWorld>();
  const int i = CrowdIndex(w, crowdIndex_, crowdGeneration_, w ? w->generation() : 0);
  return i >= 0 && w->crowd()->hasDestination(i) && w->crowd()->isOnMesh(i);
}

bool NavMeshAgent::pathPending() const {
  NavMeshWorld* w = Runtime::TryGet<NavMeshWorld>();
  const int i = CrowdIndex(w, crowdIndex_, crowdGeneration_, w ? w->generation() : 0);
  return i >= 0 && w->crowd()->pathPending(i);
}

float NavMeshAgent::remainingDistance() const {
  NavMeshWorld* w = Runtime::TryGet<NavMeshWorld>();
  const int i = CrowdIndex(w, crowdIndex_, crowdGeneration_, w ? w->generation() : 0);
  // Zero also stands for an agent that is not in the crowd, so it alone does not prove arrival.
  return i >= 0 ? w->crowd()->remainingDistance(i) : 0.0f;
}

void NavMeshAgent::ResetPath() {
  // Cleared before the lookup, so an agent outside the crowd forgets its destination too.
  hasDestination_ = false;
  NavMeshWorld* w = Runtime::TryGet<NavMeshWorld>();
  const int i = CrowdIndex(w, crowdIndex_, crowdGeneration_, w ? w->generation() : 0);
  if (i >= 0) w->crowd()->ResetPath(i);
}

bool NavMeshAgent::Warp(Vector3 position) {
  if (!isActiveAndEnabled()) return false;
  NavMeshWorld& w = Runtime::Get<NavMeshWorld>();
  w.EnsureBaked();
  w.PlaceAgent(*this);
  int i = CrowdIndex(&w, crowdIndex_, crowdGeneration_, w.generation());
  if (i < 0) {
    // Not on the mesh yet: try from the new place.
    transform().set_position(position);
    // With the old pair dropped, the lookup below succeeds only if PlaceAgent stores a new one.
    crowdIndex_ = -1;
    crowdGeneration_ = 0;
    w.PlaceAgent(*this);
    return CrowdIndex(&w, crowdIndex_, crowdGeneration_, w.generation()) >= 0;
  }
  if (!w.crowd()->Warp(i, position)) return false;
  transform().set_position(w.crowd()->position(i));
  lastWritten_ = transform().position();
  return true;
}

bool NavMeshAgent::isOnNavMesh() const {
  NavMeshWorld* w = Runtime::TryGet<NavMeshWorld>();
  const int i = CrowdIndex(w, crowdIndex_, crowdGeneration_, w ? w->generation() : 0);
  return i >= 0 && w->crowd()->isOnMesh(i);
}

Vector3 NavMeshAgent::velocity() const {
  NavMeshWorld* w = Runtime::TryGet<NavMeshWorld>();
  const int i = CrowdIndex(w, crowdIndex_, crowdGeneration_, w ? w->generation() : 0);
  return i >= 0 ? w->crowd()->velocity(i) : Vector3::zero();
}

bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) {
  NavMeshWorld& w = Runtime::Get<NavMeshWorld>();
  w.EnsureBaked();
  TiledNavMesh* mesh = w.mesh();
  if (!mesh) {
    path.ClearCorners();
    path.Set(NavMeshPathStatus::PathInvalid, kPathStartOffMesh);
    return false;
  }
  const int i = CrowdIndex(&w, crowdIndex_, crowdGeneration_, w.generation());
  // An agent on the mesh starts from the polygon the crowd already knows; any other, even a
  // disabled one, starts from the mesh point sampled at its transform.
  const NavPoint start =
      i >= 0 && w.crowd()->isOnMesh(i) ? w.crowd()->location(i) : mesh->Sample(transform().position());
  return mesh->CalculatePath(start, target, path) != NavMeshPathStatus::PathInvalid;
}

}  // namespace engine
