// Enemy: chases one protagonist over the navigation mesh. The spawner re-aims it (Think) and asks
// whether it is cut off (PathFail) every fourth frame; the level is won when every active enemy
// is. While the player holds a block every enemy slows down to speedOnDragObject; the landing of
// a block gives back the speed the template was configured with (defalutSpeed).
//
// Needs on its object: a NavMeshAgent, a Rigidbody (kinematic: it carries the collider that
// touches protagonists) and an Animator on the object or a child.
// An enemy placed in the level by hand joins the "Enemy" pool itself before its first frame.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/navigation/NavMeshPath.h"
#include "game/events/StaticEvent.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Rigidbody;
class Transform;
}  // namespace engine

class Enemy : public engine::Component {
 public:
  engine::Ref<engine::NavMeshAgent> agent;
  // Reused by every PathFail check.
  engine::NavMeshPath path;
  engine::Ref<engine::Rigidbody> body;
  engine::Ref<engine::Animator> animator;
  // The protagonist this enemy chases, for its whole life.
  engine::Ref<engine::Transform> target;
  float defalutSpeed = 0.0f;
  float speedOnDragObject = 1.0f;

  // Agent on, moved at once to `position` (no path walked), object activated if it is not.
  void OnSpawn(engine::Vector3 position);
  // Heads for the target's current position.
  void Think();
  // True when no complete path leads to the target. With the agent off, the last path decides.
  bool PathFail();
  void SlowDownSpeed();
  void ResetSpeed();

  void Describe(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Agent, body and animator, and the template's speed; a clone of an inactive template wakes
  // only once it is spawned, so OnSpawn may come first.
  void LookUp();
  // A protagonist at random; none yet when this enemy starts in the same frame as all of them.
  void PickTarget();

  bool lookedUp_ = false;
  StaticEvent::Id onDownId_ = 0;
  StaticEvent::Id onUpId_ = 0;
};
