#include "engine/save/Base64.h"

#include <openssl/evp.h>

#include <array>
#include <limits>
#include <stdexcept>

namespace engine {
namespace {

constexpr uint8_t kInvalid = 0xff;

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::array<uint8_t, 256> table{};
  table.fill(kInvalid);
  for (std::size_t i = 0; i < alphabet.size(); ++i) table[static_cast<uint8_t>(alphabet[i])] = static_cast<uint8_t>(i);
  return table;
}

constexpr std::array<uint8_t, 256> kDecode = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::span<const uint8_t> bytes) {
  if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) / 4 * 3 - 3)
    throw std::length_error("Base64Encode: input too large");
  std::string text(4 * ((bytes.size() + 2) / 3), '\0');
  // EVP_EncodeBlock writes a terminating NUL past the text; the string's own terminator slot holds it.
  const int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
  // Decoded by hand: EVP_DecodeBlock accepts malformed padding and reports padding bytes as data.
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t q = 0; q < text.size(); q += 4) {
    const bool last = q + 4 == text.size();
    std::size_t padding = 0;
    if (last) padding = (text[q + 3] == '=') + (text[q + 3] == '=' && text[q + 2] == '=');
    uint32_t bits = 0;
    for (std::size_t i = 0; i < 4 - padding; ++i) {
      const uint8_t v = kDecode[static_cast<uint8_t>(text[q + i])];
      if (v == kInvalid) return std::nullopt;
      bits |= static_cast<uint32_t>(v) << (18 - 6 * i);
    }
    out.push_back(static_cast<uint8_t>(bits >> 16));
    if (padding < 2) out.push_back(static_cast<uint8_t>(bits >> 8));
    if (padding < 1) out.push_back(static_cast<uint8_t>(bits));
    // A canonical encoder leaves the bits below the last whole byte at zero.
    if ((padding == 1 && (bits & 0xff) != 0) || (padding == 2 && (bits & 0xffff) != 0)) return std::nullopt;
  }
  return out;
}

}  // namespace engine
