// Protagonist: a character the player rescues. It stands still until play starts, then walks to
// the level's destination and waits there (its animator's "Move" and "Wait" say which). When an
// enemy touches it, it plays "Death", stops for good and, unless the level is already over, loses
// the level. When the level is won it plays "Win" and stops; the helicopter lifts it away.
//
// Needs on its object: a NavMeshAgent and the CapsuleCollider enemies touch (it or the enemy's
// collider a trigger); an Animator on the object or a child (the model).
// It joins GameHandler::Protagonists before its first frame and leaves the list when destroyed.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
}  // namespace engine
class IEvent;

class Protagonist : public engine::Component {
 public:
  // Closer than this (or exactly this far) to the destination counts as arrived.
  static constexpr float kArriveDistance = 1.0f;

  engine::Ref<engine::NavMeshAgent> agent;
  engine::Ref<engine::Animator> animator;
  std::string caughtSound;  // a chaser reached it while the level was on
  // What shows when a chaser reaches it: a copy of `caughtEffect` (CaughtBurst) at its chest,
  // and the child at `caughtPopTarget` (its figure) swells by `caughtPop` and settles back, as it
  // falls. Only seen: the outcome and its timing are the same without them.
  engine::PrefabRef caughtEffect;
  std::string caughtPopTarget;
  float caughtPop = 0.35f;

  // Game_Playing: starts walking.
  bool OnGamePlay(IEvent& e);
  // Game_Win: cheers and stops.
  bool OnGameWin(IEvent& e);
  // Collider, this component and the agent off, in that order.
  void Disable();

  void Describe(engine::FieldVisitor& v) override;
  // The caught moment's burst and pop (see caughtEffect).
  void ShowCaught();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnDestroy() override;
};
