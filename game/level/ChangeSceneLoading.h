// ChangeSceneLoading: the loading screen of the loading scene. A small state machine for the
// screen's coming in and going out, and the progress bar that the scene change moves from 0 to 1.
// Coming in takes two frames (StartIn -> InFinish -> Stay); going out ends on the first frame at
// which the bar is full, or at once when the screen has no bar. In and Outing are never entered
// here: they are free for a screen that animates its coming in or going out. On launch going out
// also waits until the run has lasted m_showUntilSinceStartup seconds of real time (0: not at all),
// so that the screen can be read; later changes are long past it and are not held back.
#pragma once
#include <cstdint>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"

class ChangeSceneLoading : public engine::Component {
 public:
  enum class ELoadingSceneState : int32_t {
    None = 0,
    StartIn = 1,
    In = 2,
    InFinish = 3,
    Stay = 4,
    StartOut = 5,
    Outing = 6,
    OutFinish = 7,
  };

  engine::Ref<engine::Slider> m_loadSlider;
  ELoadingSceneState m_loadingSceneState = ELoadingSceneState::None;
  float m_showUntilSinceStartup = 0;

  void StartIn() { m_loadingSceneState = ELoadingSceneState::StartIn; }
  void StartOut() { m_loadingSceneState = ELoadingSceneState::StartOut; }
  // Moves the bar (its listeners hear the new value); nothing without a bar.
  void SetSliderValue(float v);

  // The bar starts empty whatever the scene file left in it.
  void Awake() override;
  void Update() override;
  void Describe(engine::FieldVisitor& v) override;
};

// Enumerator names in value order, for scene files and log lines.
std::span<const char* const> EnumNames(ChangeSceneLoading::ELoadingSceneState);
