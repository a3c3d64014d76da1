// BlendListCamera: a shot that plays a list of child shots. When it becomes live it starts on the
// first entry; each entry is held for its hold time (counted from the moment the list moved to it,
// its blend included), then the list blends into the next entry over that entry's blend. The last
// entry stays, or with `loop` the list blends back to the first. The entries are children of this
// object, so that the brain leaves them to the list.
#pragma once
#include <vector>

#include "engine/core/GameObject.h"  // defines how Ref fields are described
#include "engine/core/Ref.h"
#include "engine/vcam/CameraBlend.h"
#include "engine/vcam/VirtualCamera.h"
#include "engine/vcam/VirtualCameraBase.h"

namespace engine {

class BlendListCamera final : public VirtualCameraBase {
 public:
  struct Instruction {
    Ref<VirtualCamera> camera;
    float hold = 2.0f;                                            // seconds on this entry
    CameraBlendDefinition blend{CameraBlendStyle::EaseInOut, 1};  // into this entry (unused for the first)
    void Describe(FieldVisitor& v) {
      v("camera", camera);
      v("hold", hold);
      v("blend", blend);
    }
  };

  const char* TypeName() const override { return "BlendListCamera"; }
  std::vector<Instruction> instructions;
  bool loop = false;

  CameraState State() const override;
  void OnBecameLive() override;
  void UpdateShot(float deltaTime) override;

  int currentInstruction() const { return current_; }
  VirtualCamera* LiveChild() const;
  bool IsBlending() const;

  void Describe(FieldVisitor& v) override;

 private:
  CameraState StateAt(double time) const;
  CameraState EntryState(int index) const;

  double elapsed_ = 0;    // since the list became live
  double enteredAt_ = 0;  // when the current entry began
  int current_ = 0;
  bool blending_ = false;  // the current entry is being blended into from `from_`
  CameraState from_;
};

}  // namespace engine
