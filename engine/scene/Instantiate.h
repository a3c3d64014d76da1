// Instantiate: clones an object (with its subtree) or makes one from a prefab file. References
// inside the cloned subtree point at the clone's own objects; references outside stay as they were.
// The clone wakes (Awake/OnEnable) only once it is complete and in place.
#pragma once
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Transform;

GameObject& Instantiate(GameObject& original, Transform* parent = nullptr);
GameObject& Instantiate(GameObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
// nullptr (and one error line) when the prefab is missing or broken.
GameObject* Instantiate(const PrefabRef& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const PrefabRef& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

template <class T>
T& Instantiate(T& originalComponent, Transform* parent = nullptr) {
  GameObject& clone = Instantiate(originalComponent.gameObject(), parent);
  return *clone.GetComponent<T>();
}

}  // namespace engine
