// SceneMessages: the named actions of component types that a scene file may call by name (the
// SendMessage action of EventRegister). A component type opts in, in its .cpp, per method:
//
//   BR_REGISTER_SCENE_MESSAGE(Helicopter, PlayRescue);   // void Helicopter::PlayRescue()
//
// Sending a message to an object calls it on each of the object's components that has it (enabled
// or not; a derived type counts as its registered base). Only registered names can be sent, so a
// scene file cannot reach anything else, and a misspelt name fails the scene load with its line.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {
class GameObject;
}

class SceneMessages {
 public:
  // Calls method on a component that is a C; false when it is not one.
  using Call = std::function<bool(engine::Component&)>;

  template <class C>
  static bool Add(const char* message, void (C::*method)()) {
    return Register(message, [method](engine::Component& c) {
      C* receiver = dynamic_cast<C*>(&c);
      if (receiver) (receiver->*method)();
      return receiver != nullptr;
    });
  }
  static bool Register(std::string message, Call call);

  // Every registered message name, sorted, once each.
  static std::vector<std::string> Names();
  // Calls `message` once on every component of target that has it; the number of components called.
  static int Send(engine::GameObject& target, std::string_view message);
};

#define BR_REGISTER_SCENE_MESSAGE(Type, Method)                                          \
  [[maybe_unused]] static const bool BR_CONCAT(br_scene_message_registered_, __LINE__) = \
      ::SceneMessages::Add<Type>(#Method, &Type::Method)
