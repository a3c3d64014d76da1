// Extension: small helpers on components: switch an object on or off only when its own flag
// differs, find a child by name anywhere below a node (and a component on it), reach the root
// above a node, and turn world or screen points into offsets within a UI rectangle that spans the
// screen.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace engine {
class Camera;
class RectTransform;
}  // namespace engine

class Extension {
 public:
  Extension() = delete;

  // Sets the object's own active flag when it differs from `active`; an absent component is ignored.
  static void SetActive(engine::Component* component, bool active);

  // The component's node if its object is named `childName`; else its direct child of that name;
  // else the first match below each child in turn (depth first). nullptr when nothing matches.
  static engine::Transform* FindChild(const engine::Component* component, const std::string& childName);

  // The T on the node FindChild finds; nullptr without such a node or component.
  template <class T>
  static T* FindComponent(const engine::Component* component, const std::string& componentName) {
    engine::Transform* node = FindChild(component, componentName);
    return node ? node->gameObject().GetComponent<T>() : nullptr;
  }

  // The root of the hierarchy above `transform`.
  static engine::Transform& GetFirstParent(engine::Transform& transform);

  // `worldPos` seen through `camera`, as Screen2UIRect gives it.
  static engine::Vector2 World2UIRect(const engine::Camera& camera, engine::Vector3 worldPos,
                                      const engine::RectTransform& rootRect);
  // A screen point (pixels, origin bottom-left) as an offset from the centre of `rootRect`, which
  // spans the screen: the screen's centre is (0, 0), its top-right corner half the rect's size.
  static engine::Vector2 Screen2UIRect(engine::Vector2 screenPos, const engine::RectTransform& rootRect);
};
