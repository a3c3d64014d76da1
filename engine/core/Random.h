// Seedable pseudo-random numbers. The runtime owns one generator, seeded by --seed, so that a run
// replays exactly; Random's static functions use it.
#pragma once
#include <cstdint>
#include <random>

#include "engine/math/Vector.h"

namespace engine {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 0) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  float value();                      // [0, 1]
  float Range(float min, float max);  // [min, max]
  int Range(int min, int max);        // [min, max) ; min when max <= min
  std::mt19937_64& engine() { return engine_; }

 private:
  std::mt19937_64 engine_;
};

class Random {
 public:
  static void InitState(uint64_t seed);
  static float value();
  static float Range(float min, float max);
  static int Range(int min, int max);
  static Vector2 insideUnitCircle();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
};

}  // namespace engine
