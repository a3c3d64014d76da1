// The audio layer: what is asked for is recorded with its frame, the player's switches mute and
// are kept in the data directory's Preferences.yaml beside its other keys, and a bad name or a bad value is
// said once and costs nothing.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioPreferences.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "tests/support/engine/LogCapture.h"
#include "tests/support/engine/TempDir.h"
#include "tests/support/engine/World.h"

namespace {

using engine::AudioRequest;
using engine::AudioSystem;

// Exercises the audio layer inside the test process. Most tests build a World on a temporary data
// folder, ask for sounds through the Audio functions, and then look at the AudioSystem's record
// and switches, the captured log or SDL_mixer's own state. InDataDir makes the configuration that
// ties a World to that folder, so two Worlds given the same folder share one Preferences.yaml. The
// AudioPreferences tests need no World and work on a file directly.
engine::RuntimeConfig InDataDir(const test_support::TempDir& dir) {
  engine::RuntimeConfig config;
  config.dataDir = dir.path().string();
  return config;
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a failed
// text search.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(AudioSystem, RecordsEachRequestWithItsFrameAndWhetherItWasAudible) {
  test_support::TempDir dir;
  test_support::World world(InDataDir(dir));
  AudioSystem& audio = engine::Runtime::Get<AudioSystem>();
  audio.RecordRequests(true);
  world.Frames(3);
  engine::Audio::PlayMusic("music_loop");
  engine::Audio::Play("button");
  engine::Audio::Play("");  // a sound field left blank
  world.Frames(2);
  engine::Audio::PlayMusic("music_loop");  // already playing: no second request
  audio.SetEffectsOn(false);
  engine::Audio::Play("drop");

  const std::vector<AudioRequest>& r = audio.requests();
  // Five calls leave three records: the blank name and the repeat of music already playing add
  // none.
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].kind, AudioRequest::Kind::Music);
  EXPECT_EQ(r[0].name, "music_loop");
  EXPECT_EQ(r[1].name, "button");
  EXPECT_EQ(r[1].frame, r[0].frame);
  EXPECT_TRUE(r[1].audible);
  EXPECT_EQ(r[2].name, "drop");
  // The two frames run between the two calls make the difference of 2; a muted effect is still
  // recorded, only marked as not audible.
  EXPECT_EQ(r[2].frame, r[1].frame + 2);
  EXPECT_FALSE(r[2].audible);
  // The tests' environment names the dummy driver; the device opened on the first request.
  EXPECT_TRUE(audio.deviceOpen());
}

TEST(AudioSystem, SwitchesAreKeptInPreferencesAndReadByTheNextRun) {
  test_support::TempDir dir;
  {
    // This World ends with its block, before the next one is built on the same folder, so the
    // switch can reach the second only through the file.
    test_support::World world(InDataDir(dir));
    AudioSystem& audio = engine::Runtime::Get<AudioSystem>();
    EXPECT_TRUE(audio.musicOn());
    EXPECT_TRUE(audio.effectsOn());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Preferences.yaml")) << "nothing written before a change";
    audio.SetMusicOn(false);
  }
  EXPECT_NE(Read(dir.path() / "Preferences.yaml").find("music: false"), std::string::npos);
  test_support::World next(InDataDir(dir));
  EXPECT_FALSE(engine::Runtime::Get<AudioSystem>().musicOn());
  EXPECT_TRUE(engine::Runtime::Get<AudioSystem>().effectsOn());
}

TEST(AudioPreferences, ReadsWhatItCanAndSaysWhatIsWrong) {
  struct Case {
    const char* text;
    bool music, effects;
    const char* warning;  // part of a warning, or empty for none
  };
  // A switch the file does not mention stays on. A bad value costs only its own switch: with
  // "music: loud" and "effects: false", music stays on and effects are still off. A file that does
  // not parse leaves both on.
  const Case cases[] = {
      {"music: false\neffects: true\n", false, true, ""},
      {"language: zh-Hans\neffects: false\n", true, false, ""},
      {"", true, true, ""},
      {"music: loud\neffects: false\n", true, false, "Preferences.yaml: music is \"loud\", not true or false"},
      {"music: [true\n", true, true, "Preferences.yaml:2:"},
  };
  for (const Case& c : cases) {
    test_support::TempDir dir;
    const std::filesystem::path path = dir.path() / "Preferences.yaml";
    std::ofstream(path) << c.text;
    test_support::LogCapture log;
    const engine::AudioPreferences prefs = engine::AudioPreferences::Load(path.string());
    EXPECT_EQ(prefs.music, c.music) << c.text;
    EXPECT_EQ(prefs.effects, c.effects) << c.text;
    if (*c.warning) {
      EXPECT_GE(log.Count(c.warning), 1) << c.text;
    } else {
      // An empty warning text in the table means that no warning of any kind may be logged.
      EXPECT_EQ(log.CountOfType(engine::LogType::Warning), 0) << c.text;
    }
    EXPECT_EQ(Read(path), c.text) << "reading never rewrites the file";
  }
}

