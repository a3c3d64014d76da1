// The encoding layers of a save file, outside in:
//   file  = UTF-8 BOM, then T1 (no line break)
//   T1    = Base64(salt[32] || iv[32] || C)
//   C     = Rijndael256-CBC-PKCS#7(key, iv, P), key = PBKDF2-HMAC-SHA1(password, salt, 1000 rounds, 32 bytes)
//   P     = Base64(UTF-8 BOM, then the JSON text)
// Existing saves must stay readable, so none of these may change.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

struct SaveFileFormat {
  static constexpr std::size_t kSaltSize = 32;
  static constexpr std::size_t kIvSize = 32;
  static constexpr int kKeyIterations = 1000;
  static constexpr std::string_view kBom = "\xEF\xBB\xBF";
};

// With a fresh random salt and IV, so two saves of the same text differ.
std::string EncodeSaveFile(std::string_view json, std::string_view password);
// With a given salt and IV: for known-answer tests only.
std::string EncodeSaveFile(std::string_view json, std::string_view password,
                           std::span<const uint8_t, SaveFileFormat::kSaltSize> salt,
                           std::span<const uint8_t, SaveFileFormat::kIvSize> iv);

// The JSON text (its byte-order mark removed). Throws SaveError naming the layer that does not fit:
// a damaged or truncated file, or one written with another password.
std::string DecodeSaveFile(std::string_view file, std::string_view password);

}  // namespace engine
