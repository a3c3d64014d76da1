// Cipher-block chaining over Rijndael256 with PKCS#7 padding to whole 32-byte blocks, the mode of
// the save files. Decryption checks the padding completely, so a file cut short or altered is
// refused rather than read as shorter plaintext.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "engine/save/Rijndael256.h"

namespace engine {

using CbcIv = std::span<const uint8_t, Rijndael256::kBlockSize>;

// Always adds 1 to 32 bytes of padding, so the result is at least one block.
std::vector<uint8_t> EncryptCbcPkcs7(const Rijndael256& cipher, CbcIv iv, std::span<const uint8_t> plaintext);

// None when the ciphertext is not a positive number of whole blocks or its padding is malformed.
std::optional<std::vector<uint8_t>> DecryptCbcPkcs7(const Rijndael256& cipher, CbcIv iv,
                                                    std::span<const uint8_t> ciphertext);

}  // namespace engine
