// The application as the game sees it: where its data lives, its frame rate, whether this is a
// development run, and its pause/focus/quit lifecycle.
#pragma once
#include <string>

namespace engine {

class Application {
 public:
  // Directory for saves and the log file; created at start-up.
  static const std::string& persistentDataPath();
  // Root of the assets (scenes, Resources, settings.yaml).
  static const std::string& assetsPath();
  static int targetFrameRate();
  static void set_targetFrameRate(int fps);
  // A development run: built with the development option (debug tools, logs in the data directory).
  static bool isDevelopmentRun();
  static bool isHeadless();
  static bool isPlaying();
  static bool isQuitting();
  static bool isFocused();
  // Ends the run at the end of this frame: quit notifications run, then the process exits with code.
  static void Quit(int exitCode = 0);
};

}  // namespace engine
