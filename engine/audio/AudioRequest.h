// One sound or music the game asked for, as the audio system records it for a test.
#pragma once
#include <cstdint>
#include <string>

namespace engine {

struct AudioRequest {
  enum class Kind { Effect, Music };
  int64_t frame = 0;  // Time::frameCount() when it was asked for
  Kind kind = Kind::Effect;
  std::string name;
  bool audible = false;  // its switch was on (whether or not a device plays it)
};

}  // namespace engine
