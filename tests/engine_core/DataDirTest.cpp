#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Paths.h"

namespace {

void Set(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

}  // namespace

// The override, then XDG_DATA_HOME, then HOME; with none, SDL's preference folder (which on Linux
// itself needs one of them), else a folder under the current one: never an empty or root path.
TEST(DataDir, FollowsTheOverrideThenXdgThenHome) {
  struct Case {
    const char* override;
    const char* xdg;
    const char* home;
    std::string expected;
  } cases[] = {
      {"/o", "/x", "/h", "/o"},
      {nullptr, "/x", "/h", "/x/tovka/blockrescue"},
      {nullptr, nullptr, "/h", "/h/.local/share/tovka/blockrescue"},
      {nullptr, nullptr, nullptr, "./tovka/blockrescue"},
  };
  for (const Case& c : cases) {
    Set("BLOCKRESCUE_DATA_DIR", c.override);
    Set("XDG_DATA_HOME", c.xdg);
    Set("HOME", c.home);
    EXPECT_EQ(engine::DefaultDataDir(), c.expected);
  }
}
