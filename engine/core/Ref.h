// Ref<T>: a weak handle to a scene object or component. It reads as empty (== nullptr) once the
// object has been freed, so code may keep it across frames where a raw pointer would dangle.
#pragma once
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->handle() : nullptr) {}
  Ref(T& object) : Ref(&object) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& other) : handle_(other.raw_handle()) {}

  // The object, or nullptr once it has been freed.
  T* get() const {
    if (!handle_ || !handle_->object) return nullptr;
    return static_cast<T*>(handle_->object);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Alive and not waiting for end-of-frame destruction.
  bool alive() const {
    T* p = get();
    return p && !p->IsDestroyPending();
  }
  void reset() { handle_.reset(); }

  bool operator==(std::nullptr_t) const { return get() == nullptr; }
  bool operator==(const T* other) const { return get() == other; }
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return static_cast<const Object*>(get()) == static_cast<const Object*>(other.get());
  }

  const std::shared_ptr<ObjectHandle>& raw_handle() const { return handle_; }

 private:
  std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace engine
