// InputSystem: collects input events from every source (SDL events, input scripts, a programmatic
// driver in tests and bots) and turns them into the per-frame state Input reads. Events queued
// between frames apply at the next frame's start, in order, so a press and a release queued
// together still show as a down in one frame and an up in the next, and a move queued after a
// press or release lands in the frame after it.
#pragma once
#include <array>
#include <deque>
#include <functional>
#include <unordered_set>
#include <vector>

#include "engine/core/System.h"
#include "engine/input/Input.h"

namespace engine {

class InputSystem final : public System {
 public:
  // Sources call these at any time; positions are pixels, origin bottom-left.
  void QueueMouseMove(Vector2 position);
  void QueueMouseButton(int button, bool down);
  void QueueWheel(Vector2 delta);
  void QueueKey(KeyCode key, bool down);
  void QueueTouch(int fingerId, Vector2 position, TouchPhase phase);

  void BeginFrame() override;

  // Per-frame state.
  bool MouseButtonDown(int b) const { return valid(b) && down_[b]; }
  bool MouseButtonHeld(int b) const { return valid(b) && held_[b]; }
  bool MouseButtonUp(int b) const { return valid(b) && up_[b]; }
  Vector2 mousePosition() const { return mouse_; }
  Vector2 wheel() const { return wheel_; }
  const std::vector<Touch>& touches() const { return touches_; }
  bool KeyDown(KeyCode k) const { return keysDown_.count(static_cast<int>(k)) > 0; }
  bool KeyHeld(KeyCode k) const { return keysHeld_.count(static_cast<int>(k)) > 0; }
  bool KeyUp(KeyCode k) const { return keysUp_.count(static_cast<int>(k)) > 0; }
  bool anyKeyDown() const { return !keysDown_.empty(); }
  // A source says whether it is driven by a touch screen (touches drive mouse button 0 too).
  bool touchSupported = false;

  // Set by the widget layer: whether a screen point (pointer id -1 for the mouse, else a finger id)
  // is over a widget. Input consumers below the UI (presses on colliders, the touch tracker) skip
  // presses that begin there, without depending on the UI module.
  std::function<bool(Vector2 screenPoint, int pointerId)> pointerOverOverlay;
  bool IsOverOverlay(Vector2 p, int pointerId) const { return pointerOverOverlay && pointerOverOverlay(p, pointerId); }

 private:
  static bool valid(int b) { return b >= 0 && b < 3; }
  enum class Kind { Move, Button, Wheel, Key, Touch };
  struct Event {
    Kind kind;
    int code = 0;
    bool down = false;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
  };
  std::deque<Event> queue_;
  std::array<bool, 3> down_{}, held_{}, up_{};
  Vector2 mouse_;
  Vector2 wheel_;
  std::vector<Touch> touches_;
  std::unordered_set<int> keysDown_, keysHeld_, keysUp_;
};

}  // namespace engine
