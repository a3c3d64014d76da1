// The save-game facility: stores an object as compact JSON under an identifier, in a directory, with
// the encoding layers of SaveFileCodec.h, and loads it back. An object is saved if nlohmann's
// to_json/from_json for ordered_json are defined for it; keys are written in the order to_json adds them.
//
// Outcomes of a load: the object; none when the file does not exist or its JSON does not give an
// object (that error is handled here and logged when logErrors is on); SaveError when an outer
// layer (Base64, cipher, padding) does not fit. A save either replaces the file completely or
// throws SaveError and leaves the old file as it was.
#pragma once
#include <exception>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/save/SaveError.h"

namespace engine {

class SaveGame {
 public:
  // Puts the bytes of one file in place of the old one, or throws. Replaceable so that tests can make
  // a write fail; the default is WriteFileAtomically.
  using FileWriter = std::function<void(const std::filesystem::path& path, std::string_view bytes)>;

  struct Settings {
    std::filesystem::path directory;  // created by the first save
    std::string encoderPassword;      // required; never logged
    bool logErrors = false;           // log what this class handles itself (missing file, unreadable JSON)
    FileWriter writer;                // empty: WriteFileAtomically
  };

  SaveGame() = default;
  explicit SaveGame(Settings settings) : settings_(std::move(settings)) {}

  const Settings& settings() const { return settings_; }
  void Configure(Settings settings) { settings_ = std::move(settings); }

  // directory/identifier. Identifiers are plain names (letters, digits, '_', '-'), so one can never
  // reach outside the directory; anything else throws SaveError.
  std::filesystem::path PathOf(std::string_view identifier) const;

  void SaveText(std::string_view identifier, std::string_view json) const;
  std::optional<std::string> LoadText(std::string_view identifier) const;

  template <class T>
  void Save(std::string_view identifier, const T& value) const {
    std::string json;
    try {
      json = nlohmann::ordered_json(value).dump();
    } catch (const nlohmann::json::exception& e) {
      throw SaveError(std::string(identifier) + ": cannot write the record as JSON: " + e.what());
    }
    SaveText(identifier, json);
  }

  template <class T>
  std::optional<T> Load(std::string_view identifier) const {
    const std::optional<std::string> text = LoadText(identifier);
    if (!text) return std::nullopt;
    try {
      return nlohmann::ordered_json::parse(*text).template get<T>();
    } catch (const std::exception& e) {  // bad JSON, or a value the record refuses
      ReportUnreadableJson(identifier, e);
      return std::nullopt;
    }
  }

 private:
  void ReportUnreadableJson(std::string_view identifier, const std::exception& e) const;

  Settings settings_;
};

}  // namespace engine
