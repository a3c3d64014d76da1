// The player's sound switches, kept in "Preferences.yaml" in the data directory (apart from the
// save, whose format does not change for them).
#pragma once
#include <string>

namespace engine {

struct AudioPreferences {
  bool music = true;
  bool effects = true;

  // The switches in `path`; a missing file gives the defaults, a file that does not read gives the
  // defaults with one warning naming file, line and column (and is left as it is until a switch changes).
  static AudioPreferences Load(const std::string& path);
  // Writes the file whole (a temporary file renamed over it); false with one warning when it cannot.
  bool Save(const std::string& path) const;
};

}  // namespace engine
