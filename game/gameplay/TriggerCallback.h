// TriggerCallback: forwards the trigger contacts of its object to three lists of callbacks, each
// given the other collider: OnEnter when a collider starts to touch the volume, OnStay on every
// physics step while it does, OnExit when it leaves. Callbacks run in the order they were added.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Collider;
}

class TriggerCallback : public engine::Component {
 public:
  using Callback = std::function<void(engine::Collider&)>;

  std::vector<Callback> OnEnter;
  std::vector<Callback> OnStay;
  std::vector<Callback> OnExit;

  void OnTriggerEnter(engine::Collider& other) override { Invoke(OnEnter, other); }
  void OnTriggerStay(engine::Collider& other) override { Invoke(OnStay, other); }
  void OnTriggerExit(engine::Collider& other) override { Invoke(OnExit, other); }

 private:
  static void Invoke(const std::vector<Callback>& callbacks, engine::Collider& other);
};
