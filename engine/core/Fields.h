// Field descriptions: a component lists its serialised fields once, in Describe(FieldVisitor&), and
// the same list drives scene loading, Instantiate (a clone is a write then a read), validation and
// the debugging dump. Visitors live with their users (the scene module reads and writes YAML).
#pragma once
#include <concepts>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;
class FieldVisitor;

// A reference to a prefab by name (assets/prefabs/<name>.yaml); resolved when instantiated.
struct PrefabRef {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const PrefabRef&) const = default;
};

// A sprite by atlas and name ("atlas/name"); resolved by the UI module.
struct SpriteRef {
  std::string path;
  bool empty() const { return path.empty(); }
  bool operator==(const SpriteRef&) const = default;
};

// Type-erased access to a Ref<T> field: what it points at now, and how to point it at the object
// (or that object's component of the right type) that a path resolves to.
struct RefAccess {
  std::function<Object*()> get;
  std::function<bool(GameObject&)> assign;  // false: the object has no component of the wanted type
  std::function<void()> clear;
  const char* typeName = "";
};

// Enumerations written by name implement `std::span<const char* const> EnumNames(E)` next to the enum
// (values 0..n-1 in order); others are written as integers.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
  { EnumNames(e) } -> std::convertible_to<std::span<const char* const>>;
};

template <class S>
concept DescribedStruct = requires(S s, FieldVisitor& v) {
  s.Describe(v);
};

const char* ShortTypeName(const std::type_info& type);

class FieldVisitor {
 public:
  virtual ~FieldVisitor() = default;

  // `name` is null for the elements of a list.
  virtual void Field(const char* name, bool& v) = 0;
  virtual void Field(const char* name, int& v) = 0;
  virtual void Field(const char* name, float& v) = 0;
  virtual void Field(const char* name, double& v) = 0;
  virtual void Field(const char* name, std::string& v) = 0;
  virtual void Field(const char* name, Vector2& v) = 0;
  virtual void Field(const char* name, Vector3& v) = 0;
  virtual void Field(const char* name, Vector4& v) = 0;
  virtual void Field(const char* name, Quaternion& v) = 0;  // written as Euler degrees
  virtual void Field(const char* name, Color& v) = 0;
  virtual void Field(const char* name, Rect& v) = 0;
  virtual void Field(const char* name, PrefabRef& v) = 0;
  virtual void Field(const char* name, SpriteRef& v) = 0;
  virtual void Field(const char* name, RefAccess& v) = 0;
  virtual void EnumField(const char* name, int& v, std::span<const char* const> names) = 0;

  // Lists: the visitor sets `count` when reading (and returns false when the field is absent);
  // the caller resizes, then visits each element between BeginElement/EndElement.
  virtual bool BeginList(const char* name, size_t& count) = 0;
  virtual void BeginElement(size_t index) = 0;
  virtual void EndElement() = 0;
  virtual void EndList() = 0;
  // Nested records; false when absent (reading).
  virtual bool BeginStruct(const char* name) = 0;
  virtual void EndStruct() = 0;

  // True while reading (values flow into the fields).
  virtual bool reading() const = 0;

  template <class T>
  void operator()(const char* name, T& value) {
    if constexpr (std::is_same_v<T, unsigned> || std::is_same_v<T, int64_t> || std::is_same_v<T, uint8_t>) {
      int v = static_cast<int>(value);
      Field(name, v);
      value = static_cast<T>(v);
    } else if constexpr (NamedEnum<T>) {
      int v = static_cast<int>(value);
      EnumField(name, v, EnumNames(value));
      value = static_cast<T>(v);
    } else if constexpr (std::is_enum_v<T>) {
      int v = static_cast<int>(value);
      Field(name, v);
      value = static_cast<T>(v);
    } else if constexpr (DescribedStruct<T>) {
      if (BeginStruct(name)) {
        value.Describe(*this);
        EndStruct();
      }
    } else {
      Field(name, value);
    }
  }

  template <class T>
  void operator()(const char* name, std::vector<T>& list) {
    size_t count = list.size();
    if (!BeginList(name, count)) return;
    if (reading()) list.resize(count);
    for (size_t i = 0; i < list.size(); ++i) {
      BeginElement(i);
      if constexpr (std::is_same_v<T, bool>) {
        bool b = list[i];
        (*this)(nullptr, b);
        list[i] = b;
      } else {
        (*this)(nullptr, list[i]);
      }
      EndElement();
    }
    EndList();
  }

  template <class T>
  void operator()(const char* name, Ref<T>& ref);
};

}  // namespace engine
