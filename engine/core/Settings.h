// Build settings from assets/settings.yaml (nested maps, read as dotted keys "save.encoderPassword").
// Each key can be overridden by the environment: BLOCKRESCUE_ + the key upper-cased with dots as
// underscores (BLOCKRESCUE_SAVE_ENCODERPASSWORD). Values are never logged by this class.
#pragma once
#include <map>
#include <optional>
#include <string>

namespace engine {

class Settings {
 public:
  static std::string GetString(const std::string& key, const std::string& fallback = "");
  static int GetInt(const std::string& key, int fallback = 0);
  static float GetFloat(const std::string& key, float fallback = 0);
  static bool GetBool(const std::string& key, bool fallback = false);
  static std::optional<std::string> Find(const std::string& key);
  static std::string EnvironmentName(const std::string& key);
  // Reloads from a file (the runtime loads assets/settings.yaml at start-up; tests may point elsewhere).
  // False with `error` set when the file is missing or does not parse (the values stay as they were).
  static bool LoadFile(const std::string& path, std::string* error = nullptr);
  static void Set(const std::string& key, const std::string& value);  // for tests and tools

 private:
  static std::map<std::string, std::string>& Values();
};

}  // namespace engine
