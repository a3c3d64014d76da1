// MathFunction on scene objects: the helper nodes, alignment and the pointer distances.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "game/util/MathFunction.h"

using engine::Quaternion;
using engine::Vector3;

// Cheap to call again: it returns at once while both nodes live. If either is gone, a new pair is
// made, so the two references always belong together.
void MathFunction::Init() {
  if (tempChild.alive() && tempParent.alive()) return;
  engine::GameObject& child = engine::GameObject::Create("Math3d_TempChild");
  engine::GameObject& parent = engine::GameObject::Create("Math3d_TempParent");
  child.transform().SetParent(&parent.transform(), false);
  // Kept across level loads; the engine has no hidden objects, and scenes are never saved at run time.
  engine::Runtime::Current().DontDestroyOnLoad(parent);
  tempChild = engine::Ref<engine::Transform>(child.transform());
  tempParent = engine::Ref<engine::Transform>(parent.transform());
}

// The inverse of custom turns customForward onto the z axis, and target then turns the z axis onto
// alignWithVector. The custom vectors are therefore in the object's own space. With the z and y
// axes as custom vectors, custom is the identity and this is a plain LookRotation. The position is
// left alone.
void MathFunction::LookRotationExtended(engine::GameObject& gameObjectInOut, Vector3 alignWithVector,
                                        Vector3 alignWithNormal, Vector3 customForward, Vector3 customUp) {
  const Quaternion target = Quaternion::LookRotation(alignWithVector, alignWithNormal);
  const Quaternion custom = Quaternion::LookRotation(customForward, customUp);
  gameObjectInOut.transform().set_rotation(target * Quaternion::Inverse(custom));
}

// Lets the two helper nodes do the work: the child is placed in the start pose under the parent,
// then carried along as the parent moves. If the parent goes from (0,0,0) to (5,0,0) without
// turning, a child that started at (1,0,0) ends at (6,0,0). The nodes are shared by all calls, so
// each call sets every pose and scale anew and relies on nothing from the last one.
void MathFunction::TransformWithParent(Quaternion& childRotation, Vector3& childPosition, Quaternion parentRotation,
                                       Vector3 parentPosition, Quaternion startParentRotation,
                                       Vector3 startParentPosition, Quaternion startChildRotation,
                                       Vector3 startChildPosition) {
  Init();
  engine::Transform& parent = *tempParent;
  engine::Transform& child = *tempChild;
  // The parent's start pose must be set before the child's, because the child's world pose is kept
  // relative to the parent it has at that moment.
  parent.set_rotation(startParentRotation);
  parent.set_position(startParentPosition);
  parent.set_localScale(Vector3::one());
  child.set_rotation(startChildRotation);
  child.set_position(startChildPosition);
  child.set_localScale(Vector3::one());
  // Moving only the parent now keeps the child's local pose, so its world pose read below is the
  // answer.
  parent.set_rotation(parentRotation);
  parent.set_position(parentPosition);
  childRotation = child.rotation();
  childPosition = child.position();
}

void MathFunction::PreciseAlign(engine::GameObject& gameObjectInOut, Vector3 alignWithVector, Vector3 alignWithNormal,
                                Vector3 alignWithPosition, Vector3 triangleForward, Vector3 triangleNormal,
                                Vector3 trianglePosition) {
  // Rotation has to come first: it changes where trianglePosition, a point in the object's own
  // space, lies in the world, and the shift below is measured from there.
  LookRotationExtended(gameObjectInOut, alignWithVector, alignWithNormal, triangleForward, triangleNormal);
  engine::Transform& tf = gameObjectInOut.transform();
  tf.Translate(alignWithPosition - tf.TransformPoint(trianglePosition), true);
}

void MathFunction::VectorsToTransform(engine::GameObject& gameObjectInOut, Vector3 positionVector,
                                      Vector3 directionVector, Vector3 normalVector) {
  gameObjectInOut.transform().SetPositionAndRotation(positionVector,
                                                     Quaternion::LookRotation(directionVector, normalVector));
}

float MathFunction::MouseDistanceToLine(Vector3 linePoint1, Vector3 linePoint2) {
  const engine::Camera* camera = engine::Camera::main();
  // Infinity makes any test for a cursor near enough fail when there is no camera.
  if (!camera) return engine::Mathf::Infinity;
  const Vector3 mouse = engine::Input::mousePosition();
  Vector3 projected =
      ProjectPointOnLineSegment(camera->WorldToScreenPoint(linePoint1), camera->WorldToScreenPoint(linePoint2), mouse);
  // The z of a screen point is depth, not pixels, and would otherwise add to the distance.
  projected.z = 0.0f;
  return (projected - mouse).magnitude();
}

// Negative while the cursor is inside the circle. The radius is in pixels: with the centre at
// (100,100), the cursor at (103,104) and radius 10, the result is 5 - 10 = -5.
float MathFunction::MouseDistanceToCircle(Vector3 point, float radius) {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return engine::Mathf::Infinity;
  Vector3 screen = camera->WorldToScreenPoint(point);
  screen.z = 0.0f;
  return (screen - engine::Input::mousePosition()).magnitude() - radius;
}
