/*
 * Finds widgets under a screen point by walking a freshly collected WidgetTree backwards, and
 * finds the component that takes a press by climbing from the hit object.
 */
#include "engine/ui/UiRaycast.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/WidgetTree.h"

namespace engine {

std::vector<GameObject*> UiRaycast::RaycastAll(Vector2 p) {
  std::vector<GameObject*> out;
  WidgetTree tree = WidgetTree::Collect();
  for (auto it = tree.graphics.rbegin(); it != tree.graphics.rend(); ++it) {
    if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
    if (!it->frame.ScreenRect().Contains(p)) continue;
    GameObject* go = &it->graphic->gameObject();
    // Graphics of one object are adjacent in the tree, so comparing with the last entry is enough
    // to list the object once.
    if (out.empty() || out.back() != go) out.push_back(go);
  }
  return out;
}

GameObject* UiRaycast::Raycast(Vector2 p) {
  WidgetTree tree = WidgetTree::Collect();
  for (auto it = tree.graphics.rbegin(); it != tree.graphics.rend(); ++it)
    if (it->graphic->raycastTarget && it->blocksRaycasts && it->frame.ScreenRect().Contains(p))
      return &it->graphic->gameObject();
  return nullptr;
}

Component* UiRaycast::HandlerFor(const GameObject& hit) {
  for (const GameObject* g = &hit; g; g = g->parent()) {
    for (auto& c : g->components())
      if (c->enabled() && !c->IsDestroyPending() && dynamic_cast<PointerHandler*>(c.get())) return c.get();
    // Tested after the components, so a handler on the root canvas object itself still counts; a
    // nested canvas does not stop the climb.
    if (Canvas* canvas = g->GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) break;
  }
  return nullptr;
}

}  // namespace engine
