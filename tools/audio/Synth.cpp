/*
 * Sums a recipe's tones as doubles and turns the result into 16-bit samples. Render has AddTone
 * lay each tone over one shared buffer, which grows as needed; Oscillator gives the raw wave and
 * Envelope its loudness over time. Clipping comes once at the end, so overlapping tones may pass
 * 1.0 on the way.
 */
#include "tools/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio_tool {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double Oscillator(Wave wave, double phase, uint32_t& noise) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Square:
      return phase < 0.5 ? 1.0 : -1.0;
    case Wave::Triangle:
      return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
    case Wave::Saw:
      return 2 * phase - 1;
    case Wave::Noise:
      // xorshift32: the same hiss every time the file is made.
      noise ^= noise << 13;
      noise ^= noise >> 17;
      noise ^= noise << 5;
      return static_cast<double>(noise) / 2147483648.0 - 1.0;
  }
  return 0;
}

double Envelope(const Tone& t, double time) {
  double e = 1;
  if (t.attack > 0 && time < t.attack) e = time / t.attack;
  const double left = t.length - time;
  // The lower ramp wins: with length 0.1 and attack and release both 0.08, the peak is 0.625, at
  // 0.05 s.
  if (t.release > 0 && left < t.release) e = std::min(e, left / t.release);
  return std::max(e, 0.0);
}

void AddTone(const Tone& t, int rate, std::vector<double>& mix) {
  const size_t first = static_cast<size_t>(std::llround(t.at * rate));
  const size_t count = static_cast<size_t>(std::llround(t.length * rate));
  if (mix.size() < first + count) mix.resize(first + count, 0.0);
  double phase = 0;
  double filtered = 0;
  uint32_t noise = t.seed;
  const double glide = std::log(t.to / t.from);
  // With a factor of 1, filtered follows the wave exactly, which means no filter.
  const double smooth = t.lowpass > 0 ? 1 - std::exp(-kTwoPi * t.lowpass / rate) : 1;
  for (size_t i = 0; i < count; ++i) {
    const double time = static_cast<double>(i) / rate;
    // Equal times give equal pitch ratios: a glide from 220 to 880 Hz passes 440 at half its
    // length.
    const double f = t.from * std::exp(glide * time / t.length);
    double s = Oscillator(t.wave, phase, noise);
    filtered += smooth * (s - filtered);
    s = filtered * t.volume * Envelope(t, time);
    if (t.tremolo > 0) s *= 0.5 + 0.5 * std::cos(kTwoPi * t.tremolo * time);
    mix[first + i] += s;
    // Adding up the phase keeps the wave continuous while the pitch glides. Oscillator relies on
    // it staying from 0 to below 1.
    phase += f / rate;
    phase -= std::floor(phase);
  }
}

}  // namespace

std::vector<int16_t> Render(const Recipe& recipe, int sampleRate) {
  std::vector<double> mix;
  for (const Tone& t : recipe.tones) AddTone(t, sampleRate, mix);
  if (recipe.length > 0) mix.resize(static_cast<size_t>(std::llround(recipe.length * sampleRate)), 0.0);
  std::vector<int16_t> out(mix.size());
  std::transform(mix.begin(), mix.end(), out.begin(),
                 [](double s) { return static_cast<int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767)); });
  return out;
}

}  // namespace audio_tool
