#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Preferences.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// The rate the game's sounds are made at (docs/tools/audio.md): the mixer converts a file to its own
// format when the file first plays, and a resampling there made that frame stand out (about 7 ms for
// the loss's one-second sound); at the same rate only mono becomes stereo.
constexpr int kFrequency = 22050;
constexpr int kChannels = 16;
constexpr int kChunkBytes = 1024;

// Names become file names: letters, digits, '_' and '-' only, so no name reaches outside assets/audio.
bool IsPlainName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

}  // namespace

AudioSystem::AudioSystem() {
  const Runtime* rt = Runtime::TryCurrent();
  assetsDir_ = rt && !rt->config().assetsDir.empty() ? rt->config().assetsDir : DefaultAssetsDir();
  prefsPath_ = Preferences::Path();
  prefs_ = AudioPreferences::Load(prefsPath_);
}

AudioSystem::~AudioSystem() { CloseDevice(); }

bool AudioSystem::EnsureDevice() {
  if (tried_) return open_;
  tried_ = true;
  const Runtime* rt = Runtime::TryCurrent();
  // A headless run has no one to listen, and a test machine may have no device at all.
  if (rt && rt->config().headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Debug::LogWarning(fmt::format("Audio: no audio ({}); the game goes on silently", SDL_GetError()));
    return false;
  }
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
    Debug::LogWarning(
        fmt::format("Audio: cannot open the audio device ({}); the game goes on silently", Mix_GetError()));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kChannels);
  Mix_VolumeMusic(prefs_.music ? MIX_MAX_VOLUME : 0);
  open_ = true;
  Debug::Log(fmt::format("Audio: {} driver, {} Hz", SDL_GetCurrentAudioDriver(), kFrequency));
  return true;
}

void AudioSystem::CloseDevice() {
  musicTrack_.reset();
  chunks_.clear();
  if (!open_) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  open_ = false;
}

std::string AudioSystem::PathOf(std::string_view name) {
  if (auto it = paths_.find(name); it != paths_.end()) return it->second;
  std::string path = (std::filesystem::path(assetsDir_) / "audio" / (std::string(name) + ".wav")).string();
  std::error_code ec;
  if (!IsPlainName(name)) {
    Debug::LogWarning(fmt::format("Audio: \"{}\" is no sound name (letters, digits, _ and - only)", name));
    path.clear();
  } else if (!std::filesystem::is_regular_file(path, ec)) {
    Debug::LogWarning(fmt::format("Audio: no sound \"{}\" ({} does not exist)", name, path));
    path.clear();
  }
  paths_.emplace(std::string(name), path);
  return path;
}

void AudioSystem::Record(AudioRequest::Kind kind, std::string_view name, bool audible) {
  if (recording_) requests_.push_back({Time::frameCount(), kind, std::string(name), audible});
}

void AudioSystem::PlaySound(std::string_view name) {
  if (name.empty()) return;
  Record(AudioRequest::Kind::Effect, name, prefs_.effects);
  const std::string path = PathOf(name);
  if (!prefs_.effects || path.empty() || !EnsureDevice()) return;
  auto it = chunks_.find(name);
  if (it == chunks_.end()) {
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    // A file that does not decode is said once, like a missing one, and stays silent.
    if (!chunk) Debug::LogWarning(fmt::format("Audio: cannot read {} ({})", path, Mix_GetError()));
    it = chunks_.emplace(std::string(name), chunk).first;
  }
  // Every channel busy drops this effect: a short sound late would be worse than none.
  if (it->second) Mix_PlayChannel(-1, it->second.get(), 0);
}

void AudioSystem::PlayMusic(std::string_view name) {
  if (name.empty() || name == music_) return;
  Record(AudioRequest::Kind::Music, name, prefs_.music);
  music_ = std::string(name);
  const std::string path = PathOf(name);
  if (path.empty() || !EnsureDevice()) return;
  Mix_HaltMusic();
  musicTrack_.reset(Mix_LoadMUS(path.c_str()));
  if (!musicTrack_) {
    Debug::LogWarning(fmt::format("Audio: cannot read {} ({})", path, Mix_GetError()));
    return;
  }
  // Muted music keeps its place in the loop and comes back where it would be.
  Mix_VolumeMusic(prefs_.music ? MIX_MAX_VOLUME : 0);
  Mix_PlayMusic(musicTrack_.get(), -1);
}

void AudioSystem::StopMusic() {
  music_.clear();
  if (open_) Mix_HaltMusic();
  musicTrack_.reset();
}

void AudioSystem::SetMusicOn(bool on) {
  if (prefs_.music == on) return;
  prefs_.music = on;
  if (open_) Mix_VolumeMusic(on ? MIX_MAX_VOLUME : 0);
  AudioPreferences::Save("music", on, prefsPath_);
}

void AudioSystem::SetEffectsOn(bool on) {
  if (prefs_.effects == on) return;
  prefs_.effects = on;
  if (open_ && !on) Mix_HaltChannel(-1);
  AudioPreferences::Save("effects", on, prefsPath_);
}

void AudioSystem::BeginFrame() {
  if (!held_) return;
  held_ = false;
  Mix_Resume(-1);
  Mix_ResumeMusic();
}

void AudioSystem::WhilePaused() {
  // Sent to the background: nothing plays on while the game stands still.
  if (held_ || !open_) return;
  held_ = true;
  Mix_Pause(-1);
  Mix_PauseMusic();
}

void AudioSystem::OnQuit() { CloseDevice(); }

}  // namespace engine
