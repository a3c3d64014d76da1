// A suite needs no sound card and no screen, however it is started (ctest, by hand, a debugger): the
// test support sets SDL's dummy drivers unless the caller chose others. ctest also runs this case
// with both variables unset (DeviceDefaults.WithoutTheCallersEnvironment).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

TEST(DeviceDefaults, SoundAndScreenAreSdlsDummyDrivers) {
  const char* audio = std::getenv("SDL_AUDIODRIVER");
  const char* video = std::getenv("SDL_VIDEODRIVER");
  ASSERT_NE(audio, nullptr);
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(std::string(audio), "dummy");
  EXPECT_EQ(std::string(video), "offscreen");
}
