/*
 * Looks the AudioSystem up again on each call and keeps no pointer, so nothing here can outlive a
 * runtime.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

void Audio::Play(std::string_view sound) {
  if (AudioSystem* audio = Runtime::TryGet<AudioSystem>()) audio->PlaySound(sound);
}

void Audio::PlayMusic(std::string_view music) {
  if (AudioSystem* audio = Runtime::TryGet<AudioSystem>()) audio->PlayMusic(music);
}

}  // namespace engine
