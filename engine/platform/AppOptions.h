// Options of a run of the game executable, and their parsing from the command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct AppOptions {
  bool version = false;  // --version: print the version and do nothing else (the executable knows it)
  bool headless = false;
  bool gles = false;  // --gles: an OpenGL ES 3.0 context (what phones and browsers give)
  int frames = -1;    // -1: until quit
  // When no window is on screen (--headless, or no display) and `frames` is not given: quit after
  // this many frames (-1: until quit). Lets a launcher leave the display check to the game.
  int headlessFrames = -1;
  uint64_t seed = 0;
  std::string dataDir;  // empty: BLOCKRESCUE_DATA_DIR, else $XDG_DATA_HOME/tovka/blockrescue
  std::string scene = "Boot";
  std::string script;
  std::string screenshotsDir;
  int screenshotEvery = 60;
  int width = 540;
  int height = 960;
};

// Parses argv. On a bad option or value returns nullopt with `*error` (one line) and `usage` set;
// on --help returns nullopt with `usage` set and `*error` empty; with --version the options with
// `version` set and nothing else checked.
std::optional<AppOptions> ParseCommandLine(int argc, const char* const* argv, std::string* error, std::string& usage);

}  // namespace engine
