/*
 * Input passes through a queue: the Queue methods only append events, and BeginFrame turns them
 * into the state that the static Input functions read for the rest of the frame. It first clears
 * what lasts a single frame, then applies events from the front until one has to wait for the next
 * frame. The down and up sets mark changes, while the held sets carry over from frame to frame.
 * Without an InputSystem in the Runtime, the Input functions answer with empty or false values.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
bool Any(const std::array<bool, 3>& buttons) {
  return std::find(buttons.begin(), buttons.end(), true) != buttons.end();
}
}  // namespace

void InputSystem::QueueMouseMove(Vector2 p) { queue_.push_back({Kind::Move, 0, false, p}); }
void InputSystem::QueueMouseButton(int b, bool down) { queue_.push_back({Kind::Button, b, down, {}}); }
void InputSystem::QueueWheel(Vector2 d) { queue_.push_back({Kind::Wheel, 0, false, d}); }
void InputSystem::QueueKey(KeyCode k, bool down) { queue_.push_back({Kind::Key, static_cast<int>(k), down, {}}); }
void InputSystem::QueueTouch(int id, Vector2 p, TouchPhase phase) {
  queue_.push_back({Kind::Touch, id, false, p, phase});
}

// A break out of the loop leaves the event at the front of the queue, so everything behind it
// waits too and the order of events is kept. A key pressed, released and pressed again between two
// frames therefore takes three frames to play out.
void InputSystem::BeginFrame() {
  down_ = {};
  up_ = {};
  wheel_ = {};
  keysDown_.clear();
  keysUp_.clear();
  // Touches that ended last frame are gone; the rest are stationary until they move.
  touches_.erase(
      std::remove_if(touches_.begin(), touches_.end(),
                     [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }),
      touches_.end());
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = {};
  }

  // Apply events until one would overwrite a transition already seen this frame: a press and a
  // release of the same button in one frame are split over two frames so that both are seen. A move
  // after a press or release waits too: the transition is seen where it happened (a release carried
  // off its widget by the next click's move would be no click).
  while (!queue_.empty()) {
    Event e = queue_.front();
    if (e.kind == Kind::Move && (Any(down_) || Any(up_))) break;
    // The index is checked before the arrays are read. A button outside 0 to 2 passes this test
    // and is dropped in the switch below, so it cannot block the queue.
    if (e.kind == Kind::Button && valid(e.code) && (down_[e.code] || up_[e.code])) break;
    if (e.kind == Kind::Key && (keysDown_.count(e.code) || keysUp_.count(e.code))) break;
    if (e.kind == Kind::Touch) {
      auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.code; });
      // A finger that landed in this frame keeps its Began phase until the next one: even its
      // first move waits, as it would overwrite the phase.
      if (it != touches_.end() && (it->phase == TouchPhase::Began || it->phase == TouchPhase::Ended)) break;
      // Finger 0 and the mouse share button 0, so a touch also waits when the mouse has already
      // changed that button in this frame.
      if (e.code == 0 && (down_[0] || up_[0])) break;
    }
    queue_.pop_front();
    switch (e.kind) {
      case Kind::Move:
        mouse_ = e.position;
        break;
      case Kind::Wheel:
        wheel_ += e.position;
        break;
      case Kind::Button:
        if (!valid(e.code)) break;
        // Only a change against the held state counts, so a repeated press of a held button raises
        // no second down.
        if (e.down && !held_[e.code]) down_[e.code] = true;
        if (!e.down && held_[e.code]) up_[e.code] = true;
        held_[e.code] = e.down;
        break;
      case Kind::Key:
        if (e.down && !keysHeld_.count(e.code)) {
          keysDown_.insert(e.code);
          keysHeld_.insert(e.code);
        } else if (!e.down && keysHeld_.count(e.code)) {
          keysUp_.insert(e.code);
          keysHeld_.erase(e.code);
        }
        break;
      case Kind::Touch: {
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == e.code; });
        if (it == touches_.end()) {
          // A finger becomes known by its Began event; a move or an end for an unknown finger is
          // ignored.
          if (e.phase != TouchPhase::Began) break;
          touches_.push_back({e.code, e.position, {}, TouchPhase::Began});
        } else {
          it->deltaPosition = e.position - it->position;
          it->position = e.position;
          it->phase = e.phase;
        }
        // The first finger is also the primary mouse button.
        if (e.code == 0) {
          mouse_ = e.position;
          if (e.phase == TouchPhase::Began && !held_[0]) down_[0] = held_[0] = true;
          // The button may already have been released by a mouse event, in which case the finger's
          // end reports no second up.
          if ((e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) && held_[0]) {
            up_[0] = true;
            held_[0] = false;
          }
        }
        break;
      }
    }
  }
}

namespace {
InputSystem* Sys() { return Runtime::TryGet<InputSystem>(); }
// Gives touches() something to refer to that outlives the call when there is no system.
const std::vector<Touch> kNoTouches;
}  // namespace

bool Input::GetMouseButtonDown(int b) {
  auto* s = Sys();
  return s && s->MouseButtonDown(b);
}
bool Input::GetMouseButton(int b) {
  auto* s = Sys();
  return s && s->MouseButtonHeld(b);
}
bool Input::GetMouseButtonUp(int b) {
  auto* s = Sys();
  return s && s->MouseButtonUp(b);
}
Vector3 Input::mousePosition() {
  auto* s = Sys();
  return s ? Vector3(s->mousePosition()) : Vector3();
}
Vector2 Input::mouseScrollDelta() {
  auto* s = Sys();
  return s ? s->wheel() : Vector2();
}
int Input::touchCount() {
  auto* s = Sys();
  return s ? static_cast<int>(s->touches().size()) : 0;
}
Touch Input::GetTouch(int i) {
  auto* s = Sys();
  if (!s || i < 0 || i >= static_cast<int>(s->touches().size())) return {};
  return s->touches()[static_cast<size_t>(i)];
}
const std::vector<Touch>& Input::touches() {
  auto* s = Sys();
  return s ? s->touches() : kNoTouches;
}
bool Input::GetKeyDown(KeyCode k) {
  auto* s = Sys();
  return s && s->KeyDown(k);
}
bool Input::GetKey(KeyCode k) {
  auto* s = Sys();
  return s && s->KeyHeld(k);
}
bool Input::GetKeyUp(KeyCode k) {
  auto* s = Sys();
  return s && s->KeyUp(k);
}
bool Input::anyKeyDown() {
  auto* s = Sys();
  return s && s->anyKeyDown();
}
bool Input::touchSupported() {
  auto* s = Sys();
  return s && s->touchSupported;
}

}  // namespace engine
