/*
 * Moves the loading screen through its states, at most one step per Update, and passes progress to
 * an optional bar. StartIn and StartOut begin a transition from outside; whoever did so polls the
 * state field to learn when it has ended.
 */
#include "game/level/ChangeSceneLoading.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"  // Ref fields
#include "engine/core/Time.h"

BR_REGISTER_COMPONENT(ChangeSceneLoading);

std::span<const char* const> EnumNames(ChangeSceneLoading::ELoadingSceneState) {
  // Position is the enumerator's value, so a new state goes in at the same place in both lists.
  static const char* const names[] = {"None", "StartIn", "In", "InFinish", "Stay", "StartOut", "Outing", "OutFinish"};
  return names;
}

void ChangeSceneLoading::SetSliderValue(float v) {
  if (engine::Slider* slider = m_loadSlider.get()) slider->set_value(v);
}

void ChangeSceneLoading::Awake() { SetSliderValue(0); }

void ChangeSceneLoading::Update() {
  switch (m_loadingSceneState) {
    case ELoadingSceneState::StartIn:
      m_loadingSceneState = ELoadingSceneState::InFinish;
      break;
    case ELoadingSceneState::InFinish:
      m_loadingSceneState = ELoadingSceneState::Stay;
      break;
    case ELoadingSceneState::StartOut: {
      engine::Slider* slider = m_loadSlider.get();
      const bool full = !slider || slider->value() >= 1;
      // With 5 here and a bar full at second 3, StartOut holds until second 5.
      if (full && engine::Time::realtimeSinceStartup() >= m_showUntilSinceStartup)
        m_loadingSceneState = ELoadingSceneState::OutFinish;
      break;
    }
    default:
      break;
  }
}

void ChangeSceneLoading::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("m_loadSlider", m_loadSlider);
  v("m_loadingSceneState", m_loadingSceneState);
  v("m_showUntilSinceStartup", m_showUntilSinceStartup);
}
