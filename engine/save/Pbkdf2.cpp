/*
 * Derives a key of the requested length from a password and salt through OpenSSL, and throws when
 * the library reports failure, so the zero-filled buffer isn't returned as a key.
 */
#include "engine/save/Pbkdf2.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

std::vector<uint8_t> Pbkdf2HmacSha1(std::string_view password, std::span<const uint8_t> salt, int iterations,
                                    std::size_t length) {
  std::vector<uint8_t> key(length);
  if (PKCS5_PBKDF2_HMAC_SHA1(password.data(), static_cast<int>(password.size()), salt.data(),
                             static_cast<int>(salt.size()), iterations, static_cast<int>(length), key.data()) != 1)
    throw std::runtime_error("PBKDF2-HMAC-SHA1 failed");
  return key;
}

}  // namespace engine
