/*
 * Gives each object a shared handle whose pointer is cleared when it dies, so Refs holding the
 * handle read empty. Destruction requests go to the current runtime; without one they do nothing.
 */
#include "engine/core/Object.h"

#include "engine/core/Runtime.h"

namespace engine {

Object::Object() : handle_(std::make_shared<ObjectHandle>()) {
  handle_->object = this;
  Runtime* rt = Runtime::TryCurrent();
  instanceId_ = rt ? rt->NextInstanceId() : 0;
}

Object::~Object() { handle_->object = nullptr; }

void Object::Destroy(Object* object, float delaySeconds) {
  if (!object) return;
  if (Runtime* rt = Runtime::TryCurrent()) rt->ScheduleDestroy(*object, delaySeconds);
}

void Object::DestroyImmediate(Object* object) {
  if (!object) return;
  if (Runtime* rt = Runtime::TryCurrent()) rt->DestroyNow(*object);
}

}  // namespace engine
