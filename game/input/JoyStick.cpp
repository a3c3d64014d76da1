/*
 * Draws the on-screen joystick by following InputTouch's static events: press, hold and release
 * each call one method that moves the background and the handle. Register finds the canvas and the
 * tracker, passes its settings to the tracker and subscribes; Cancel takes the subscriptions back.
 * Pointer positions go through Screen2UIRect into the canvas rect's local space before Place
 * writes them as anchored positions.
 */
#include "game/input/JoyStick.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/input/InputTouch.h"

BR_REGISTER_COMPONENT(JoyStick);

std::span<const char* const> EnumNames(JoyStick::JoyType) {
  static const char* const kNames[] = {"Follow", "Fixed"};
  return kNames;
}

void JoyStick::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("input", input);
  v("uiCamera", uiCamera);
  v("background", background);
  v("handle", handle);
  v("radius", radius);
  v("spring", spring);
  v("joyType", type);  // "type" names the component in scene files
  v("rootRect", rootRect);
  v("defalutPoint", defalutPoint);
}

void JoyStick::Awake() { Register(); }

void JoyStick::OnDestroy() { Cancel(); }

void JoyStick::Register() {
  // The flag keeps a repeated call from subscribing the handlers twice; Cancel clears it, after
  // which Register can run again.
  if (m_initialized) return;
  m_initialized = true;
  engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
  rootRect = canvas ? engine::Ref<engine::RectTransform>(canvas->gameObject().GetComponent<engine::RectTransform>())
                    : engine::Ref<engine::RectTransform>();
  // Must be read before the ResetCoordinate call below moves the handle. It replaces the value
  // loaded from the scene; without a handle the loaded one stays.
  if (engine::RectTransform* h = handle.get()) defalutPoint = h->anchoredPosition;
  InputTouch* tracker = InputTouch::TryInstance();
  input = engine::Ref<InputTouch>(tracker);
  // These are copied once, so a later change to radius or type here does not reach the tracker
  // until the next Register after a Cancel.
  if (tracker) {
    tracker->radius = radius;
    tracker->isFixed = type == JoyType::Fixed;
  }
  // Tied to this component as well: a joystick freed without Cancel is never called.
  m_onDown = InputTouch::OnDown.Add(this, [this] { SetCoordinate(); });
  m_onUp = InputTouch::OnUp.Add(this, [this] { ResetCoordinate(); });
  m_onClicking = InputTouch::OnClicking.Add(this, [this] { UpdateCoordinate(); });
  ResetCoordinate();
}

void JoyStick::Cancel() {
  if (!m_initialized) return;
  InputTouch::OnDown.Remove(m_onDown);
  InputTouch::OnUp.Remove(m_onUp);
  InputTouch::OnClicking.Remove(m_onClicking);
  m_onDown = m_onUp = m_onClicking = 0;
  m_initialized = false;
}

void JoyStick::SetCoordinate() {
  // With spring off the object is hidden between presses: a press shows it here and
  // ResetCoordinate hides it again.
  if (!spring) gameObject().SetActive(true);
  InputTouch* tracker = input.get();
  if (!tracker) return;
  Place(background, Screen2UIRect(tracker->Center()));
  Place(handle, Screen2UIRect(tracker->TouchPoint()));
}

void JoyStick::UpdateCoordinate() {
  InputTouch* tracker = input.get();
  if (!tracker) return;
  if (type == JoyType::Fixed) {
    engine::Vector2 d = tracker->Direction();
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Shortens the offset to this component's own radius: with radius 15, (30, 0) is scaled by 0.5
    // to (15, 0). The test for a positive length keeps a negative radius from causing a division
    // by zero.
    if (len > radius && len > 0) d = d * (radius / len);
    Place(handle, Screen2UIRect(tracker->Center() + d));
  } else {
    // No clamp is needed when following, since the tracker pulls its centre along and keeps it
    // within its radius of the pointer. The raw touch point also lets the handle show moves inside
    // the dead zone.
    Place(background, Screen2UIRect(tracker->Center()));
    Place(handle, Screen2UIRect(tracker->TouchPoint()));
  }
}

void JoyStick::ResetCoordinate() {
  if (!spring) gameObject().SetActive(false);
  // Both rects return to the one point taken from the handle, so they line up at rest only if
  // their anchors agree.
  Place(background, defalutPoint);
  Place(handle, defalutPoint);
}

engine::Vector2 JoyStick::Screen2UIRect(engine::Vector2 screenPoint) const {
  engine::Vector2 local;
  // Without a root rect the result stays a default Vector2.
  if (const engine::RectTransform* root = rootRect.get())
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*root, screenPoint, local);
  return local;
}

void JoyStick::Place(const engine::Ref<engine::RectTransform>& rect, engine::Vector2 point) const {
  if (engine::RectTransform* r = rect.get()) r->anchoredPosition = point;
}
