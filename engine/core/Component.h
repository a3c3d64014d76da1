// Component: behaviour attached to a GameObject. The runtime calls the virtual callbacks at fixed
// moments of the frame (see Runtime.h for the order):
//   Awake        once, when the object is first active in the hierarchy (also for a disabled component)
//   OnEnable     when enabled && active in hierarchy becomes true (right after Awake the first time)
//   Start        once, before the component's first Update (only while enabled)
//   Update / LateUpdate / FixedUpdate   every frame / after every Update / every fixed step
//   OnDisable    when enabled && active becomes false, and before OnDestroy
//   OnDestroy    when destroyed (only if Awake ran)
// Routines started by a component stop when it is destroyed or its object is deactivated
// (disabling the component alone does not stop them).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/FrameCallback.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class FieldVisitor;
class ComponentRegistry;

// The trigger messages, as bits of Component::triggerMessages().
enum TriggerMessage : uint8_t {
  kTriggerEnter = 1,
  kTriggerStay = 2,
  kTriggerExit = 4,
  kAllTriggerMessages = kTriggerEnter | kTriggerStay | kTriggerExit,
};

class Component : public Object {
 public:
  Component();
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  // Behaviour semantics: only enabled components receive per-frame callbacks.
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Routines: started at once up to their first suspension; owned by the runtime.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Serialised fields; the base has none. Components call their base's Describe first.
  virtual void Describe(FieldVisitor&) {}
  // The registered type name (as written in scene files).
  virtual const char* TypeName() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnMouseDown() {}
  virtual void OnMouseUp() {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}
  virtual void OnGUI() {}

  // A Transform cannot be disabled or removed on its own; the engine asks.
  virtual bool IsTransform() const { return false; }

  // The trigger messages this component's type handles (TriggerMessage bits), so that the physics
  // world can pass over the pairs that nobody on either side hears. Known for components made by
  // AddComponent or by type name; any other counts as handling all three.
  uint8_t triggerMessages() const { return triggerMessages_; }
  // The per-frame callbacks this component's type overrides (bits 1 << FrameCallback), so that
  // each pass visits only those (known as for triggerMessages(); any other counts as overriding all).
  uint8_t frameCallbacks() const { return frameCallbacks_; }
  bool handlesGUI() const { return (frameCallbacks_ >> kGUICallback) & 1u; }

 private:
  friend class GameObject;
  friend class Runtime;
  friend class ComponentRegistry;
  template <class T>
  void NoteType();

  uint8_t triggerMessages_ = kAllTriggerMessages;
  uint8_t frameCallbacks_ = kAllFrameCallbacks;
  GameObject* gameObject_ = nullptr;  // the owner; outlives this component
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  int updateSlot_ = -1;         // index in the runtime's list of live behaviours
  // Index in the runtime's list of each callback's live components; -1 when not in it.
  static_assert(kFrameCallbackCount == 4, "one -1 below per callback");
  std::array<int, kFrameCallbackCount> callbackSlots_{-1, -1, -1, -1};
};

// The trigger messages T handles: those it (or a base between it and Component) overrides. A
// handler that cannot be named from here (a private override, an overload) counts as handled.
template <class T>
constexpr uint8_t TriggerMessagesOf() {
  using Default = void (Component::*)(Collider&);
  uint8_t m = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerEnter), Default>; }) m |= kTriggerEnter;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerStay), Default>; }) m |= kTriggerStay;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnTriggerExit), Default>; }) m |= kTriggerExit;
  return m;
}

// The per-frame callbacks T (or a base between it and Component) overrides, as bits 1 << FrameCallback;
// one that cannot be named from here counts as overridden.
template <class T>
constexpr uint8_t FrameCallbacksOf() {
  using Default = void (Component::*)();
  uint8_t m = 0;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), Default>; })
    m |= 1u << kFixedUpdateCallback;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::Update), Default>; }) m |= 1u << kUpdateCallback;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::LateUpdate), Default>; })
    m |= 1u << kLateUpdateCallback;
  if constexpr (!requires { requires std::is_same_v<decltype(&T::OnGUI), Default>; }) m |= 1u << kGUICallback;
  return m;
}

// Whether T overrides OnGUI (as FrameCallbacksOf tells it).
template <class T>
constexpr bool HandlesGUI() {
  return (FrameCallbacksOf<T>() >> kGUICallback) & 1u;
}

template <class T>
void Component::NoteType() {
  triggerMessages_ = TriggerMessagesOf<T>();
  frameCallbacks_ = FrameCallbacksOf<T>();
}

}  // namespace engine
