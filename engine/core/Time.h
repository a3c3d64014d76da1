// Time as game code reads it. Scaled time follows timeScale; unscaled and real time do not.
// Headless runs advance real time by the fixed frame step too, so that they stay deterministic.
#pragma once
#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0;                  // scaled seconds since start-up (frame start)
  double unscaledTime = 0;          // unscaled seconds since start-up (frame start)
  double realtimeSinceStartup = 0;  // advanced by the clock source; read live
  double fixedTime = 0;
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  uint64_t frameCount = 0;
  bool inFixedStep = false;
};

class Time {
 public:
  // Within FixedUpdate, deltaTime is the fixed step (as components expect).
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static double timeAsDouble();
  static float realtimeSinceStartup();
  static float timeScale();
  static void set_timeScale(float scale);
  static float fixedDeltaTime();
  static void set_fixedDeltaTime(float step);
  static float fixedTime();
  static int frameCount();
};

}  // namespace engine
