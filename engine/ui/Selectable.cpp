/*
 * Follows one pointer's press on a widget and picks the tint for its graphic. The pointer events
 * record who pressed and whether that pointer is still over the widget. CurrentTint chooses the
 * colour, with the disabled one taking precedence over pressed.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRaycast.h"

namespace engine {

void ColorBlock::Describe(FieldVisitor& v) {
  v("normalColor", normalColor);
  v("pressedColor", pressedColor);
  v("disabledColor", disabledColor);
  v("colorMultiplier", colorMultiplier);
}

void Selectable::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("interactable", interactable);
  v("targetGraphic", targetGraphic);
  v("colors", colors);
}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // Disabled groups do not count. A group that ignores its parents ends the climb only after the
  // other groups on its object are checked.
  for (const GameObject* g = &gameObject(); g; g = g->parent()) {
    bool stop = false;
    for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
      if (!group->enabled()) continue;
      if (!group->interactable) return false;
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return true;
}

Graphic* Selectable::tintedGraphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject().GetComponent<Graphic>();
}

Color Selectable::CurrentTint() const {
  Color c = !IsInteractable() ? colors.disabledColor : (isPressed() ? colors.pressedColor : colors.normalColor);
  float m = colors.colorMultiplier;
  // The multiplier scales alpha too, so 0.5 also halves the opacity.
  return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::CollectTints(std::vector<std::pair<Graphic*, Color>>& out) const {
  if (Graphic* g = tintedGraphic()) out.emplace_back(g, CurrentTint());
}

// The hit may be a child without its own handler, so the handler is compared, not the object.
bool Selectable::HitIsMine(const PointerEventData& e) const { return e.hit && UiRaycast::HandlerFor(*e.hit) == this; }

void Selectable::OnPointerDown(const PointerEventData& e) {
  if (!IsInteractable()) return;
  pressedBy_ = e.pointerId;
  pointerInside_ = true;
}

void Selectable::OnDrag(const PointerEventData& e) {
  // Other pointers are ignored; dragging back over the widget sets the flag again.
  if (pressedBy_ == e.pointerId) pointerInside_ = HitIsMine(e);
}

void Selectable::OnPointerUp(const PointerEventData& e) {
  if (pressedBy_ == e.pointerId) {
    pressedBy_ = kNone;
    pointerInside_ = false;
  }
}

// Forgets a press in progress, so a later drag or release of that pointer changes nothing.
void Selectable::OnDisable() {
  pressedBy_ = kNone;
  pointerInside_ = false;
}

}  // namespace engine
