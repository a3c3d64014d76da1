/*
 * Walks and edits node trees, and works out placements between cameras, the screen and nodes. The
 * tree functions go down through the child list or up through the parents, and act on the live
 * nodes without keeping any state between calls. Functions that take a node or camera accept null
 * and answer with null, an empty or zero value, or no action. Returned pointers refer to nodes of
 * the scene, and the caller does not own them.
 */
#include "game/util/TransformHelper.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"

namespace Tov {

engine::Transform* TransformHelper::FindChildWithName(engine::Transform* tf, std::string_view name) {
  if (!tf) return nullptr;
  if (tf->gameObject().name() == name) return tf;
  // A match deep below the first child wins over a direct second child, because each branch is
  // searched to its end first.
  for (int i = 0; i < tf->childCount(); ++i)
    if (engine::Transform* found = FindChildWithName(&tf->GetChild(i), name)) return found;
  return nullptr;
}

std::string TransformHelper::GetPath(const engine::Transform* tf) {
  if (!tf) return "";
  std::string path = tf->gameObject().name();
  for (const engine::Transform* p = tf->parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
  return path;
}

engine::Transform* TransformHelper::GetFirstParent(engine::Transform* tf) {
  // A root would otherwise return itself, so null tells the caller that there is nothing above.
  if (!tf || !tf->parent()) return nullptr;
  return &tf->root();
}

void TransformHelper::DestroyChildren(engine::Transform* tf) {
  if (!tf) return;
  for (int i = tf->childCount() - 1; i >= 0; --i) engine::Object::Destroy(&tf->GetChild(i).gameObject());
}

void TransformHelper::DestroyChildrenImmediate(engine::Transform* tf) {
  if (!tf) return;
  // Backwards, because each child leaves the list at once: counting up, removing child 0 would
  // move child 1 into its place and the loop would skip it.
  for (int i = tf->childCount() - 1; i >= 0; --i) engine::Object::DestroyImmediate(&tf->GetChild(i).gameObject());
}

void TransformHelper::SetLayer(engine::Transform* tr, int layer) {
  if (!tr) return;
  tr->gameObject().set_layer(layer);
  for (int i = 0; i < tr->childCount(); ++i) SetLayer(&tr->GetChild(i), layer);
}

void TransformHelper::MoveToLayer(engine::Transform* tf, int layer) {
  if (!tf) return;
  std::vector<engine::Transform*> stack{tf};
  // Nodes come off the stack last child first, which does not matter as each gets the same layer.
  // Unlike SetLayer, a deep tree uses heap memory here and not the call stack.
  while (!stack.empty()) {
    engine::Transform* t = stack.back();
    stack.pop_back();
    t->gameObject().set_layer(layer);
    for (int i = 0; i < t->childCount(); ++i) stack.push_back(&t->GetChild(i));
  }
}

engine::Camera* TransformHelper::FindUICamera(engine::Transform* tf) {
  // A canvas without a camera on the same object does not end the walk; the search goes on above
  // it.
  for (engine::Transform* t = tf; t; t = t->parent())
    if (t->gameObject().GetComponent<engine::Canvas>())
      if (auto* camera = t->gameObject().GetComponent<engine::Camera>()) return camera;
  return nullptr;
}

engine::Vector3 TransformHelper::WorldToUIPoint(const engine::Camera* worldCam, const engine::Camera* uiCam,
                                                engine::Vector3 worldPos, engine::Vector2 screenOffset) {
  if (!worldCam || !uiCam) return engine::Vector3::zero();
  engine::Vector3 screen = worldCam->WorldToScreenPoint(worldPos);
  // The offset is added between the two conversions, so it is in screen pixels and not in world
  // units.
  screen.x += screenOffset.x;
  screen.y += screenOffset.y;
  screen.z = 0.0f;
  return uiCam->ScreenToWorldPoint(screen);
}

float TransformHelper::VectorAngle(engine::Vector2 from, engine::Vector2 to) {
  if (from.sqrMagnitude() < 1e-10f || to.sqrMagnitude() < 1e-10f) return 0.0f;
  const float lengths = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (lengths < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1 for parallel vectors, and acos would then return
  // NaN.
  const float angle =
      std::acos(engine::Mathf::Clamp(engine::Vector2::Dot(from, to) / lengths, -1.0f, 1.0f)) * 57.29578f;
  const float crossZ = from.x * to.y - from.y * to.x;
  // From (1,0) to (0,1) crossZ is 1, so the result is -90. Opposite vectors have crossZ 0 and give
  // +180.
  return crossZ > 0.0f ? -angle : angle;
}

engine::Vector3 TransformHelper::GetCastPosition(engine::Vector3 pos, float destZ) {
  // Scales pos by destZ / pos.z, so pos.z must not be zero: (2,4,2) with destZ 6 gives (6,12,6).
  return {pos.x * destZ / pos.z, pos.y * destZ / pos.z, destZ};
}

std::vector<engine::Transform*> TransformHelper::CalculateAroundObject(engine::Transform* tf, float distance,
                                                                       float angle,
                                                                       std::span<const std::string> targetTags) {
  std::vector<engine::Transform*> found;
  if (!tf) return found;
  const engine::Vector3 center = tf->position();
  for (engine::Collider* collider : engine::Physics::OverlapSphere(center, distance, engine::Physics::AllLayers)) {
    engine::Transform& node = collider->transform();
    const engine::Vector3 offset = node.position() - center;
    // A collider can reach into the sphere while its node's position lies outside, so the distance
    // is checked again. The angle is the full width of the cone: 90 accepts nodes less than 45
    // degrees to either side.
    if (offset.magnitude() > distance || engine::Vector3::Angle(tf->forward(), offset) >= angle / 2.0f) continue;
    for (const std::string& tag : targetTags)
      if (collider->gameObject().CompareTag(tag)) found.push_back(&node);
  }
  return found;
}

engine::Transform* TransformHelper::GetMinDistance(const engine::Transform* tf,
                                                   std::span<engine::Transform* const> targets) {
  if (!tf) return nullptr;
  engine::Transform* nearest = nullptr;
  float best = engine::Mathf::Infinity;
  for (engine::Transform* target : targets) {
    if (!target) continue;
    const float d = engine::Vector3::Distance(tf->position(), target->position());
    // The first target is taken whatever its distance, even an infinite one; the strict comparison
    // then keeps the earlier of two equals.
    if (!nearest || d < best) nearest = target, best = d;
  }
  return nearest;
}

}  // namespace Tov
