// Password-based key derivation (PBKDF2, RFC 2898) with HMAC-SHA1, as the save files use it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// `password` is taken as its bytes (UTF-8 text stays as it is). Throws std::runtime_error only if
// the crypto library refuses, which it does for nothing but exhausted memory.
std::vector<uint8_t> Pbkdf2HmacSha1(std::string_view password, std::span<const uint8_t> salt, int iterations,
                                    std::size_t length);

}  // namespace engine
