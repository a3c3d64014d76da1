// Every suite runs without a sound card or a screen: SDL's dummy audio and offscreen video, unless
// whoever runs it chose other drivers. Set here, before main, rather than as a ctest ENVIRONMENT
// property: a suite run by hand (or under a debugger) gets them too, and gtest_discover_tests hands
// on only the first of several variables in one ENVIRONMENT value.
#include <cstdlib>

namespace {

const bool kDeviceDefaults = [] {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  return true;
}();

}  // namespace
