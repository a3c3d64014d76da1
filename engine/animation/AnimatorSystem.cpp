#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {

std::shared_ptr<const AnimatorController> AnimatorSystem::Controller(const std::string& name) {
  if (auto it = controllers_.find(name); it != controllers_.end()) return it->second;
  std::shared_ptr<const AnimatorController> c;
  if (!AnimatorController::IsPlainName(name)) {
    Debug::LogError("Animation controller name '" + name + "' is not a plain name (letters, digits, _ and -)");
  } else {
    std::string error;
    c = AnimatorController::LoadFile(CurrentAssetsDir() + "/animation/" + name + ".yaml", &error);
    if (!c) Debug::LogError("Animation controller refused: " + error);
  }
  controllers_[name] = c;
  return c;
}

void AnimatorSystem::Add(Animator& animator) {
  Ref<Animator> ref(animator);
  if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end()) animators_.push_back(ref);
}

void AnimatorSystem::Remove(Animator& animator) {
  std::erase_if(animators_, [&](const Ref<Animator>& r) { return r.get() == &animator; });
}

void AnimatorSystem::Update() {
  const float dt = Time::deltaTime();
  // Copies: an animator's clip may enable or disable another animator.
  auto animators = animators_;
  for (auto& ref : animators)
    if (Animator* a = ref.get(); a && a->isActiveAndEnabled() && !a->IsDestroyPending()) a->Evaluate(dt);
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

}  // namespace engine
