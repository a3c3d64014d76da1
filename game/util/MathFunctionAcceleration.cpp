// The sample registers of MathFunction: accelerations from the last n samples of a position or a
// rotation, one sample per call, timed with the game clock.
#include <algorithm>

#include "engine/core/Time.h"
#include "game/util/MathFunction.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

// Shifts the register one place towards the start and puts the sample last.
template <class T>
void Push(std::vector<T>& values, std::vector<float>& times, int samples, T value) {
  if (values.empty()) {
    values.assign(static_cast<size_t>(samples), T{});
    times.assign(static_cast<size_t>(samples), 0.0f);
  }
  std::rotate(values.begin(), values.begin() + 1, values.end());
  std::rotate(times.begin(), times.begin() + 1, times.end());
  values.back() = value;
  times.back() = engine::Time::time();
}

// Each pair of neighbouring samples gives a velocity that holds at the middle of its interval;
// the velocity changes add up to last minus first, taken over the time between the first and the
// last interval's middles. Exact for a constant acceleration, whatever the sample spacing.
template <class T, class Velocity>
bool Acceleration(Vector3& out, const std::vector<T>& values, const std::vector<float>& times, Velocity velocity) {
  const size_t n = values.size();
  Vector3 change;
  for (size_t i = 0; i + 2 < n; ++i) {
    const float dt1 = times[i + 1] - times[i], dt2 = times[i + 2] - times[i + 1];
    if (dt1 == 0.0f || dt2 == 0.0f) return false;
    change += velocity(values[i + 1], values[i + 2], dt2) - velocity(values[i], values[i + 1], dt1);
  }
  const float span = (times[n - 1] + times[n - 2]) / 2.0f - (times[1] + times[0]) / 2.0f;
  if (span == 0.0f) return false;
  out = change / span;
  return true;
}

}  // namespace

bool MathFunction::LinearAcceleration(Vector3& vector, Vector3 position, int samples) {
  vector = Vector3::zero();
  samples = std::max(samples, 3);
  Push(positionRegister, posTimeRegister, samples, position);
  ++positionSamplesTaken;
  if (positionSamplesTaken < samples) return false;
  return Acceleration(vector, positionRegister, posTimeRegister,
                      [](Vector3 a, Vector3 b, float dt) { return (b - a) / dt; });
}

bool MathFunction::AngularAcceleration(Vector3& vector, Quaternion rotation, int samples) {
  vector = Vector3::zero();
  samples = std::max(samples, 3);
  Push(rotationRegister, rotTimeRegister, samples, rotation);
  ++rotationSamplesTaken;
  if (rotationSamplesTaken < samples) return false;
  return Acceleration(vector, rotationRegister, rotTimeRegister, [](Quaternion a, Quaternion b, float dt) {
    return RotDiffToSpeedVec(b * Quaternion::Inverse(a), dt);
  });
}

void MathFunction::ResetRegisters() {
  positionRegister.clear();
  posTimeRegister.clear();
  positionSamplesTaken = 0;
  rotationRegister.clear();
  rotTimeRegister.clear();
  rotationSamplesTaken = 0;
}

Vector3 MathFunction::RotDiffToSpeedVec(Quaternion rotation, float deltaTime) {
  Vector3 euler = rotation.eulerAngles();
  for (int axis = 0; axis < 3; ++axis)
    if (euler[axis] > 180.0f) euler[axis] -= 360.0f;
  return euler / deltaTime;
}
