// JoyStick: shows the press the touch tracker follows as a ring (background) and a handle.
// Follow: the ring sits at the press centre, which the tracker drags along behind the pointer.
// Fixed: the ring stays where the press began and the handle moves within `radius`.
// Registering configures the tracker with this radius and kind; the debug panel switches it.
#pragma once
#include <span>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // defines how Ref fields are described
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "game/events/StaticEvent.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine
class InputTouch;

class JoyStick : public engine::Component {
 public:
  enum class JoyType { Follow = 0, Fixed = 1 };
  friend std::span<const char* const> EnumNames(JoyType);

  engine::Ref<InputTouch> input;
  // The canvas's camera; our canvases are screen overlays, where screen and canvas points map
  // without a camera, so it may stay empty.
  engine::Ref<engine::Camera> uiCamera;
  engine::Ref<engine::RectTransform> background;
  engine::Ref<engine::RectTransform> handle;
  float radius = 100;
  bool spring = false;
  JoyType type = JoyType::Follow;
  engine::Ref<engine::RectTransform> rootRect;
  engine::Vector2 defalutPoint;

  bool Initialized() const { return m_initialized; }
  void set_Initialized(bool v) { m_initialized = v; }

  void Register();
  void Cancel();
  void SetCoordinate();
  void UpdateCoordinate();
  void ResetCoordinate();
  engine::Vector2 Screen2UIRect(engine::Vector2 screenPoint) const;

  void Awake() override;
  void OnDestroy() override;
  void Describe(engine::FieldVisitor& v) override;

 private:
  void Place(const engine::Ref<engine::RectTransform>& rect, engine::Vector2 point) const;

  bool m_initialized = false;
  StaticEvent::Id m_onDown = 0;
  StaticEvent::Id m_onUp = 0;
  StaticEvent::Id m_onClicking = 0;
};
