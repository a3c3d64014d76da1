// Tov::MonoSingleton<T>: a manager component reached through T::Instance(), found in the loaded
// scenes or created on a top-level object named after T ("EventManager"), and kept persistent across
// scene loads for the whole run.
//
//   class GameController : public Tov::MonoSingleton<GameController> { ... };
//
// Once any T is destroyed, or the application quits, the class is shutting down: Instance() no
// longer finds or creates anything. Instance() then throws (as a missing manager would fail its
// caller); TryInstance() answers nullptr for callers that can do without. A second T placed in a
// scene is not refused, it is simply never returned while the first one lives. A derived class that
// overrides OnDestroy or OnApplicationQuit replaces the base's reaction (the shutting-down flag).
// Main thread only.
#pragma once
#include <stdexcept>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "game/singletons/TestReset.h"
#include "game/singletons/TypeName.h"

namespace Tov {

template <class T>
class MonoSingleton : public engine::Component {
 public:
  static T& Instance() {
    if (T* live = TryInstance()) return *live;
    throw std::logic_error("[Tovka] " + ShortTypeName(typeid(T)) + " is shutting down: no instance");
  }
  // Does exactly what Instance() does; used to bring a manager up early.
  static T& CreateInstance() { return Instance(); }
  // The instance, found or created as needed; nullptr once the class is shutting down.
  static T* TryInstance() {
    Touch();
    if (instance) return instance.get();
    if (shuttingDown) return nullptr;
    T* found = engine::FindObjectOfType<T>();
    if (!found) {
      engine::GameObject& go = engine::GameObject::Create(ShortTypeName(typeid(T)));
      found = &go.AddComponent<T>();
    }
    instance = engine::Ref<T>(found);
    engine::Runtime::Current().DontDestroyOnLoad(found->gameObject());
    return found;
  }
  static bool IsShuttingDown() { return shuttingDown; }

  // Test-only: forgets the instance and the shutting-down flag; see TestReset.h.
  static void ResetForTests() {
    instance.reset();
    shuttingDown = false;
  }

  void OnDestroy() override {
    Touch();
    shuttingDown = true;
  }
  void OnApplicationQuit() override {
    Touch();
    instance.reset();
    shuttingDown = true;
  }

 protected:
  MonoSingleton() = default;

 private:
  static void Touch() {
    static const bool registered = (TestReset::Register(&ResetForTests), true);
    (void)registered;
  }

  static inline engine::Ref<T> instance;
  static inline bool shuttingDown = false;
};

}  // namespace Tov
