// Bytes from the operating system's cryptographic generator: salts and IVs must never repeat or be
// guessable, so the seedable engine::Random (which replays runs) is no use here.
#pragma once
#include <cstdint>
#include <span>

namespace engine {

// Throws std::runtime_error when the generator cannot deliver (never silently weaker bytes).
void SecureRandomBytes(std::span<uint8_t> out);

}  // namespace engine
