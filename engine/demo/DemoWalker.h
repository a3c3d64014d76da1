// DemoWalker: the engine demo's agents walk to a target object, every frame anew.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class DemoWalker final : public Component {
 public:
  Ref<Transform> target;
  void Describe(FieldVisitor& v) override;
  void Update() override;
};

}  // namespace engine
