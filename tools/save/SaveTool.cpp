// blockrescue-save: look into and write save files for testing.
//   decode FILE        prints the JSON held by a save file
//   encode JSON FILE   writes a save file from a JSON player record ("-" reads standard input)
//   check DIR          tells which of the two save files of a data directory load, and whether they agree
// The encoder password is the game's setting save.encoderPassword (BLOCKRESCUE_SAVE_ENCODERPASSWORD).
// Exit codes: 0 done, 1 failure (a file does not decode or the files disagree), 2 usage or bad input.
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/save/FileIo.h"
#include "engine/save/SaveError.h"
#include "engine/save/SaveFileCodec.h"
#include "engine/save/SaveGame.h"
#include "game/save/GameSaverConstant.h"
#include "game/save/GameSaverStorage.h"
#include "game/save/PlayerJson.h"

namespace {

constexpr int kOk = 0, kFailure = 1, kBadInput = 2;

int Fail(int code, const std::string& message) {
  std::cerr << "blockrescue-save: " << message << '\n';
  return code;
}

ObjPlayer ParsePlayer(const std::string& json) { return ParsePlayerJson(json); }

int Decode(const std::string& file) {
  std::optional<std::string> bytes;
  try {
    bytes = engine::ReadFileIfExists(file);
  } catch (const engine::SaveError& e) {
    return Fail(kBadInput, e.what());
  }
  if (!bytes) return Fail(kBadInput, "no such file: " + file);
  std::string json;
  try {
    json = engine::DecodeSaveFile(*bytes, GameSaverStorage::EncoderPassword());
  } catch (const engine::SaveError& e) {
    return Fail(kFailure, file + ": " + e.what());
  }
  std::cout << json << '\n';
  try {
    ParsePlayer(json);
  } catch (const std::exception& e) {
    return Fail(kFailure, file + ": the game would not read this record: " + e.what());
  }
  return kOk;
}

int Encode(const std::string& source, const std::string& file, bool raw) {
  std::string json;
  if (source == "-") {
    json.assign(std::istreambuf_iterator<char>(std::cin), {});
  } else {
    std::optional<std::string> bytes;
    try {
      bytes = engine::ReadFileIfExists(source);
    } catch (const engine::SaveError& e) {
      return Fail(kBadInput, e.what());
    }
    if (!bytes) return Fail(kBadInput, "no such file: " + source);
    json = std::move(*bytes);
  }
  if (json.starts_with(engine::SaveFileFormat::kBom)) json.erase(0, engine::SaveFileFormat::kBom.size());
  try {
    // Written as the game writes it (its keys, its order, compact) unless asked for the text as given.
    json = raw ? nlohmann::ordered_json::parse(json).dump() : nlohmann::ordered_json(ParsePlayer(json)).dump();
  } catch (const std::exception& e) {
    return Fail(kBadInput, source + ": " + e.what());
  }
  try {
    engine::WriteFileAtomically(file, engine::EncodeSaveFile(json, GameSaverStorage::EncoderPassword()));
  } catch (const std::exception& e) {
    return Fail(kFailure, e.what());
  }
  return kOk;
}

int Check(const std::string& directory) {
  if (!std::filesystem::is_directory(directory)) return Fail(kBadInput, "not a directory: " + directory);
  const engine::SaveGame saves({.directory = directory, .encoderPassword = GameSaverStorage::EncoderPassword()});
  std::optional<ObjPlayer> records[2];
  const std::string_view identifiers[2] = {GameSaverConstant::g_identifier, GameSaverConstant::g_identifierBackUp};
  for (int i = 0; i < 2; ++i) {
    std::cout << identifiers[i] << ": ";
    try {
      const std::optional<std::string> json = saves.LoadText(identifiers[i]);
      if (!json) {
        std::cout << "missing\n";
        continue;
      }
      records[i] = ParsePlayer(*json);
      std::cout << "loads (current level " << records[i]->levels.currentLevelID << ", "
                << records[i]->levels.levels.size() << " level records, " << records[i]->bag.items.size()
                << " items)\n";
    } catch (const std::exception& e) {
      std::cout << "does not load: " << e.what() << '\n';
    }
  }
  const bool agree = records[0] && records[1] && *records[0] == *records[1];
  std::cout << "agree: " << (agree ? "yes" : "no") << '\n';
  return agree ? kOk : kFailure;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Decode, encode and check Block Rescue save files.", "blockrescue-save"};
  app.require_subcommand(1);
  std::string file, source, directory;
  bool raw = false;
  CLI::App* decode = app.add_subcommand("decode", "print the JSON held by a save file");
  decode->add_option("FILE", file, "save file")->required();
  CLI::App* encode = app.add_subcommand("encode", "write a save file from a JSON player record");
  encode->add_option("JSON", source, "JSON file, or - for standard input")->required();
  encode->add_option("FILE", file, "save file to write")->required();
  encode->add_flag("--raw", raw, "keep the JSON as given (any keys) instead of writing it as the game would");
  CLI::App* check = app.add_subcommand("check", "tell which save files of a data directory load and agree");
  check->add_option("DIR", directory, "data directory")->required();
  if (auto code = cli::Parse(app, "blockrescue-save", argc, argv)) return *code;
  if (*decode) return Decode(file);
  if (*encode) return Encode(source, file, raw);
  return Check(directory);
}
