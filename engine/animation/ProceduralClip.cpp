/*
 * Combines clip poses and reads a clip's settings from their text form. Each read marks its key as
 * used, whether or not the file gave it, so Unused is meaningful only after the clip has read
 * everything it knows. Unacceptable numbers and axes throw std::invalid_argument with the key's
 * name.
 */
#include "engine/animation/ProceduralClip.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/Transform.h"

namespace engine {

ClipPose ClipPose::Blend(const ClipPose& a, const ClipPose& b, float weight) {
  return {Vector3::Lerp(a.offset, b.offset, weight), Quaternion::Slerp(a.rotation, b.rotation, weight),
          Vector3::Lerp(a.scale, b.scale, weight)};
}

ClipPose& ClipPose::operator+=(const ClipPose& o) {
  offset += o.offset;
  // The order matters: quaternion products do not commute, so swapping two layered poses can
  // change the result. Scales multiply, so 2 and 0.5 cancel out.
  rotation = rotation * o.rotation;
  scale = Vector3::Scale(scale, o.scale);
  return *this;
}

float ClipSettings::Float(const char* key, float fallback) {
  used_[key] = true;
  auto it = definition_.settings.find(key);
  if (it == definition_.settings.end()) return fallback;
  size_t end = 0;
  float v = 0;
  try {
    v = std::stof(it->second, &end);
  } catch (const std::exception&) {
    end = 0;
  }
  // The whole text must be used up: "0.5m" stops at 3 of 4 characters and is refused.
  if (end != it->second.size() || !std::isfinite(v))
    throw std::invalid_argument(std::string(key) + " must be a number, not '" + it->second + "'");
  return v;
}

std::string ClipSettings::Text(const char* key, std::string fallback) {
  used_[key] = true;
  auto it = definition_.settings.find(key);
  return it == definition_.settings.end() ? fallback : it->second;
}

Vector3 ClipSettings::Axis(const char* key, Vector3 fallback) {
  used_[key] = true;
  auto it = definition_.settings.find(key);
  if (it == definition_.settings.end()) return fallback;
  std::string s = it->second;
  float sign = 1;
  // For "-y" the sign becomes -1 and the remaining "y" selects up, giving the downward axis.
  if (!s.empty() && s[0] == '-') {
    sign = -1;
    s.erase(0, 1);
  }
  if (s == "x") return Vector3::right() * sign;
  if (s == "y") return Vector3::up() * sign;
  if (s == "z") return Vector3::forward() * sign;
  throw std::invalid_argument(std::string(key) + " must be x, y or z, not '" + it->second + "'");
}

std::vector<std::string> ClipSettings::Unused() const {
  std::vector<std::string> out;
  for (auto& [key, value] : definition_.settings)
    if (!used_.count(key)) out.push_back(key);
  return out;
}

}  // namespace engine
