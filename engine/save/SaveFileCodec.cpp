/*
 * Wraps JSON text in the layers of a save file and takes them off again. Encoding runs from the
 * inside out: mark and Base64, encryption, then salt, IV and cipher text joined and put in Base64
 * once more. Decoding peels the same layers in reverse and throws SaveError at the first that does
 * not fit. The salt is part of the file, so the key is derived anew on each call.
 */
#include "engine/save/SaveFileCodec.h"

#include <openssl/crypto.h>

#include <array>

#include "engine/save/Base64.h"
#include "engine/save/CbcPkcs7.h"
#include "engine/save/Pbkdf2.h"
#include "engine/save/Rijndael256.h"
#include "engine/save/SaveError.h"
#include "engine/save/SecureRandom.h"

namespace engine {
namespace {

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// The mark is optional on reading: text without one comes back unchanged.
std::string_view WithoutBom(std::string_view text) {
  return text.starts_with(SaveFileFormat::kBom) ? text.substr(SaveFileFormat::kBom.size()) : text;
}

// The derived key lives only as long as the cipher needs it.
class DerivedCipher {
 public:
  // Members are initialised in the order of their declaration, so key_ must stay declared before
  // cipher_, which reads it here.
  DerivedCipher(std::string_view password, std::span<const uint8_t> salt)
      : key_(Pbkdf2HmacSha1(password, salt, SaveFileFormat::kKeyIterations, Rijndael256::kKeySize)),
        cipher_(std::span<const uint8_t, Rijndael256::kKeySize>(key_.data(), Rijndael256::kKeySize)) {}
  ~DerivedCipher() { OPENSSL_cleanse(key_.data(), key_.size()); }
  const Rijndael256& cipher() const { return cipher_; }

 private:
  std::vector<uint8_t> key_;
  Rijndael256 cipher_;
};

}  // namespace

std::string EncodeSaveFile(std::string_view json, std::string_view password) {
  std::array<uint8_t, SaveFileFormat::kSaltSize> salt;
  std::array<uint8_t, SaveFileFormat::kIvSize> iv;
  SecureRandomBytes(salt);
  SecureRandomBytes(iv);
  return EncodeSaveFile(json, password, salt, iv);
}

std::string EncodeSaveFile(std::string_view json, std::string_view password,
                           std::span<const uint8_t, SaveFileFormat::kSaltSize> salt,
                           std::span<const uint8_t, SaveFileFormat::kIvSize> iv) {
  std::string document(SaveFileFormat::kBom);
  document += json;
  const std::string plaintext = Base64Encode(Bytes(document));
  const DerivedCipher derived(password, salt);
  const std::vector<uint8_t> ciphertext = EncryptCbcPkcs7(derived.cipher(), iv, Bytes(plaintext));

  // Salt and IV go in front unencrypted, since the decoder needs both before it can decrypt
  // anything.
  std::vector<uint8_t> outer(salt.begin(), salt.end());
  outer.insert(outer.end(), iv.begin(), iv.end());
  outer.insert(outer.end(), ciphertext.begin(), ciphertext.end());
  std::string file(SaveFileFormat::kBom);
  file += Base64Encode(outer);
  return file;
}

std::string DecodeSaveFile(std::string_view file, std::string_view password) {
  const std::optional<std::vector<uint8_t>> outer = Base64Decode(WithoutBom(file));
  if (!outer) throw SaveError("the file is not Base64 text (damaged or cut short)");
  constexpr std::size_t kHeader = SaveFileFormat::kSaltSize + SaveFileFormat::kIvSize;
  // At least 64 + 32 = 96 bytes: even empty JSON leaves the mark, whose Base64 text is padded to
  // one full block. The spans below rely on this check to stay in range.
  if (outer->size() < kHeader + Rijndael256::kBlockSize)
    throw SaveError("the file is too short for salt, IV and one cipher block");

  const std::span<const uint8_t> all(*outer);
  const auto salt = all.first(SaveFileFormat::kSaltSize);
  // The second call turns the span into one of fixed size, as the cipher's IV parameter is here.
  const auto iv = all.subspan(SaveFileFormat::kSaltSize).first<SaveFileFormat::kIvSize>();
  const DerivedCipher derived(password, salt);
  std::optional<std::vector<uint8_t>> plaintext = DecryptCbcPkcs7(derived.cipher(), iv, all.subspan(kHeader));
  if (!plaintext) throw SaveError("the cipher text does not decrypt (damaged file or another password)");

  const std::string_view inner(reinterpret_cast<const char*>(plaintext->data()), plaintext->size());
  const std::optional<std::vector<uint8_t>> document = Base64Decode(inner);
  // Under a wrong key the padding can fit by chance, so this layer is a second check on the
  // password.
  if (!document) throw SaveError("the decrypted text is not Base64 (damaged file or another password)");
  return std::string(WithoutBom(std::string_view(reinterpret_cast<const char*>(document->data()), document->size())));
}

}  // namespace engine