TEST(AudioPreferences, ASwitchIsWrittenBesideTheOtherPreferences) {
  test_support::TempDir dir;
  const std::filesystem::path path = dir.path() / "Preferences.yaml";
  std::ofstream(path) << "language: zh-Hans\n";
  // Save changes one key, and the language line written before must survive it.
  ASSERT_TRUE(engine::AudioPreferences::Save("effects", false, path.string()));
  const std::string text = Read(path);
  EXPECT_NE(text.find("language: zh-Hans"), std::string::npos) << text;
  EXPECT_NE(text.find("effects: false"), std::string::npos) << text;
  // A file that does not read is not overwritten.
  std::ofstream(path, std::ios::trunc) << "music: [true\n";
  test_support::LogCapture log;
  EXPECT_FALSE(engine::AudioPreferences::Save("music", false, path.string()));
  EXPECT_EQ(Read(path), "music: [true\n");
}

TEST(AudioSystem, AWrongNameIsSaidOnceAndNeverReachesOutsideTheSoundsFolder) {
  test_support::TempDir dir;
  test_support::World world(InDataDir(dir));
  test_support::LogCapture log;
  // Each name is asked for three times but must be logged once, so the count is kept per name and
  // not per request.
  for (int i = 0; i < 3; ++i) {
    engine::Audio::Play("no_such_sound");
    engine::Audio::Play("../scenes/Boot");
  }
  EXPECT_EQ(log.Count("Audio: no sound \"no_such_sound\""), 1);
  EXPECT_EQ(log.Count("\"../scenes/Boot\" is no sound name"), 1);
  EXPECT_FALSE(engine::Runtime::Get<AudioSystem>().deviceOpen()) << "nothing playable was asked for";
}

TEST(AudioSystem, HoldsStillWhileTheGameIsPausedAndGoesOnAtTheResume) {
  test_support::TempDir dir;
  test_support::World world(InDataDir(dir));
  engine::Audio::PlayMusic("music_loop");
  // Without an open device the mixer's pause state would say nothing about the game, so the test
  // stops here if there is none.
  ASSERT_TRUE(engine::Runtime::Get<AudioSystem>().deviceOpen());
  world.Frames(1);
  EXPECT_EQ(Mix_PausedMusic(), 0);
  world.runtime.SetPaused(true);
  // The mixer is looked at only after frames have run, so the pause need not take effect within
  // the SetPaused call itself.
  world.Frames(2);
  EXPECT_EQ(Mix_PausedMusic(), 1);
  world.runtime.SetPaused(false);
  world.Frames(1);
  EXPECT_EQ(Mix_PausedMusic(), 0);
}

TEST(AudioSystem, WithoutADeviceTheGameGoesOnSilentlyAndSaysSoOnce) {
  const char* before = getenv("SDL_AUDIODRIVER");
  // The value is copied because the setenv below may invalidate the pointer getenv returned.
  const std::string saved = before ? before : "";
  // The variable has to be set before the first sound is asked for, since that request is what
  // opens the device.
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  {
    test_support::TempDir dir;
    test_support::World world(InDataDir(dir));
    AudioSystem& audio = engine::Runtime::Get<AudioSystem>();
    audio.RecordRequests(true);
    test_support::LogCapture log;
    for (int i = 0; i < 3; ++i) {
      engine::Audio::Play("button");
      // The names go win, music_loop, win, so each call asks for different music and none is
      // dropped as already playing. With three effects that makes the 6 requests expected below.
      engine::Audio::PlayMusic(i % 2 ? "music_loop" : "win");
      world.Frames(1);
    }
    EXPECT_FALSE(audio.deviceOpen());
    EXPECT_EQ(log.Count("the game goes on silently"), 1);
    EXPECT_EQ(audio.requests().size(), 6u) << "what was asked for is still recorded";
  }
  // A variable that was unset is removed again and not left as an empty string, so tests later in
  // the same process find the environment as it was.
  if (before) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

}  // namespace
