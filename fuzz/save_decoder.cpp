// Save decoder (engine/save's file layers, under the game's default encoder password). The input is
// taken two ways. As a save file: it decodes or throws SaveError, and a decoded save that reads as a
// player record is saved again (fresh salt and IV) and decodes and reads as the same record. As the
// text a save carries: encoded, it decodes back to exactly itself.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/save/SaveError.h"
#include "engine/save/SaveFileCodec.h"
#include "fuzz/PlayerRecord.h"
#include "game/save/GameSaverStorage.h"

namespace {

constexpr std::string_view kPassword = GameSaverStorage::kEncoderPasswordDefault;

std::string Decoded(std::string_view file, std::string_view what) {
  try {
    return engine::DecodeSaveFile(file, kPassword);
  } catch (const engine::SaveError& e) {
    fuzz::Broken(std::string(what) + " does not decode: " + e.what());
  }
}

void DecodesAsAFile(std::string_view file) {
  std::string json;
  try {
    json = engine::DecodeSaveFile(file, kPassword);
  } catch (const engine::SaveError&) {
    return;
  }
  const std::optional<ObjPlayer> record = fuzz::ReadRecord(json);
  if (!record) return;
  fuzz::ExpectRecordRoundTrips(*record);
  const std::string saved = engine::EncodeSaveFile(fuzz::WriteRecord(*record), kPassword);
  const std::optional<ObjPlayer> again = fuzz::ReadRecord(Decoded(saved, "a saved record"));
  fuzz::Expect(again && *again == *record, "a saved record decodes as another record");
}

void EncodesAndDecodesBack(std::string_view text) {
  // The decoder drops a leading byte-order mark of the text, which JSON never starts with.
  if (text.starts_with(engine::SaveFileFormat::kBom)) return;
  std::array<uint8_t, engine::SaveFileFormat::kSaltSize> salt{};
  std::array<uint8_t, engine::SaveFileFormat::kIvSize> iv{};
  for (size_t i = 0; i < salt.size(); ++i) salt[i] = static_cast<uint8_t>(i * 7 + 1);
  for (size_t i = 0; i < iv.size(); ++i) iv[i] = static_cast<uint8_t>(i * 13 + 5);
  const std::string file = engine::EncodeSaveFile(text, kPassword, salt, iv);
  fuzz::Expect(Decoded(file, "an encoded text") == text, "an encoded text decodes to another text");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input = fuzz::AsText(data, size);
  DecodesAsAFile(input);
  EncodesAndDecodesBack(input);
  return 0;
}
