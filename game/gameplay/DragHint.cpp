/*
 * Plays a looping demonstration of one drag: a hand presses on the block, carries its footprint to
 * `to`, lets go and pauses. Show starts the clock t_ once the start camera change completes, and
 * Update derives position, scale and visibility from that clock alone. The first press on a
 * DragObject, or the end of the game, dismisses the hint for good.
 */
#include "game/gameplay/DragHint.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/events/EEventType.h"
#include "game/events/EventHandle.h"
#include "game/events/EventManager.h"
#include "game/gameplay/CameraControl.h"
#include "game/gameplay/DragObject.h"
#include "game/gameplay/GameHandler.h"
#include "game/gameplay/GridRenderer.h"

BR_REGISTER_COMPONENT(DragHint);

void DragHint::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("block", block);
  v("startAtBlock", startAtBlock);
  v("from", from);
  v("to", to);
  v("pressSeconds", pressSeconds);
  v("moveSeconds", moveSeconds);
  v("releaseSeconds", releaseSeconds);
  v("restSeconds", restSeconds);
  v("content", content);
  v("hand", hand);
  v("ring", ring);
}

void DragHint::Start() {
  if (content) content->SetActive(false);
  // Must be added before the start sequence's hold ends, because CameraControl copies its handler
  // list then. Passing `this` as owner lets both static handlers lapse with this component.
  CameraControl::onStartCameraChangeComplete.Add(this, [this] { Show(); });
  DragObject::OnDown.Add(this, [this] { Dismiss(); });
  EventManager::Instance().AddListener(EEventType::Game_Win, EventHandle::Bind(this, &DragHint::OnGameOver),
                                       gameObject());
  EventManager::Instance().AddListener(EEventType::Game_Lose, EventHandle::Bind(this, &DragHint::OnGameOver),
                                       gameObject());
}

void DragHint::Show() {
  // A press or game end that came before the camera finished keeps the hint from appearing at all.
  if (dismissed_ || !block) return;
  showing_ = true;
  t_ = 0.0f;
  if (content) content->SetActive(true);
}

void DragHint::Dismiss() {
  dismissed_ = true;
  showing_ = false;
  if (content) content->SetActive(false);
}

bool DragHint::OnGameOver(IEvent&) {
  Dismiss();
  return true;
}

engine::Vector3 DragHint::Start3() const {
  if (startAtBlock && block) return block->transform().position();
  return from;
}

engine::Vector3 DragHint::PointAt(float t) const {
  const engine::Vector3 a = Start3();
  // With pressSeconds 0.4 and moveSeconds 1, t = 0.9 is halfway through the move. The lower bound
  // keeps a zero moveSeconds from dividing by zero.
  const float moved = engine::Mathf::SmoothStep(0.0f, 1.0f, (t - pressSeconds) / std::max(moveSeconds, 1e-3f));
  return a + (to - a) * moved;
}

void DragHint::Update() {
  if (!showing_) return;
  DragObject* b = block.get();
  // A destroyed block ends the hint permanently.
  if (!b) return Dismiss();
  t_ += engine::Time::deltaTime();
  if (t_ >= RoundSeconds()) t_ = 0.0f;
  // With press 0.4, move 1 and release 0.3, resting starts at 1.7 and lasts until the round
  // restarts.
  const bool resting = t_ >= pressSeconds + moveSeconds + releaseSeconds;
  const engine::Vector3 at = PointAt(t_);

  // The block's footprint goes along with the hand, in the colour of cells it may land on.
  GridRenderer* g = GameHandler::GridRenderer.get();
  // The footprint shows during the move and the release, but not while the hand is still pressing.
  if (g && !resting && t_ >= pressSeconds) {
    g->DrawTiles(at, b->width, b->height, Tile::Type::Green,
                 g->transform().position() + engine::Vector3{0.0f, 0.01f, 0.0f}, engine::Camera::main());
  }

  engine::Camera* cam = engine::Camera::main();
  engine::RectTransform* h = hand.get();
  if (!cam || !h) return;
  // The fingertip on the block's top face.
  const float top = b->transform().position().y + b->transform().lossyScale().y * 0.5f;
  // Takes x and z from the moving point but the height from the real block, which stays where it
  // is.
  const engine::Vector3 screen = cam->WorldToScreenPoint({at.x, top, at.z});
  engine::Vector2 local;
  auto* parent =
      h->transform().parent() ? h->transform().parent()->gameObject().GetComponent<engine::RectTransform>() : nullptr;
  // anchoredPosition is relative to the parent, so the screen point is converted into the parent's
  // space; if that fails, the hand keeps its last position.
  if (parent && engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, {screen.x, screen.y}, local))
    h->anchoredPosition = local;
  // Pressed down while it carries the block, lifted while it comes and goes.
  const float pressIn = engine::Mathf::Clamp01(t_ / pressSeconds);
  const float letGo = engine::Mathf::Clamp01((t_ - pressSeconds - moveSeconds) / releaseSeconds);
  // Starts at 1.15, shrinks to 1 as the press completes, and grows back to 1.15 during the
  // release.
  const float scale = resting ? 1.0f : 1.15f - 0.15f * pressIn + 0.15f * letGo;
  h->transform().set_localScale({scale, scale, 1.0f});
  h->gameObject().SetActive(!resting);
  if (engine::Image* r = ring.get()) {
    r->gameObject().SetActive(!resting && t_ < pressSeconds + moveSeconds);
    if (auto* rr = r->gameObject().GetComponent<engine::RectTransform>()) rr->anchoredPosition = h->anchoredPosition;
    // Stays at 0.8 through the press, is 0.4 a quarter of the way into the move and reaches 0 at
    // half.
    r->color.a = 0.8f * (1.0f - engine::Mathf::Clamp01((t_ - pressSeconds) / (0.5f * moveSeconds)));
  }
}
