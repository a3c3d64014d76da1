/*
 * Turns a YAML file into one flat map of text values and answers typed lookups from it. Each
 * lookup goes through Find, which asks the environment first and the map second, and the typed
 * getters parse the text on every call. The map fills itself from the default assets directory on
 * first use, unless LoadFile has already replaced it. Nothing here locks the shared map.
 */
#include "engine/core/Settings.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "engine/core/AssetFile.h"
#include "engine/core/Paths.h"

namespace engine {
namespace {

// Joins nested keys with dots: a map "a" holding "b: 1" gives "a.b" = "1". Sequences and nulls are
// skipped, so their keys read as absent.
void Flatten(const YAML::Node& node, const std::string& prefix, std::map<std::string, std::string>& out) {
  if (node.IsMap()) {
    for (auto it : node) {
      std::string key = it.first.as<std::string>();
      Flatten(it.second, prefix.empty() ? key : prefix + "." + key, out);
    }
  } else if (node.IsScalar()) {
    out[prefix] = node.as<std::string>();
  }
}

bool g_loaded = false;

}  // namespace

std::map<std::string, std::string>& Settings::Values() {
  static std::map<std::string, std::string> values;
  if (!g_loaded) {
    // Set before reading, so a missing or broken file is tried once and not again at every lookup.
    g_loaded = true;
    const std::string dir = DefaultAssetsDir();
    const std::string file = dir + "/settings.yaml";
    std::error_code ec;
    if (!dir.empty() && std::filesystem::exists(file, ec)) {
      try {
        std::string text;
        if (AssetFile::ReadAll(file, text)) Flatten(YAML::Load(text), "", values);
      } catch (const YAML::Exception&) {
        // A broken settings file leaves the defaults of each caller in force; the runtime's start-up
        // reports the error through LoadFile.
      }
    }
  }
  return values;
}

bool Settings::LoadFile(const std::string& path, std::string* error) {
  std::map<std::string, std::string> fresh;
  std::error_code ec;
  // The file holds the defaults the game relies on (the save encoder's password among them): running
  // without it would write saves no later run reads.
  if (!std::filesystem::is_regular_file(path, ec)) {
    if (error) *error = "no settings file " + path;
    return false;
  }
  std::string text;
  if (!AssetFile::ReadAll(path, text, error)) return false;
  try {
    // Parsed into a separate map, so an exception halfway leaves the current values untouched.
    Flatten(YAML::Load(text), "", fresh);
  } catch (const YAML::Exception& e) {
    if (error) *error = path + ": " + e.what();
    return false;
  }
  // Must come before Values(), which would otherwise first load the default file only to have it
  // overwritten.
  g_loaded = true;
  Values() = std::move(fresh);
  return true;
}

std::string Settings::EnvironmentName(const std::string& key) {
  std::string env = "BLOCKRESCUE_";
  for (char c : key) env += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return env;
}

std::optional<std::string> Settings::Find(const std::string& key) {
  // A variable that is set wins even when empty, and also over a value given through Set.
  if (const char* env = std::getenv(EnvironmentName(key).c_str())) return std::string(env);
  auto& v = Values();
  auto it = v.find(key);
  if (it == v.end()) return std::nullopt;
  return it->second;
}

void Settings::Set(const std::string& key, const std::string& value) { Values()[key] = value; }

std::string Settings::GetString(const std::string& key, const std::string& fallback) {
  return Find(key).value_or(fallback);
}

int Settings::GetInt(const std::string& key, int fallback) {
  auto v = Find(key);
  if (!v) return fallback;
  try {
    size_t used = 0;
    int r = std::stoi(*v, &used);
    // The whole text must be a number: "12px" stops after 2 of 4 characters and gives the
    // fallback. Text that is no number, or is out of range, throws and ends there too.
    return used == v->size() ? r : fallback;
  } catch (...) {
    return fallback;
  }
}

float Settings::GetFloat(const std::string& key, float fallback) {
  auto v = Find(key);
  if (!v) return fallback;
  try {
    size_t used = 0;
    float r = std::stof(*v, &used);
    return used == v->size() ? r : fallback;
  } catch (...) {
    return fallback;
  }
}

bool Settings::GetBool(const std::string& key, bool fallback) {
  auto v = Find(key);
  if (!v) return fallback;
  std::string s = *v;
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  if (s == "true" || s == "1" || s == "yes" || s == "on") return true;
  if (s == "false" || s == "0" || s == "no" || s == "off") return false;
  return fallback;
}

}  // namespace engine
