#include "engine/physics/PointerEvents.h"

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ComponentMessages.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace engine {

void PointerEvents::PreUpdate() {
  if (Input::GetMouseButtonUp(0)) {
    GameObject* go = pressed_.get();
    pressed_.reset();
    if (go && go->activeInHierarchy() && !go->IsDestroyPending())
      DeliverMessage(MessageRecipients(*go), [](Component& c) { c.OnMouseUp(); });
  }
  if (Input::GetMouseButtonDown(0)) {
    pressed_.reset();
    // A press that begins on a widget belongs to the widget, not to the scene behind it.
    if (auto* input = Runtime::TryGet<InputSystem>(); input && input->IsOverOverlay(Input::mousePosition(), -1)) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    Ray ray = camera->ScreenPointToRay(Input::mousePosition());
    RaycastHit hit;
    // The camera sees only its culling mask; presses land only on what it sees.
    if (!Runtime::Get<PhysicsWorld>().Raycast(ray, camera->farClipPlane, layerMask & camera->cullingMask, hitTriggers,
                                              hit))
      return;
    GameObject& go = hit.collider->gameObject();
    pressed_ = Ref<GameObject>(go);
    DeliverMessage(MessageRecipients(go), [](Component& c) { c.OnMouseDown(); });
  }
}

}  // namespace engine
