// AudioSystem: sound effects and the music loop through SDL_mixer. A system of the runtime (see
// AddEngineSystems). Sounds are named after their file in assets/audio (`pick_up` plays
// assets/audio/pick_up.wav), loaded on first use and kept until quit.
//
// The device opens on the first request, so that a run that never plays a sound never opens one;
// headless runs use SDL's dummy driver unless SDL_AUDIODRIVER says otherwise. When no device opens
// the game goes on silently and the log says so once. The player's switches (music, effects) are
// kept as `music` and `effects` in the data directory's Preferences.yaml (engine::Preferences); a muted
// request is still recorded, as not audible.
#pragma once
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioPreferences.h"
#include "engine/audio/AudioRequest.h"
#include "engine/core/System.h"

namespace engine {

class AudioSystem final : public System {
 public:
  // Reads the switches from the running runtime's data directory.
  AudioSystem();
  ~AudioSystem() override;
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // One effect, over whatever else plays. An empty name asks for nothing (a field left blank).
  void PlaySound(std::string_view name);
  // Loops `name` until another music or StopMusic; asking for the music that plays changes nothing.
  void PlayMusic(std::string_view name);
  void StopMusic();
  const std::string& music() const { return music_; }

  bool musicOn() const { return prefs_.music; }
  bool effectsOn() const { return prefs_.effects; }
  // Each switch is saved at once.
  void SetMusicOn(bool on);
  void SetEffectsOn(bool on);

  // A device plays what is asked for (false before the first request and when none could open).
  bool deviceOpen() const { return open_; }

  // Tests: every request from now on is kept with its frame number (off by default).
  void RecordRequests(bool on) { recording_ = on; }
  const std::vector<AudioRequest>& requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }

  void BeginFrame() override;
  void WhilePaused() override;
  void OnQuit() override;

 private:
  struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
  };
  struct MusicFree {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
  };

  bool EnsureDevice();
  void CloseDevice();
  // The file of a sound, or empty (with one warning per name) when the name or the file is wrong.
  std::string PathOf(std::string_view name);
  void Record(AudioRequest::Kind kind, std::string_view name, bool audible);

  AudioPreferences prefs_;
  std::string prefsPath_;
  std::string assetsDir_;
  bool tried_ = false;
  bool open_ = false;
  bool held_ = false;  // paused with the application
  bool recording_ = false;
  std::vector<AudioRequest> requests_;
  std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>, std::less<>> chunks_;
  std::map<std::string, std::string, std::less<>> paths_;  // checked names; empty when refused
  std::unique_ptr<Mix_Music, MusicFree> musicTrack_;
  std::string music_;
};

}  // namespace engine
