#include "game/gameplay/Finger.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/gameplay/DragObject.h"
#include "game/gameplay/GameHandler.h"
#include "game/gameplay/GridRenderer.h"
#include "game/input/Cheat.h"
#include "game/level/SceneChangeController.h"
#include "game/state/IGameController.h"

namespace {
// The level is loaded, waits for the player and is not being replaced by another one.
bool ReadyToStart() {
  if (IGameController::Instance().GameState() != EGameState::GamePrepare) return false;
  const SceneChangeController* change = SceneChangeController::TryInstance();
  return !change || !change->IsChanging();
}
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
  // Testers start play with Space, as the start button does (the playing state, its analytics),
  // and only this level, only before it has started: on the win screen the key must not replay it.
  engine::Ref<Finger> self(this);
  startCheat_ = CheatAction([self] {
    if (self && ReadyToStart()) IGameController::Instance().ChangeState(EGameState::GamePlaying);
  });
  Cheat::Add(engine::KeyCode::Space, startCheat_);
}

// The table outlives levels; each level's finger takes its own registration with it.
void Finger::OnDestroy() { Cheat::Remove(engine::KeyCode::Space, startCheat_); }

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
