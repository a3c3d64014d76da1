/*
 * Answers time queries from the running runtime's TimeState, with constant fallbacks when no
 * runtime runs. While inFixedStep is set, deltaTime, unscaledDeltaTime and time read the fixed
 * clock instead of the frame's. The setters guard their input and then write straight into that
 * state.
 */
#include "engine/core/Time.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
TimeState* State() {
  Runtime* rt = Runtime::TryCurrent();
  return rt ? &rt->time() : nullptr;
}
}  // namespace

float Time::deltaTime() {
  auto* s = State();
  if (!s) return 0;
  return s->inFixedStep ? s->fixedDeltaTime : s->deltaTime;
}
float Time::unscaledDeltaTime() {
  auto* s = State();
  return s ? (s->inFixedStep ? s->fixedDeltaTime : s->unscaledDeltaTime) : 0;
}
float Time::time() {
  auto* s = State();
  return s ? static_cast<float>(s->inFixedStep ? s->fixedTime : s->time) : 0;
}
double Time::timeAsDouble() {
  auto* s = State();
  return s ? s->time : 0;
}
float Time::unscaledTime() {
  auto* s = State();
  return s ? static_cast<float>(s->unscaledTime) : 0;
}
float Time::realtimeSinceStartup() {
  auto* s = State();
  return s ? static_cast<float>(s->realtimeSinceStartup) : 0;
}
float Time::timeScale() {
  auto* s = State();
  return s ? s->timeScale : 1;
}
void Time::set_timeScale(float scale) {
  // Negative scales become 0, so scaled time can stand still but not run backwards.
  if (auto* s = State()) s->timeScale = scale < 0 ? 0 : scale;
}
float Time::fixedDeltaTime() {
  auto* s = State();
  return s ? s->fixedDeltaTime : 0.02f;
}
void Time::set_fixedDeltaTime(float step) {
  // Zero or less keeps the previous step: accumulated time is used up in steps of this size, and a
  // zero step would never use it up.
  if (auto* s = State(); s && step > 0) s->fixedDeltaTime = step;
}
float Time::fixedTime() {
  auto* s = State();
  return s ? static_cast<float>(s->fixedTime) : 0;
}
int Time::frameCount() {
  auto* s = State();
  return s ? static_cast<int>(s->frameCount) : 0;
}

}  // namespace engine
