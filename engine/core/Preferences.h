// Preferences: the player's choices that are not progress (the language, sound switches), in
// "Preferences.yaml" in the data directory, apart from the save, whose format they leave alone.
// One `key: value` a line. Whoever keeps a preference reads its key and writes it back with every
// other key of the file kept, so one file serves them all.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Preferences {
 public:
  static constexpr const char* kFileName = "Preferences.yaml";

  // <data dir>/Preferences.yaml of the running runtime; empty without a runtime or a data directory.
  static std::string Path();
  // The value of `key` in `path`, or nullopt when the file or the key is absent. A file that does not
  // read gives nullopt with one warning naming file, line and column.
  static std::optional<std::string> Get(std::string_view key, const std::string& path = Path());
  // Sets `key` and writes the file whole (a temporary file renamed over it), the other keys kept;
  // false with one warning when it cannot (a file that does not read is not overwritten).
  static bool Set(std::string_view key, std::string_view value, const std::string& path = Path());
};

}  // namespace engine
