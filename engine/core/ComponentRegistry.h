// Component types by the names scene files use. Each component type registers once, in its .cpp:
//   BR_REGISTER_COMPONENT(Finger)                 // the name is the class name
//   BR_REGISTER_COMPONENT_AS(Utility::Foo, "Foo")
// Executables link the libraries whole so that every registration is kept.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::unique_ptr<Component> (*)();
  struct Entry {
    std::string name;
    Factory create;
    std::type_index type;
  };

  template <class T>
  static bool Add(const char* name) {
    return Register(
        name,
        [] {
          auto c = std::make_unique<T>();
          c->template NoteType<T>();
          return std::unique_ptr<Component>(std::move(c));
        },
        typeid(T));
  }
  static bool Register(const char* name, Factory create, std::type_index type);
  static const Entry* Find(std::string_view name);
  // The registered name of a type, or nullptr.
  static const char* NameOf(std::type_index type);
  static std::vector<std::string> Names();
};

}  // namespace engine

#define BR_CONCAT_INNER(a, b) a##b
#define BR_CONCAT(a, b) BR_CONCAT_INNER(a, b)
#define BR_REGISTER_COMPONENT_AS(Type, Name)                                         \
  [[maybe_unused]] static const bool BR_CONCAT(br_component_registered_, __LINE__) = \
      ::engine::ComponentRegistry::Add<Type>(Name)
#define BR_REGISTER_COMPONENT(Type) BR_REGISTER_COMPONENT_AS(Type, #Type)
