// The one way the game reads its assets: whole files through SDL_RWops, which reads a plain file
// on the desktop and the same path inside an APK's assets (Android) or a bundled file system (the
// web). Writes to the data folder (saves, logs) do not go through here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine::AssetFile {

// The file's bytes, or false with a one-line reason naming the path ("<path>: cannot be read: ...").
bool ReadAll(const std::string& path, std::string& bytes, std::string* error = nullptr);
bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes, std::string* error = nullptr);

}  // namespace engine::AssetFile
