// Standard Base64 (RFC 4648 alphabet, '=' padding, no line breaks). Decoding is strict: the length is
// a multiple of 4, padding appears only at the very end, and the bits a padded quad leaves unused
// are zero. So every byte string has exactly one accepted text, and a truncated or edited text is
// refused instead of decoding to something shorter.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string Base64Encode(std::span<const uint8_t> bytes);

// None when the text is not canonical Base64.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine
