/*
 * Plays a list of child shots on its own clock. OnBecameLive rewinds the clock, UpdateShot
 * advances it and moves current_ when a hold runs out, and State mixes the stored from_ with the
 * current entry. The caller has to run UpdateShot once per frame for the list to move on.
 */
#include "engine/vcam/BlendListCamera.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine {

BR_REGISTER_COMPONENT(BlendListCamera);

void BlendListCamera::Describe(FieldVisitor& v) {
  VirtualCameraBase::Describe(v);
  v("instructions", instructions);
  v("loop", loop);
}

void BlendListCamera::OnBecameLive() {
  elapsed_ = enteredAt_ = 0;
  current_ = 0;
  blending_ = false;
}

CameraState BlendListCamera::EntryState(int index) const {
  if (index >= 0 && index < static_cast<int>(instructions.size()))
    if (VirtualCamera* c = instructions[static_cast<size_t>(index)].camera.get()) return c->State();
  // A missing entry looks through the list's own object rather than jumping somewhere arbitrary.
  return {transform().position(), transform().rotation(), {}};
}

VirtualCamera* BlendListCamera::LiveChild() const {
  if (current_ < 0 || current_ >= static_cast<int>(instructions.size())) return nullptr;
  return instructions[static_cast<size_t>(current_)].camera.get();
}

bool BlendListCamera::IsBlending() const {
  if (!blending_) return false;
  // blending_ stays set after the blend has run out, so the time has to be compared as well.
  return elapsed_ - enteredAt_ < instructions[static_cast<size_t>(current_)].blend.time;
}

CameraState BlendListCamera::StateAt(double time) const {
  CameraState target = EntryState(current_);
  if (!blending_ || instructions.empty()) return target;
  const CameraBlendDefinition& blend = instructions[static_cast<size_t>(current_)].blend;
  // The weight is clamped to 1, so a finished blend simply yields the target.
  return CameraState::Lerp(from_, target, blend.Weight(static_cast<float>(time - enteredAt_)));
}

CameraState BlendListCamera::State() const { return StateAt(elapsed_); }

void BlendListCamera::UpdateShot(float deltaTime) {
  elapsed_ += deltaTime;
  const int n = static_cast<int>(instructions.size());
  if (n == 0) return;
  // Several entries may pass in one long frame; each switch starts from where the list was then.
  for (int guard = 0; guard < 2 * n + 2; ++guard) {
    bool last = current_ == n - 1;
    if (last && !loop) break;
    double hold = instructions[static_cast<size_t>(current_)].hold;
    // A single looping entry without a hold would keep switching to itself.
    if (hold <= 0 && loop && n == 1) break;
    double switchAt = enteredAt_ + (hold > 0 ? hold : 0);
    if (elapsed_ + 1e-5 < switchAt) break;  // float frame steps must not cost a frame
    // Must come before current_ and enteredAt_ change, since StateAt reads both. Using switchAt
    // keeps the timing exact: with a hold of 2 and elapsed_ at 2.3, the next entry starts at 2 and
    // is already 0.3 seconds into its blend.
    CameraState from = StateAt(switchAt);
    current_ = last ? 0 : current_ + 1;
    enteredAt_ = switchAt;
    from_ = from;
    blending_ = !instructions[static_cast<size_t>(current_)].blend.isCut();
  }
}

}  // namespace engine
