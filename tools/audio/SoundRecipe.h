// A sound as a designer writes it in assets/audio/sounds.yaml: tones (a wave gliding between two
// pitches under an envelope) and tracks (a row of notes played by one wave, for the music).
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace audio_tool {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Tone {
  Wave wave = Wave::Sine;
  double at = 0;  // start, seconds into the sound
  double length = 0.1;
  double from = 440;  // Hz at the start
  double to = 440;    // Hz at the end (an exponential glide)
  double volume = 0.5;
  double attack = 0.005;
  double release = 0.05;
  double tremolo = 0;  // Hz of a volume wobble (0: none)
  double lowpass = 0;  // Hz of a one-pole low-pass (0: none)
  uint32_t seed = 1;   // the noise's sequence
};

struct Recipe {
  std::string name;
  int line = 0;       // where it is written, for messages
  double length = 0;  // seconds, padded or cut to (a loop's exact length); 0: as long as its tones
  std::vector<Tone> tones;
};

struct RecipeBook {
  int sampleRate = 22050;
  std::vector<Recipe> sounds;
};

// "file:line:col: what" for anything in the file that does not read.
struct RecipeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

RecipeBook LoadRecipes(const std::string& path);

}  // namespace audio_tool
