/*
 * Sends a navigation agent to the shared GameHandler::Destination and ends the walk on an enemy
 * contact or a win. Start joins the shared list, switches the component off and subscribes to the
 * game events; Game_Playing switches it on, and from then on Update renews the goal and the
 * animator flags. Both endings pass through Disable, and a contact also reports the loss to
 * GameHandler while the game is still on.
 */
#include "game/gameplay/Protagonist.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/events/EventManager.h"
#include "game/gameplay/Destination.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/GameHandler.h"
#include "game/state/IGameController.h"

BR_REGISTER_COMPONENT(Protagonist);

void Protagonist::Awake() {
  agent = gameObject().GetComponent<engine::NavMeshAgent>();
  animator = gameObject().GetComponentInChildren<engine::Animator>(true);
}

void Protagonist::Start() {
  GameHandler::Protagonists().push_back(this);
  // Stands still until play begins.
  set_enabled(false);
  EventManager& events = EventManager::Instance();
  events.AddListener(EEventType::Game_Playing, EventHandle::Bind(this, &Protagonist::OnGamePlay), gameObject());
  events.AddListener(EEventType::Game_Win, EventHandle::Bind(this, &Protagonist::OnGameWin), gameObject());
}

void Protagonist::Update() {
  const engine::Ref<::Destination>& destination = GameHandler::Destination;
  if (!destination) return;
  const engine::Vector3 here = transform().position();
  const engine::Vector3 goal = destination->transform().position();
  // The distance takes height into account: a goal 0.8 along x and 0.8 higher is about 1.13 away,
  // so it still counts as far.
  const bool far = engine::Vector3::Distance(here, goal) > kArriveDistance;
  // Set anew every frame: the agent does not replan for an unchanged destination.
  if (agent) agent->SetDestination(far ? goal : here);
  if (animator) {
    animator->SetBool("Move", far);
    animator->SetBool("Wait", !far);
  }
}

void Protagonist::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("caughtSound", caughtSound);
  v("caughtEffect", caughtEffect);
  v("caughtPopTarget", caughtPopTarget);
  v("caughtPop", caughtPop);
}

void Protagonist::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().GetComponent<Enemy>()) return;
  // Dies even after the level is over; only the outcome is not asked for again.
  if (animator) animator->SetTrigger("Death");
  // Switching the component off does not end this call: the effect, the sound and the loss below
  // still follow.
  Disable();
  ShowCaught();
  // Asked only after the visible part, so a contact in a finished game shows the burst and the pop
  // but neither plays the sound nor calls Lose.
  if (IGameController::Instance().IsGameOver()) return;
  engine::Audio::Play(caughtSound);
  GameHandler::Lose();
}

// The burst and the pop are independent: an empty prefab skips the first, and an unnamed or
// missing figure or a pop of 0 or less skips the second.
void Protagonist::ShowCaught() {
  engine::Transform& t = transform();
  if (!caughtEffect.empty())
    engine::Instantiate(caughtEffect, t.position() + engine::Vector3{0, 0.9f, 0}, engine::Quaternion::identity());
  engine::Transform* figure = caughtPopTarget.empty() ? nullptr : t.Find(caughtPopTarget);
  if (!figure || caughtPop <= 0) return;
  const engine::Vector3 rest = figure->localScale();
  engine::Sequence s = engine::Sequence::Create();
  s.SetLink(figure->gameObject());
  // With caughtPop at 0.35 the figure grows to 1.35 times its resting scale in 0.08 s, then
  // returns in 0.25 s; OutBack runs past its end value, so it dips a little below rest before
  // settling.
  s.Append(engine::DOScale(*figure, rest * (1 + caughtPop), 0.08f).SetEase(engine::Ease::OutQuad));
  s.Append(engine::DOScale(*figure, rest, 0.25f).SetEase(engine::Ease::OutBack));
}

bool Protagonist::OnGamePlay(IEvent&) {
  set_enabled(true);
  return true;
}

bool Protagonist::OnGameWin(IEvent&) {
  if (animator) animator->SetTrigger("Win");
  Disable();
  return true;
}

void Protagonist::Disable() {
  if (auto* capsule = gameObject().GetComponent<engine::CapsuleCollider>()) capsule->set_enabled(false);
  set_enabled(false);
  if (agent) agent->set_enabled(false);
}

void Protagonist::OnDestroy() {
  auto& list = GameHandler::Protagonists();
  // Entries whose object is already gone are swept out along with this one.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [this](const engine::Ref<Protagonist>& p) { return !p || p.get() == this; }),
             list.end());
}
