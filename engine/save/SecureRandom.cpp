/*
 * Fills a caller's buffer through OpenSSL's RAND_bytes and throws if that fails.
 */
#include "engine/save/SecureRandom.h"

#include <openssl/rand.h>

#include <limits>
#include <stdexcept>

namespace engine {

void SecureRandomBytes(std::span<uint8_t> out) {
  // RAND_bytes takes its length as an int, so a larger size would be mangled by the cast below.
  if (out.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
    throw std::length_error("SecureRandomBytes: request too large");
  if (RAND_bytes(out.data(), static_cast<int>(out.size())) != 1)
    throw std::runtime_error("the cryptographic random generator failed");
}

}  // namespace engine
