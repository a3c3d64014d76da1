/*
 * Adds up rigid body masses over an object tree; the false argument keeps bodies on inactive
 * objects out.
 */
#include "game/util/PhysicsHelper.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace Tov {

float PhysicsHelper::GetTotalMass(const engine::GameObject* go) {
  if (!go) return 0.0f;
  float total = 0.0f;
  for (const engine::Rigidbody* body : go->GetComponentsInChildren<engine::Rigidbody>(false)) total += body->mass();
  return total;
}

}  // namespace Tov
