/*
 * Keeps a body's settings in plain fields and hands them to Bullet through PhysicsWorld, so the
 * component works whether or not a Bullet body exists. Setters store the value first and then call
 * Apply(), which does nothing while unregistered. Body() looks the Bullet body up afresh on each
 * call and gives null without registration or a world; velocity and pose reads then fall back to
 * the held fields or the transform, while forces and sleep requests are dropped. OnEnable
 * registers the component, and OnDisable or the destructor takes it out.
 */
#include "engine/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

BR_REGISTER_COMPONENT(Rigidbody);

namespace {

// Zeroes the components along frozen world axes: with c = 116, whose only position bit is 4, (3,
// 5, 2) becomes (3, 0, 2).
Vector3 MaskLinear(Vector3 v, int c) {
  if (c & RigidbodyConstraints::FreezePositionX) v.x = 0;
  if (c & RigidbodyConstraints::FreezePositionY) v.y = 0;
  if (c & RigidbodyConstraints::FreezePositionZ) v.z = 0;
  return v;
}

Vector3 MaskAngular(Vector3 w, int c) {
  if (c & RigidbodyConstraints::FreezeRotationX) w.x = 0;
  if (c & RigidbodyConstraints::FreezeRotationY) w.y = 0;
  if (c & RigidbodyConstraints::FreezeRotationZ) w.z = 0;
  return w;
}

}  // namespace

// Uses TryGet because the world may already be gone when the component dies.
Rigidbody::~Rigidbody() {
  if (registered_)
    if (PhysicsWorld* w = Runtime::TryGet<PhysicsWorld>()) w->Unregister(*this);
}

btRigidBody* Rigidbody::Body() const {
  if (!registered_) return nullptr;
  PhysicsWorld* w = Runtime::TryGet<PhysicsWorld>();
  return w ? w->BulletBody(*this) : nullptr;
}

void Rigidbody::Apply() {
  if (!registered_) return;
  if (PhysicsWorld* w = Runtime::TryGet<PhysicsWorld>()) w->ApplySettings(*this);
}

void Rigidbody::set_mass(float mass) {
  mass_ = mass;
  Apply();
}

void Rigidbody::set_drag(float drag) {
  drag_ = drag;
  Apply();
}

void Rigidbody::set_angularDrag(float drag) {
  angularDrag_ = drag;
  Apply();
}

void Rigidbody::set_useGravity(bool use) {
  useGravity_ = use;
  Apply();
}

void Rigidbody::set_isKinematic(bool kinematic) {
  isKinematic_ = kinematic;
  Apply();
}

void Rigidbody::set_constraints(int bits) {
  // Bits outside FreezeAll are dropped, so 127 is stored as 126. The held velocities are masked
  // too, so they carry no motion along a newly frozen axis.
  constraints_ = bits & RigidbodyConstraints::FreezeAll;
  velocity_ = MaskLinear(velocity_, constraints_);
  angularVelocity_ = MaskAngular(angularVelocity_, constraints_);
  Apply();
}

Vector3 Rigidbody::velocity() const {
  if (btRigidBody* b = Body()) return FromBt(b->getLinearVelocity());
  return velocity_;
}

void Rigidbody::set_velocity(Vector3 v) {
  // Stored before the early return, so a value set without a body, or on a kinematic one, is still
  // held.
  velocity_ = MaskLinear(v, constraints_);
  btRigidBody* b = Body();
  if (!b || isKinematic_) return;
  b->setLinearVelocity(ToBt(velocity_));
  // A zero velocity does not wake a sleeping body.
  if (velocity_.sqrMagnitude() > 0) b->activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = Body()) return FromBt(b->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::set_angularVelocity(Vector3 w) {
  angularVelocity_ = MaskAngular(w, constraints_);
  btRigidBody* b = Body();
  if (!b || isKinematic_) return;
  b->setAngularVelocity(ToBt(angularVelocity_));
  if (angularVelocity_.sqrMagnitude() > 0) b->activate(true);
}

Vector3 Rigidbody::position() const {
  if (btRigidBody* b = Body()) return FromBt(b->getWorldTransform().getOrigin());
  return transform().position();
}

Quaternion Rigidbody::rotation() const {
  if (btRigidBody* b = Body()) return FromBt(b->getWorldTransform().getRotation());
  return transform().rotation();
}

void Rigidbody::MovePosition(Vector3 position) {
  PhysicsWorld* w = registered_ ? Runtime::TryGet<PhysicsWorld>() : nullptr;
  if (w)
    w->MoveBody(*this, position);
  else
    transform().set_position(position);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  btRigidBody* b = Body();
  if (!b || isKinematic_) return;
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides force by mass, so multiplying first cancels it: at mass 2, a request of 3
      // applies 6 and accelerates by 3.
      b->applyCentralForce(ToBt(force * mass_));
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      // Masked here because setLinearVelocity, unlike Bullet's force and impulse calls, ignores
      // the body's linear factor.
      b->setLinearVelocity(b->getLinearVelocity() + ToBt(MaskLinear(force, constraints_)));
      break;
  }
  b->activate(true);
}

void Rigidbody::WakeUp() {
  if (btRigidBody* b = Body()) b->activate(true);
}

void Rigidbody::Sleep() {
  btRigidBody* b = Body();
  if (!b || isKinematic_) return;
  // Cleared first so that the body does not resume its old motion when woken.
  b->setLinearVelocity(btVector3(0, 0, 0));
  b->setAngularVelocity(btVector3(0, 0, 0));
  b->setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
  btRigidBody* b = Body();
  return b && !isKinematic_ && !b->isActive();
}

void Rigidbody::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("mass", mass_);
  v("drag", drag_);
  v("angularDrag", angularDrag_);
  v("useGravity", useGravity_);
  v("isKinematic", isKinematic_);
  v("constraints", constraints_);
  // Reading fills the fields directly, bypassing set_constraints, so the stray bits are removed
  // here.
  if (v.reading()) constraints_ &= RigidbodyConstraints::FreezeAll;
}

void Rigidbody::OnEnable() { Runtime::Get<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
  if (PhysicsWorld* w = Runtime::TryGet<PhysicsWorld>()) w->Unregister(*this);
}

}  // namespace engine
