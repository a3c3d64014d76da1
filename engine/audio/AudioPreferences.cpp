#include "engine/audio/AudioPreferences.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A switch of the file: absent keeps the default, anything but a boolean is refused.
void ReadSwitch(const YAML::Node& root, const char* key, bool& value) {
  const YAML::Node node = root[key];
  if (!node) return;
  try {
    value = node.as<bool>();
  } catch (const YAML::Exception&) {
    throw YAML::ParserException(node.Mark(), fmt::format("{} must be true or false", key));
  }
}

}  // namespace

AudioPreferences AudioPreferences::Load(const std::string& path) {
  AudioPreferences prefs;
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return prefs;
  try {
    const YAML::Node root = YAML::LoadFile(path);
    if (root.IsNull()) return prefs;
    if (!root.IsMap()) throw YAML::ParserException(root.Mark(), "expected keys music and effects");
    AudioPreferences read;
    ReadSwitch(root, "music", read.music);
    ReadSwitch(root, "effects", read.effects);
    return read;
  } catch (const YAML::Exception& e) {
    Debug::LogWarning(fmt::format("Audio: {}:{}:{}: {}; the sound switches stay on", path, e.mark.line + 1,
                                  e.mark.column + 1, e.msg));
    return prefs;
  }
}

bool AudioPreferences::Save(const std::string& path) const {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::trunc);
    out << "# The player's sound switches (true plays, false mutes).\n"
        << "music: " << (music ? "true" : "false") << "\n"
        << "effects: " << (effects ? "true" : "false") << "\n";
    if (!out.flush()) {
      Debug::LogWarning(fmt::format("Audio: cannot write {}; the sound switches are kept until quit", temp));
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    Debug::LogWarning(fmt::format("Audio: cannot replace {}: {}", path, ec.message()));
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace engine
