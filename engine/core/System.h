// System: an engine service driven by the frame loop (input, physics, navigation, rendering, the
// scene manager...). Systems are owned by the Runtime and found by type; each phase runs them in the
// order they were added.
#pragma once

namespace engine {

class Component;

class System {
 public:
  virtual ~System() = default;
  virtual void BeginFrame() {}  // platform events and input
  virtual void FixedStep() {}   // after the components' FixedUpdate of one fixed step
  virtual void PreUpdate() {}   // pointer press/release over colliders, before Start and Update
  virtual void Update() {}      // after the components' Update
  virtual void LateUpdate() {}  // after the components' LateUpdate
  virtual void Render() {}      // rendering and the GUI pass
  virtual void EndFrame() {}    // after deferred destruction: scene operations advance
  // A turn of the loop while the application is paused: no game frame runs, none of the phases above
  // are called; only what must go on meanwhile (the input script, which may resume) does it here.
  virtual void WhilePaused() {}
  // A component is about to be freed (the system drops whatever it keeps for it).
  virtual void OnComponentDestroyed(Component&) {}
  // Shut-down: before any object is freed at quit.
  virtual void OnQuit() {}
};

}  // namespace engine
