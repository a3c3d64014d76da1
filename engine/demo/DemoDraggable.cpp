/*
 * The mouse callbacks and Update share one held flag: a press sets it and turns the obstacle's
 * carving off, a release does the reverse, and Update moves the block only in between.
 */
#include "engine/demo/DemoDraggable.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/render/Camera.h"

namespace engine {

BR_REGISTER_COMPONENT(DemoDraggable);

void DemoDraggable::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("liftHeight", liftHeight);
}

void DemoDraggable::SetCarving(bool on) {
  if (auto* o = gameObject().GetComponent<NavMeshObstacle>()) o->set_carving(on);
}

void DemoDraggable::OnMouseDown() {
  held_ = true;
  SetCarving(false);
}

void DemoDraggable::OnMouseUp() {
  held_ = false;
  SetCarving(true);
}

void DemoDraggable::Update() {
  if (!held_) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  Ray ray = cam->ScreenPointToRay(Input::mousePosition());
  float enter = 0;
  // With the pointer ray parallel to the ground or aimed away from it there is no hit, and the
  // block keeps its last position.
  if (Plane(Vector3::up(), Vector3::zero()).Raycast(ray, enter)) {
    Vector3 p = ray.GetPoint(enter);
    transform().set_position({p.x, liftHeight, p.z});
  }
}

}  // namespace engine
