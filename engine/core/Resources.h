// Read-only game resources by path under assets/Resources/ ("Data/LEVEL" -> Data/LEVEL.bytes).
// Paths are relative and may not leave the folder.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  // Tries the path as given, then with .bytes, .txt, .png, .yaml, .json. nullopt when absent or refused.
  static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view resourcePath);
  static std::optional<std::string> LoadText(std::string_view resourcePath);
  // The file a resource path maps to, or nullopt.
  static std::optional<std::string> Locate(std::string_view resourcePath);
};

}  // namespace engine
