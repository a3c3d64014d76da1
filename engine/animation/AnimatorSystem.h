// Steps every enabled Animator once per frame, in the Update phase (after the components' Update,
// so that parameters set this frame count), and keeps the controllers loaded from
// assets/animation/ so that many characters share one. A system of the runtime (see AddEngineSystems).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Ref.h"
#include "engine/core/System.h"

namespace engine {

class Animator;

class AnimatorSystem final : public System {
 public:
  // assets/animation/<name>.yaml, loaded once; null (and one logged error per name) when the name is
  // not a plain name or the file is refused.
  std::shared_ptr<const AnimatorController> Controller(const std::string& name);

  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Update() override;

 private:
  struct Entry {
    Ref<Animator> animator;
    bool removed = false;  // taken out while the animators were being stepped; dropped after
  };
  std::vector<Entry> animators_;
  bool stepping_ = false;
  std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;  // null: refused
};

}  // namespace engine
