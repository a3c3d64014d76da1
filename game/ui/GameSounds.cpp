/*
 * Starts the configured music once the component starts, and plays one sound for a won level and
 * another for a lost one, through the overridden event handlers.
 */
#include "game/ui/GameSounds.h"

#include "engine/audio/Audio.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

BR_REGISTER_COMPONENT(GameSounds);

void GameSounds::Describe(engine::FieldVisitor& v) {
  Component::Describe(v);
  v("music", music);
  v("winSound", winSound);
  v("loseSound", loseSound);
}

void GameSounds::Start() {
  EventObject::Start();
  engine::Audio::PlayMusic(music);
}

bool GameSounds::OnGameWin(IEvent&) {
  engine::Audio::Play(winSound);
  return true;
}

bool GameSounds::OnGameLose(IEvent&) {
  engine::Audio::Play(loseSound);
  return true;
}
