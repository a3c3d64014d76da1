#include "game/gameplay/Finger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/framework/EEventType.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameEvent.h"
#include "game/gameplay/DragObject.h"
#include "game/gameplay/GameHandler.h"
#include "game/gameplay/GridRenderer.h"
#include "game/ui/Cheat.h"

namespace {
void StartPlayCheat() { EventManager::Instance().TriggerEvent(GameEvent(EEventType::Game_Playing)); }
}  // namespace

void Finger::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("height", height);
  v("moveSpeed", moveSpeed);
  v("mask", mask);
  v("offset", offset);
}

void Finger::OnEnable() { GameHandler::Finger = this; }

void Finger::Start() {
  if (GridRenderer* g = GameHandler::GridRenderer.get()) g->SetWhiteMatAlpha(0.0f);
  // Testers start play with Space. The table outlives levels: take the earlier level's
  // registration off first, so that one press raises the event once and not once per level played.
  Cheat::Remove(engine::KeyCode::Space, CheatAction(&StartPlayCheat));
  Cheat::Add(engine::KeyCode::Space, CheatAction(&StartPlayCheat));
}

void Finger::Update() {
  if (engine::Input::GetMouseButtonDown(0)) offsetTaken_ = false;
  if (engine::Input::GetMouseButtonDown(0) && target) {
    if (GridRenderer* g = GameHandler::GridRenderer.get()) g->SetWhiteMatAlpha(kFieldAlphaHeld);
  }
  if (engine::Input::GetMouseButtonUp(0) && target) {
    target.reset();
    offset = engine::Vector3::zero();
    offsetTaken_ = false;
    if (GridRenderer* g = GameHandler::GridRenderer.get()) g->SetWhiteMatAlpha(0.0f);
  }
  if (!engine::Input::GetMouseButton(0)) return;
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(cam->ScreenPointToRay(engine::Input::mousePosition()), kRayLength, mask, hit)) return;
  DragObject* block = target.get();
  if (!block) return;
  const engine::Vector3 b = block->transform().position();
  if (!offsetTaken_) {
    offset = {b.x - hit.point.x, 0.0f, b.z - hit.point.z};
    offsetTaken_ = true;
  }
  const engine::Vector3 d = hit.point + offset - b;
  if (engine::Rigidbody* body = block->body.get()) body->set_velocity(d.normalized() * moveSpeed);
}

BR_REGISTER_COMPONENT(Finger);
