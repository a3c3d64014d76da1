// Base of everything that lives in a scene (game objects and components). An Object knows whether
// it is alive; Ref<T> handles read empty once it has been destroyed.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;

// Shared between an object and every Ref to it; cleared when the object is freed.
struct ObjectHandle {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  uint64_t GetInstanceID() const { return instanceId_; }
  // True from Destroy() on, even before the end of the frame frees the object.
  bool IsDestroyPending() const { return destroyPending_; }

  const std::shared_ptr<ObjectHandle>& handle() const { return handle_; }

  // Deferred: the object goes at the end of the frame (after `delaySeconds` of scaled time if given).
  // Destroying a game object destroys its children and components; destroying a component removes it.
  static void Destroy(Object* object, float delaySeconds = 0.0f);
  // At once, for tools and tests: callbacks run and the memory is freed before this returns.
  static void DestroyImmediate(Object* object);

 protected:
  std::string name_;
  bool destroyPending_ = false;

 private:
  friend class Runtime;
  friend class GameObject;
  uint64_t instanceId_;
  std::shared_ptr<ObjectHandle> handle_;
};

}  // namespace engine
