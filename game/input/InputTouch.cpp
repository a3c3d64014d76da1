/*
 * Turns the primary pointer's press, hold and release into a centre, a limited direction and three
 * static events. Update goes through the three stages in that order, so the frame of a press can
 * raise OnDown and then OnClicking. m_clicking links them: it is set when a press is accepted, and
 * the later stages do nothing without it. Handlers read the result through the accessors.
 */
#include "game/input/InputTouch.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/EventSystem.h"

BR_REGISTER_COMPONENT(InputTouch);

namespace {

engine::Vector2 PointerPosition() {
  engine::Vector3 p = engine::Input::mousePosition();
  return {p.x, p.y};
}

float SqrLength(engine::Vector2 v) { return v.x * v.x + v.y * v.y; }

// An immediate-mode window (the log window) is as much "the UI" as a widget: a press on its
// buttons must not move the joystick either. The widget layer answers for both through the hook.
bool OverOverlay(engine::Vector2 point, int pointerId) {
  auto* input = engine::Runtime::TryGet<engine::InputSystem>();
  return input && input->IsOverOverlay(point, pointerId);
}

}  // namespace

void InputTouch::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("deadZone", deadZone);
  v("radius", radius);
  v("isFixed", isFixed);
}

void InputTouch::Awake() { CreateInstance(); }

bool InputTouch::Moved() const {
  engine::Vector2 d{m_touchPoint.x - m_center.x, m_touchPoint.y - m_center.y};
  // The limit is on the squared length, so a shift of 0.00001 or more counts as moved, whatever
  // the dead zone.
  return m_clicking && SqrLength(d) >= 1e-10f;
}

// The touch point and the last point keep their values; only the centre, the direction and the
// pressed state are cleared.
void InputTouch::ResetInput() {
  m_center = {};
  m_direction = {};
  m_clicking = false;
}

bool InputTouch::IsTouchUI() const {
  const engine::EventSystem* events = engine::EventSystem::current();
  if (!events) return false;
  if (engine::Input::touchCount() > 0) {
    engine::Touch first = engine::Input::GetTouch(0);
    // Only a touch that began this frame is looked up by its finger; later phases and the mouse
    // use the general pointer query below.
    if (first.phase == engine::TouchPhase::Began)
      return events->IsPointerOverGameObject(first.fingerId) || OverOverlay(first.position, first.fingerId);
  }
  return events->IsPointerOverGameObject() || OverOverlay(PointerPosition(), -1);
}

void InputTouch::Update() {
  if (engine::Input::GetMouseButtonDown(0)) {
    // Leaving before m_clicking is set is what makes the hold and release stages pass over the
    // rest of this press.
    if (IsTouchUI()) return;
    m_clicking = true;
    m_center = PointerPosition();
    OnDown.Invoke();
  }
  if (engine::Input::GetMouseButton(0) && m_clicking) {
    m_touchPoint = PointerPosition();
    m_direction = {m_touchPoint.x - m_center.x, m_touchPoint.y - m_center.y};
    const float sqr = SqrLength(m_direction);
    if (sqr < deadZone * deadZone) {
      // Inside the dead zone the direction is zero, yet OnClicking is still raised.
      m_direction = {};
    } else if (sqr > radius * radius) {
      // The length is above zero here, as its square exceeds radius * radius. With radius 30,
      // centre (0, 0) and pointer (40, 0), the centre moves to (10, 0) unless fixed, and the
      // direction becomes (30, 0) either way.
      const float len = std::sqrt(sqr);
      engine::Vector2 n{m_direction.x / len, m_direction.y / len};
      // Dragged along: the centre trails the pointer at exactly `radius`.
      if (!isFixed) m_center = {m_center.x + m_direction.x - n.x * radius, m_center.y + m_direction.y - n.y * radius};
      m_direction = {n.x * radius, n.y * radius};
    }
    OnClicking.Invoke();
    // Stored after the handlers have run, so during OnClicking LastPoint is still the point of the
    // previous tracked frame.
    m_lastPoint = m_touchPoint;
  }
  if (engine::Input::GetMouseButtonUp(0) && m_clicking) {
    OnUp.Invoke();
    ResetInput();
  }
}
