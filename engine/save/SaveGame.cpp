/*
 * Maps identifiers to files and passes JSON text through the save codec to and from disk. The Save
 * and Load templates in the header do the JSON conversion and call SaveText and LoadText. A
 * directory and a password must be configured first, or both throw SaveError.
 */
#include "engine/save/SaveGame.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/save/FileIo.h"
#include "engine/save/SaveFileCodec.h"

namespace engine {
namespace {

// Explicit ASCII ranges keep the answer independent of the locale; dots, slashes and the empty
// name are refused.
bool IsPlainName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

std::filesystem::path SaveGame::PathOf(std::string_view identifier) const {
  if (!IsPlainName(identifier)) throw SaveError("not a save identifier: \"" + std::string(identifier) + "\"");
  if (settings_.directory.empty()) throw SaveError("no save directory is set");
  return settings_.directory / identifier;
}

void SaveGame::SaveText(std::string_view identifier, std::string_view json) const {
  const std::filesystem::path path = PathOf(identifier);
  if (settings_.encoderPassword.empty()) throw SaveError("no encoder password is set");
  std::string file;
  try {
    // The whole file is encoded in memory before any writing, so a failure here leaves the old
    // save untouched.
    file = EncodeSaveFile(json, settings_.encoderPassword);
  } catch (const std::runtime_error& e) {  // the random generator or the key derivation refused
    throw SaveError(std::string(identifier) + ": " + e.what());
  }
  if (settings_.writer)
    settings_.writer(path, file);
  else
    WriteFileAtomically(path, file);
}

std::optional<std::string> SaveGame::LoadText(std::string_view identifier) const {
  const std::filesystem::path path = PathOf(identifier);
  if (settings_.encoderPassword.empty()) throw SaveError("no encoder password is set");
  const std::optional<std::string> file = ReadFileIfExists(path);
  // A missing file is an ordinary outcome and gives nothing; a file that exists but does not
  // decode throws.
  if (!file) {
    if (settings_.logErrors) Debug::LogWarning("SaveGame: no save file " + path.string());
    return std::nullopt;
  }
  try {
    return DecodeSaveFile(*file, settings_.encoderPassword);
  } catch (const SaveError& e) {
    throw SaveError(std::string(identifier) + ": " + e.what());
  }
}

// Called from the Load template; being no template itself, it keeps the log header out of
// SaveGame.h.
void SaveGame::ReportUnreadableJson(std::string_view identifier, const std::exception& e) const {
  if (settings_.logErrors)
    Debug::LogError("SaveGame: " + std::string(identifier) + " holds no readable record: " + e.what());
}

}  // namespace engine
