/*
 * Ties a shot to the registry while it is enabled and keeps the stamp that settles equal
 * priorities.
 */
#include "engine/vcam/VirtualCameraBase.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/vcam/BlendListCamera.h"
#include "engine/vcam/VirtualCameraRegistry.h"

namespace engine {

void VirtualCameraBase::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("priority", priority);
}

void VirtualCameraBase::OnEnable() { activationOrder_ = Runtime::Get<VirtualCameraRegistry>().Enabled(*this); }

void VirtualCameraBase::OnDisable() {
  // With no registry to be had, there is no list to leave.
  if (auto* r = Runtime::TryGet<VirtualCameraRegistry>()) r->Disabled(*this);
}

// Only the stamp is renewed: a shot stamped 3 gets 8 and so passes an equal one stamped 7.
void VirtualCameraBase::Prioritize() { activationOrder_ = Runtime::Get<VirtualCameraRegistry>().NextStamp(); }

bool VirtualCameraBase::IsManaged() const {
  // Starts at the parent, so a blend list does not count as managed by itself.
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (p->gameObject().GetComponent<BlendListCamera>()) return true;
  return false;
}

}  // namespace engine
