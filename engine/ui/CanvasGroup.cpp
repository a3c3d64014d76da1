/*
 * Registers CanvasGroup and passes its settings to a FieldVisitor under fixed names, after those
 * of Component.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

BR_REGISTER_COMPONENT(CanvasGroup);

void CanvasGroup::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("alpha", alpha);
  v("interactable", interactable);
  v("blocksRaycasts", blocksRaycasts);
  v("ignoreParentGroups", ignoreParentGroups);
}

}  // namespace engine
