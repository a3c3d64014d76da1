// The audio calls components make: they go to the running runtime's AudioSystem and do nothing
// without one (a unit test's bare runtime), so a component never needs to check.
#pragma once
#include <string_view>

namespace engine {

struct Audio {
  static void Play(std::string_view sound);
  static void PlayMusic(std::string_view music);
};

}  // namespace engine
