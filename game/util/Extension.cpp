/*
 * Helpers over scene nodes and screen coordinates. FindChild recurses through the hierarchy, and
 * World2UIRect projects through the camera, then leaves the scaling to Screen2UIRect.
 */
#include "game/util/Extension.h"

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

void Extension::SetActive(engine::Component* component, bool active) {
  if (!component) return;
  engine::GameObject& go = component->gameObject();
  if (go.activeSelf() != active) go.SetActive(active);
}

engine::Transform* Extension::FindChild(const engine::Component* component, const std::string& childName) {
  if (!component) return nullptr;
  engine::Transform& node = component->transform();
  if (node.gameObject().name() == childName) return &node;
  const int count = node.childCount();
  // A direct child wins over any deeper match.
  for (int i = 0; i < count; ++i) {
    engine::Transform& child = node.GetChild(i);
    if (child.gameObject().name() == childName) return &child;
  }
  // Reached only when no direct child matched; the whole subtree of one child is searched before
  // the next child's.
  for (int i = 0; i < count; ++i)
    if (engine::Transform* found = FindChild(&node.GetChild(i), childName)) return found;
  return nullptr;
}

engine::Transform& Extension::GetFirstParent(engine::Transform& transform) { return transform.root(); }

engine::Vector2 Extension::World2UIRect(const engine::Camera& camera, engine::Vector3 worldPos,
                                        const engine::RectTransform& rootRect) {
  // Only x and y are passed on; the depth in z plays no part in the offset.
  engine::Vector3 screen = camera.WorldToScreenPoint(worldPos);
  return Screen2UIRect(engine::Vector2(screen.x, screen.y), rootRect);
}

engine::Vector2 Extension::Screen2UIRect(engine::Vector2 screenPos, const engine::RectTransform& rootRect) {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  const engine::Rect r = rootRect.rect();
  // With a 1080 pixel wide screen and a rect 720 wide, x = 1080 gives (1080 - 540) / 1080 * 720 =
  // 360, half the rect's width.
  return {(screenPos.x - w / 2) / w * r.width, (screenPos.y - h / 2) / h * r.height};
}
