// The size of the game's screen in pixels (the window, or the configured headless size).
#pragma once

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  // Set by the platform when the window opens or is resized.
  static void SetSize(int width, int height);
  static float dpi() { return 96.0f; }
};

}  // namespace engine
