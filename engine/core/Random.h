// Seedable pseudo-random numbers. The runtime owns one generator, seeded by --seed, so that a run
// replays exactly; Random's static functions use it.
//
// The generator (PCG32) and the distributions are written here rather than taken from <random>:
// the standard fixes std::mt19937's output but not that of std::uniform_*_distribution, and
// libstdc++, libc++ and MSVC each map the raw bits to a range differently. With our own, a seed
// replays the same run on every standard library (desktop, web, Android).
#pragma once
#include <cstdint>

#include "engine/math/Vector.h"

namespace engine {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 0) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  float value();                      // [0, 1)
  float Range(float min, float max);  // [min, max) ; min when max <= min
  int Range(int min, int max);        // [min, max) ; min when max <= min

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 0;
};

// The effects stream's seed for a run's seed.
inline uint64_t EffectsSeed(uint64_t seed) { return seed ^ 0x9E3779B97F4A7C15ULL; }

class Random {
 public:
  // Seeds the gameplay stream and the effects stream (Runtime::effectsRandom) together.
  static void InitState(uint64_t seed);
  // One draw from the effects stream, for seeding what only shows.
  static uint32_t EffectsU32();
  static float value();
  static float Range(float min, float max);
  static int Range(int min, int max);
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
};

}  // namespace engine
