// The player's sound switches: `music` and `effects` (true or false) in the data directory's
// Preferences.yaml (engine::Preferences), beside the other preferences and apart from the save.
#pragma once
#include <string>
#include <string_view>

namespace engine {

struct AudioPreferences {
  bool music = true;
  bool effects = true;

  // The switches in `path`; absent keys (or no file) are on. A value other than true or false is
  // said once, naming file and key, and leaves that switch on.
  static AudioPreferences Load(const std::string& path);
  // Writes one switch, every other key of the file kept; false (said once) when it cannot.
  static bool Save(std::string_view key, bool on, const std::string& path);
};

}  // namespace engine
