// CanvasGroup: fades and locks a whole panel. Its alpha multiplies into every graphic below it;
// interactable false makes every selectable below ignore presses; blocksRaycasts false lets presses
// fall through its graphics. Nested groups combine unless a group ignores its parents.
#pragma once
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  const char* TypeName() const override { return "CanvasGroup"; }
  void Describe(FieldVisitor& v) override;
};

}  // namespace engine
