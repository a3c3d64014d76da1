#include "game/ui/UIDebugLayer.h"

#include "engine/core/ComponentRegistry.h"

BR_REGISTER_COMPONENT(UIDebugLayer);

#ifndef BR_DEVELOPMENT

bool UIDebugLayer::Available() { return false; }
void UIDebugLayer::Awake() {}

#else

#include "engine/scene/Instantiate.h"

bool UIDebugLayer::Available() { return true; }

void UIDebugLayer::Awake() {
  // A broken layout logs one line naming its file, line and field and leaves the place empty; the
  // game goes on without its debug layer.
  engine::Instantiate(engine::PrefabRef{kPrefab}, &transform());
}

#endif
