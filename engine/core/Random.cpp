#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

// PCG32 (XSH RR) as in O'Neill's reference pcg32_srandom_r, on one fixed stream (54, the one of the
// reference's demo, whose published outputs the tests check), so the seed alone picks the run.
void RandomGenerator::Seed(uint64_t seed) {
  constexpr uint64_t kStream = 54;
  state_ = 0;
  inc_ = (kStream << 1u) | 1u;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t RandomGenerator::NextU32() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// The top 24 bits fill a float's mantissa exactly: every value is equally likely and never 1.
float RandomGenerator::value() { return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f); }

float RandomGenerator::Range(float min, float max) {
  if (max <= min) return min;
  const float v = min + (max - min) * value();
  return v < max ? v : min;  // rounding of the product can reach max
}

// Unbiased: draws that fall in the incomplete last copy of the range are thrown away.
int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(max) - min);
  const uint32_t limit = UINT32_MAX - UINT32_MAX % span;
  uint32_t r = NextU32();
  while (r >= limit) r = NextU32();
  return static_cast<int>(static_cast<int64_t>(min) + r % span);
}

namespace {
RandomGenerator& Gen() {
  static RandomGenerator fallback(0);  // used only when no runtime runs (tools)
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->random() : fallback;
}
RandomGenerator& EffectsGen() {
  static RandomGenerator fallback(EffectsSeed(0));
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->effectsRandom() : fallback;
}
}  // namespace

void Random::InitState(uint64_t seed) {
  Gen().Seed(seed);
  EffectsGen().Seed(EffectsSeed(seed));
}
uint32_t Random::EffectsU32() { return EffectsGen().NextU32(); }

float Random::value() { return Gen().value(); }
float Random::Range(float min, float max) { return Gen().Range(min, max); }
int Random::Range(int min, int max) { return Gen().Range(min, max); }

Vector2 Random::insideUnitCircle() {
  float a = Gen().Range(0.0f, 2.0f * Mathf::PI);
  float r = std::sqrt(Gen().value());
  return {std::cos(a) * r, std::sin(a) * r};
}

Vector3 Random::onUnitSphere() {
  float z = Gen().Range(-1.0f, 1.0f);
  float a = Gen().Range(0.0f, 2.0f * Mathf::PI);
  float r = std::sqrt(1.0f - z * z);
  return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 Random::insideUnitSphere() { return onUnitSphere() * std::cbrt(Gen().value()); }

}  // namespace engine
