/*
 * Makes a shot of a placed object, reading its world pose and lens afresh on each State call.
 */
#include "engine/vcam/VirtualCamera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine {

BR_REGISTER_COMPONENT(VirtualCamera);

CameraState VirtualCamera::State() const { return {transform().position(), transform().rotation(), lens}; }

void VirtualCamera::Describe(FieldVisitor& v) {
  // The base goes first, so priority is visited before lens.
  VirtualCameraBase::Describe(v);
  v("lens", lens);
}

}  // namespace engine
