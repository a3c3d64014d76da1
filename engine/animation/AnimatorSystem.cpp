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
  auto present = [&](const Entry& e) { return !e.removed && e.animator == ref; };
  if (std::find_if(animators_.begin(), animators_.end(), present) == animators_.end()) animators_.push_back({ref});
}

void AnimatorSystem::Remove(Animator& animator) {
  auto matches = [&](const Entry& e) { return e.animator.get() == &animator; };
  if (!stepping_) {
    std::erase_if(animators_, matches);
    return;
  }
  // Stepping goes on by index over the animators there were when it began, so the entry stays
  // in place until then.
  for (Entry& e : animators_)
    if (matches(e)) e.removed = true;
}

void AnimatorSystem::Update() {
  const float dt = Time::deltaTime();
  // Whatever an animator's step runs (a clip, a log hook) may enable or disable another animator:
  // those added meanwhile wait for the next frame and those taken out are still visited in their
  // place (and skipped if disabled), as a copy of the list taken now would have them, without
  // copying it every frame.
  struct Stepping {
    AnimatorSystem& system;
    explicit Stepping(AnimatorSystem& s) : system(s) { system.stepping_ = true; }
    ~Stepping() {
      system.stepping_ = false;
      std::erase_if(system.animators_, [](const Entry& e) { return e.removed || !e.animator; });
    }
  } stepping(*this);
  const size_t count = animators_.size();
  for (size_t i = 0; i < count; ++i)
    if (Animator* a = animators_[i].animator.get(); a && a->isActiveAndEnabled() && !a->IsDestroyPending())
      a->Evaluate(dt);
}

}  // namespace engine
