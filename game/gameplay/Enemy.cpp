/*
 * Steers one enemy towards a protagonist and reports whether the way there is blocked. LookUp
 * gathers the components and the normal speed, from Awake or OnSpawn, whichever comes first. After
 * that EnemySpawner drives it through Think and PathFail, while DragObject's static events switch
 * its speed between Start and OnDestroy.
 */
#include "game/gameplay/Enemy.h"

#include "engine/animation/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/DragObject.h"
#include "game/gameplay/EnemySpawner.h"
#include "game/gameplay/GameHandler.h"
#include "game/gameplay/Protagonist.h"
#include "game/util/Extension.h"

BR_REGISTER_COMPONENT(Enemy);

void Enemy::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("speedOnDragObject", speedOnDragObject);
}

// Runs once per enemy. A second read of the speed while a block is held would store the slowed
// value as the normal one.
void Enemy::LookUp() {
  if (lookedUp_) return;
  lookedUp_ = true;
  agent = gameObject().GetComponent<engine::NavMeshAgent>();
  body = gameObject().GetComponent<engine::Rigidbody>();
  animator = gameObject().GetComponentInChildren<engine::Animator>(true);
  if (agent) defalutSpeed = agent->speed();
}

void Enemy::Awake() { LookUp(); }

// Keeps a target that is still there. If the list is empty or the chosen entry is gone, target
// stays unset and the next Think or PathFail tries again. The index relies on Range leaving out
// its upper bound: three protagonists give 0, 1 or 2.
void Enemy::PickTarget() {
  if (target) return;
  auto& protagonists = GameHandler::Protagonists();
  if (protagonists.empty()) return;
  const int i = engine::Random::Range(0, static_cast<int>(protagonists.size()));
  if (protagonists[i]) target = &protagonists[i]->transform();
}

void Enemy::Start() {
  PickTarget();
  // Spawned enemies are in the active list already; this registers the ones placed by hand.
  if (EnemySpawner::JoinPool(*this)) OnSpawn(transform().position());
  onDownId_ = DragObject::OnDown.Add(this, [this] { SlowDownSpeed(); });
  onUpId_ = DragObject::OnUp.Add(this, [this] { ResetSpeed(); });
}

void Enemy::OnDestroy() {
  // The handlers capture a plain `this`, so they must not outlive the enemy.
  DragObject::OnDown.Remove(onDownId_);
  DragObject::OnUp.Remove(onUpId_);
}

void Enemy::OnSpawn(engine::Vector3 position) {
  LookUp();
  bool placed = false;
  if (agent) {
    agent->set_enabled(true);
    placed = agent->Warp(position);
  }
  // An agent off the mesh (or on an inactive object) is not moved by Warp; it starts from its
  // transform once it is on the mesh.
  if (!placed) transform().set_position(position);
  Extension::SetActive(this, true);
}

void Enemy::Think() {
  PickTarget();
  if (agent && target) agent->SetDestination(target->position());
}

// A path that gets only part of the way counts as cut off too, since anything but PathComplete is
// a failure.
bool Enemy::PathFail() {
  PickTarget();
  if (agent && agent->enabled() && target) agent->CalculatePath(target->position(), path);
  return path.status() != engine::NavMeshPathStatus::PathComplete;
}

// Sets a fixed speed instead of scaling the current one, so repeated pick-ups don't add up.
void Enemy::SlowDownSpeed() {
  if (agent) agent->set_speed(speedOnDragObject);
}

void Enemy::ResetSpeed() {
  if (agent) agent->set_speed(defalutSpeed);
}
