/*
 * Plays the rescue when the level is won. The win event starts one tween sequence: fly in to the
 * destination, lower the ladder, lift and shrink the protagonists, raise the ladder, then leave
 * with the nose dipped. All positions are offsets from the destination, read once when the
 * sequence is built.
 */
#include "game/gameplay/Helicopter.h"

#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/events/EventManager.h"
#include "game/gameplay/Destination.h"
#include "game/gameplay/GameHandler.h"
#include "game/gameplay/Protagonist.h"
#include "game/logging/Debugger.h"

BR_REGISTER_COMPONENT(Helicopter);

// Projects the nose onto the floor and measures its angle from +z towards +x: a nose along +x
// gives atan2(1, 0), which is 90 degrees.
float Helicopter::HeadingDegrees(const engine::Quaternion& rotation) {
  const engine::Vector3 nose = rotation * engine::Vector3::forward();
  // Straight up or down has no heading of its own: keep facing +z.
  if (nose.x * nose.x + nose.z * nose.z < 1e-8f) return 0.0f;
  return std::atan2(nose.x, nose.z) * engine::Mathf::Rad2Deg;
}

void Helicopter::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("originOffset", originOffset);
  v("targetOffset", targetOffset);
  v("endOffset", endOffset);
  v("protagonistMoveOffset", protagonistMoveOffset);
  v("flySound", flySound);
  v("hiddenUntilRescue", hiddenUntilRescue);
}

void Helicopter::Awake() { animator = gameObject().GetComponentInChildren<engine::Animator>(true); }

void Helicopter::Start() {
  if (hiddenUntilRescue) Show(false);
  EventManager::Instance().AddListener(EEventType::Game_Win, EventHandle::Bind(this, &Helicopter::OnGameWin),
                                       gameObject());
}

bool Helicopter::OnGameWin(IEvent&) {
  DoAnim();
  return true;
}

void Helicopter::DoAnim() {
  // This check precedes every change, so without a destination the helicopter neither moves, shows
  // nor sounds.
  if (!GameHandler::Destination) {
    // A level without a destination has nowhere to fly to; better no rescue than a crash.
    Tov::Debugger::LogWarning("[Tovka] Helicopter.DoAnim: no destination registered");
    return;
  }
  const engine::Vector3 d = GameHandler::Destination->transform().position();
  engine::Transform& self = transform();
  self.set_position(d + originOffset);
  Show(true);
  engine::Audio::Play(flySound);

  // The callbacks run later and capture this reference by value, so they can test whether the
  // animator still exists.
  engine::Ref<engine::Animator> anim = animator;
  engine::Sequence s = engine::Sequence::Create();
  s.SetEase(engine::Ease::Linear).SetLink(gameObject());
  s.Append(engine::DOMove(self, d + targetOffset, kArriveSeconds));
  s.AppendCallback([anim] {
    if (anim) anim->SetTrigger("LadderDown");
  });
  // The interval holds the lift's time even when no protagonist is left, so the ladder never goes
  // up at once.
  s.AppendInterval(kLiftSeconds);
  const engine::Vector3 lift = d + targetOffset + protagonistMoveOffset;
  for (const engine::Ref<Protagonist>& p : GameHandler::Protagonists()) {
    // The registry can hold references to protagonists that are gone; those must not be
    // dereferenced.
    if (!p.alive()) continue;
    engine::Transform& t = p->transform();
    // Joined items start with the interval: all protagonists rise and shrink together.
    s.Join(engine::DOMove(t, lift, kLiftSeconds));
    s.Join(engine::DOScale(t, 0.0f, kLiftSeconds));
  }
  s.AppendCallback([anim] {
    if (anim) anim->SetTrigger("LadderUp");
  });
  // The heading is read now, while the sequence is being built, not when the dip begins. A
  // helicopter facing +x keeps its 90 degrees of yaw while it dips.
  s.Append(engine::DOMove(self, d + endOffset, kLeaveSeconds));
  // The nose dips about the heading the level gave it; a helicopter facing +z ends at (20, 0, 0).
  s.Join(engine::DORotate(self, engine::Vector3(kTiltDegrees, HeadingDegrees(self.rotation()), 0), kTiltSeconds));
}

// Switches only the mesh renderers, leaving the object itself as it is, so a hidden helicopter can
// still receive the win event.
void Helicopter::Show(bool shown) {
  for (engine::MeshRenderer* r : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true))
    r->set_enabled(shown);
}
