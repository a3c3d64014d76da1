// Tov::TransformHelper: scene-hierarchy walks (find, path, destroy children, layers) and placement
// helpers (world to UI points, angles, objects around a node).
#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace Tov {

class TransformHelper {
 public:
  // `tf` itself or the first match of a depth-first search of its children in order; nullptr if none.
  static engine::Transform* FindChildWithName(engine::Transform* tf, std::string_view name);
  // "Root/Child/tf"; "" for nullptr.
  static std::string GetPath(const engine::Transform* tf);
  // The outermost ancestor of `tf` (the root of its hierarchy); nullptr for a root node or nullptr.
  static engine::Transform* GetFirstParent(engine::Transform* tf);
  // Destroys each child's object, last child first, at the end of the frame / at once.
  static void DestroyChildren(engine::Transform* tf);
  static void DestroyChildrenImmediate(engine::Transform* tf);
  // `tr` and all its descendants to `layer` (recursively / with an explicit stack: same result).
  static void SetLayer(engine::Transform* tr, int layer);
  static void MoveToLayer(engine::Transform* tf, int layer);
  // Walking up from `tf`: the camera of the first canvas that has one. The engine's canvases draw
  // over the screen and carry no camera reference; a canvas has a camera when its object has one.
  static engine::Camera* FindUICamera(engine::Transform* tf);
  // `worldPos` as seen by `worldCam`, shifted on the screen by `screenOffset`, back into the world
  // of `uiCam` at depth 0; zero when a camera is missing.
  static engine::Vector3 WorldToUIPoint(const engine::Camera* worldCam, const engine::Camera* uiCam,
                                        engine::Vector3 worldPos, engine::Vector2 screenOffset);
  // Degrees from `from` to `to`, negative for an anticlockwise turn; 0 for (near) zero vectors.
  static float VectorAngle(engine::Vector2 from, engine::Vector2 to);
  // Where the ray from the origin through `pos` meets the plane z = destZ.
  static engine::Vector3 GetCastPosition(engine::Vector3 pos, float destZ);
  // Nodes of the colliders within `distance` of `tf` whose tag is among `targetTags` and that lie
  // less than angle/2 degrees off `tf`'s forward direction; once per matching tag.
  static std::vector<engine::Transform*> CalculateAroundObject(engine::Transform* tf, float distance, float angle,
                                                               std::span<const std::string> targetTags);
  // The nearest target (the first of equals); nullptr for none.
  static engine::Transform* GetMinDistance(const engine::Transform* tf, std::span<engine::Transform* const> targets);
};

}  // namespace Tov
