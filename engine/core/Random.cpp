#include "engine/core/Random.h"

#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

float RandomGenerator::value() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine_); }

float RandomGenerator::Range(float min, float max) {
  if (max <= min) return min;
  return std::uniform_real_distribution<float>(min, max)(engine_);
}

int RandomGenerator::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(engine_);
}

namespace {
RandomGenerator& Gen() {
  static RandomGenerator fallback(0);  // used only when no runtime runs (tools)
  Runtime* rt = Runtime::TryCurrent();
  return rt ? rt->random() : fallback;
}
}  // namespace

void Random::InitState(uint64_t seed) { Gen().Seed(seed); }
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
