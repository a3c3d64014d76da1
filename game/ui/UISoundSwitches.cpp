/*
 * Links two toggles to the audio system in both directions. Start first copies the current music
 * and effects states into the toggles, then subscribes so that later flips reach the audio system.
 */
#include "game/ui/UISoundSwitches.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"  // FieldVisitor reads Ref<T> fields through it
#include "engine/core/Runtime.h"
#include "engine/ui/Toggle.h"

BR_REGISTER_COMPONENT(UISoundSwitches);

void UISoundSwitches::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("m_musicToggle", m_musicToggle);
  v("m_effectsToggle", m_effectsToggle);
}

void UISoundSwitches::Start() {
  engine::AudioSystem* audio = engine::Runtime::TryGet<engine::AudioSystem>();
  // Without an audio system the toggles keep their state and get no listeners.
  if (!audio) return;
  if (engine::Toggle* t = m_musicToggle.get()) {
    t->SetIsOnWithoutNotify(audio->musicOn());
    // The audio system is looked up at each flip, so no pointer from Start is kept.
    t->onValueChanged.AddListener(*this, [](bool on) { engine::Runtime::Get<engine::AudioSystem>().SetMusicOn(on); });
  }
  if (engine::Toggle* t = m_effectsToggle.get()) {
    t->SetIsOnWithoutNotify(audio->effectsOn());
    t->onValueChanged.AddListener(*this, [](bool on) { engine::Runtime::Get<engine::AudioSystem>().SetEffectsOn(on); });
  }
}
