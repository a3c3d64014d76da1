/*
 * Maps the two sound switches to the exact texts "true" and "false" in the preferences file,
 * starting from defaults of on.
 */
#include "engine/audio/AudioPreferences.h"

#include <fmt/format.h>

#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"

namespace engine {
namespace {

// Leaves value untouched when the key is absent or the text is neither word (the match is
// case-sensitive, so "True" only warns); the warning's "stays on" holds because Load passes
// switches that are still true.
void ReadSwitch(const std::string& path, const char* key, bool& value) {
  const std::optional<std::string> text = Preferences::Get(key, path);
  if (!text) return;
  if (*text == "true") {
    value = true;
  } else if (*text == "false") {
    value = false;
  } else {
    Debug::LogWarning(fmt::format("Audio: {}: {} is \"{}\", not true or false; the switch stays on", path, key, *text));
  }
}

}  // namespace

AudioPreferences AudioPreferences::Load(const std::string& path) {
  AudioPreferences prefs;
  if (path.empty()) return prefs;
  ReadSwitch(path, "music", prefs.music);
  ReadSwitch(path, "effects", prefs.effects);
  return prefs;
}

bool AudioPreferences::Save(std::string_view key, bool on, const std::string& path) {
  return !path.empty() && Preferences::Set(key, on ? "true" : "false", path);
}

}  // namespace engine
