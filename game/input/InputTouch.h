// InputTouch: follows one press of the primary pointer (mouse button 0, or the first touch) and
// turns it into a direction from where the press began, with a dead zone and a maximum length.
// Presses that begin over a widget (or an immediate-mode window) are ignored for their whole length.
// The on-screen joystick is its client; block dragging reads the pointer by itself.
#pragma once
#include "engine/math/Vector.h"
#include "game/events/StaticEvent.h"
#include "game/singletons/MonoSingleton.h"

class InputTouch : public Tov::MonoSingleton<InputTouch> {
 public:
  float deadZone = 1;
  float radius = 30;  // the joystick overwrites it with its own
  bool isFixed = false;

  // A tracked press began / ended / is held (once per frame). Raised from Update; OnUp comes before
  // the reset, so its handlers still see the press's Center and Direction.
  static inline StaticEvent OnDown;
  static inline StaticEvent OnUp;
  static inline StaticEvent OnClicking;

  engine::Vector2 Center() const { return m_center; }
  void set_Center(engine::Vector2 v) { m_center = v; }
  engine::Vector2 LastPoint() const { return m_lastPoint; }
  void set_LastPoint(engine::Vector2 v) { m_lastPoint = v; }
  engine::Vector2 TouchPoint() const { return m_touchPoint; }
  void set_TouchPoint(engine::Vector2 v) { m_touchPoint = v; }
  bool Clicking() const { return m_clicking; }
  void set_Clicking(bool v) { m_clicking = v; }
  engine::Vector2 Direction() const { return m_direction; }
  void set_Direction(engine::Vector2 v) { m_direction = v; }
  bool Moved() const;

  void ResetInput();
  // Whether the pointer is over the user interface; false when no event system is live.
  bool IsTouchUI() const;

  void Awake() override;
  void Update() override;
  void Describe(engine::FieldVisitor& v) override;

 private:
  engine::Vector2 m_center;
  engine::Vector2 m_lastPoint;
  engine::Vector2 m_touchPoint;
  engine::Vector2 m_direction;
  bool m_clicking = false;
};
