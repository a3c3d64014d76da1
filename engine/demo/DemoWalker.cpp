/*
 * Each Update passes the target's current position to the agent on the same object; with no agent
 * or no target the frame does nothing.
 */
#include "engine/demo/DemoWalker.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"

namespace engine {

BR_REGISTER_COMPONENT(DemoWalker);

void DemoWalker::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("target", target);
}

void DemoWalker::Update() {
  auto* agent = gameObject().GetComponent<NavMeshAgent>();
  if (agent && target) agent->SetDestination(target->position());
}

}  // namespace engine
