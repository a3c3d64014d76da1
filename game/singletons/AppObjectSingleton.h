// Tov::AppObjectSingleton<T>: a manager component that hangs under the application object
// "_AppObject" (persistent once start-up has run). Instance() finds the first live T in the loaded
// scenes or creates one on a child of "_AppObject" named with T's full type name ("Tov::Foo").
// A T created while another one is stored destroys its own object. Derived classes that override
// Awake call AppObjectSingleton<T>::Awake() first. Main thread only.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/singletons/TestReset.h"
#include "game/singletons/TypeName.h"

namespace Tov {

inline constexpr const char* kAppObjectName = "_AppObject";

template <class T>
class AppObjectSingleton : public engine::Component {
 public:
  static T& Instance() {
    Touch();
    if (_instance) return *_instance;
    T* found = engine::FindObjectOfType<T>();
    if (!found) {
      engine::GameObject& go = engine::GameObject::Create(FullTypeName(typeid(T)));
      // Without the application object (a scene that lacks it) the manager stays at the top level.
      if (engine::GameObject* app = engine::GameObject::Find(kAppObjectName))
        go.transform().SetParent(&app->transform());
      found = &go.AddComponent<T>();
    }
    _instance = engine::Ref<T>(found);
    return *found;
  }

  // Test-only: forgets the instance; see TestReset.h.
  static void ResetForTests() { _instance.reset(); }

  void Awake() override {
    Touch();
    if (_instance && _instance.get() != this) {
      engine::Object::Destroy(&gameObject());
      return;
    }
    _instance = engine::Ref<T>(static_cast<T*>(this));
  }

 protected:
  AppObjectSingleton() = default;

 private:
  static void Touch() {
    static const bool registered = (TestReset::Register(&ResetForTests), true);
    (void)registered;
  }

  static inline engine::Ref<T> _instance;
};

}  // namespace Tov
