// Tov::PhysicsHelper: the mass of a whole object tree.
#pragma once

namespace engine {
class GameObject;
}

namespace Tov {

class PhysicsHelper {
 public:
  // Sum of the masses of the rigid bodies on `go` and its descendants that are active; 0 for nullptr.
  static float GetTotalMass(const engine::GameObject* go);
};

}  // namespace Tov
