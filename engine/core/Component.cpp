/*
 * Answers for a component through its owner, which must be attached before tag() or transform() is
 * used, and hands enabling and routines on to the current Runtime.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag(); }
bool Component::CompareTag(const std::string& t) const { return gameObject_->CompareTag(t); }

void Component::set_enabled(bool enabled) {
  if (IsTransform() || enabled_ == enabled) return;
  // Stored before the runtime is told, so that isActiveAndEnabled() already goes by the new state
  // during that call.
  enabled_ = enabled;
  // Without an owner or a current runtime only the flag changes.
  if (gameObject_)
    if (Runtime* rt = Runtime::TryCurrent()) rt->OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !IsDestroyPending();
}

const char* Component::TypeName() const { return ShortTypeName(typeid(*this)); }

RoutineHandle Component::StartRoutine(Routine routine) {
  return Runtime::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) { Runtime::Current().StopRoutine(handle); }

void Component::StopAllRoutines() { Runtime::Current().StopRoutinesOf(*this); }

}  // namespace engine
