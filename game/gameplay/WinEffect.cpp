/*
 * Places a copy of the effect prefab near its object when the level is won.
 */
#include "game/gameplay/WinEffect.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/scene/Instantiate.h"

BR_REGISTER_COMPONENT(WinEffect);

void WinEffect::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("effect", effect);
  v("offset", offset);
}

bool WinEffect::OnGameWin(IEvent&) {
  // The offset is added as it stands; the object's rotation does not turn it.
  if (!effect.empty()) engine::Instantiate(effect, transform().position() + offset, engine::Quaternion::identity());
  return true;
}
