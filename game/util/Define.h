// Define: names of the build symbols the game switches on, and a check for registered types.
#pragma once
#include <span>
#include <string>
#include <string_view>

class Define {
 public:
  // Switches the debug features (debug panel, cheat keys, debug log lines).
  static constexpr std::string_view ENABLE_DEBUG = "ENABLE_DEBUG";
  // Switches the render-pipeline set-up of the cameras (overlay stacks).
  static constexpr std::string_view ENABLE_RENDER_PIPELINE = "ENABLE_RENDER_PIPELINE";

  // True when one of the names is a component type the running game knows (its scene-file name);
  // false for an empty list.
  static bool TypeExists(std::span<const std::string> types);
};
