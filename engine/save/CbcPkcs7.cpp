/*
 * Encrypts and decrypts whole buffers by chaining 32-byte blocks: each block is mixed with the
 * ciphertext block before it, the first with the IV. Both directions need the same cipher key and
 * IV.
 */
#include "engine/save/CbcPkcs7.h"

#include <algorithm>

namespace engine {

namespace {
constexpr std::size_t kBlock = Rijndael256::kBlockSize;
}

std::vector<uint8_t> EncryptCbcPkcs7(const Rijndael256& cipher, CbcIv iv, std::span<const uint8_t> plaintext) {
  // Five bytes get 27 of padding; 32 bytes get a whole extra block, so the last byte is a pad
  // count in either case.
  const std::size_t pad = kBlock - plaintext.size() % kBlock;
  std::vector<uint8_t> out(plaintext.begin(), plaintext.end());
  out.insert(out.end(), pad, static_cast<uint8_t>(pad));
  const uint8_t* previous = iv.data();
  for (std::size_t offset = 0; offset < out.size(); offset += kBlock) {
    std::span<uint8_t, kBlock> block(out.data() + offset, kBlock);
    for (std::size_t i = 0; i < kBlock; ++i) block[i] ^= previous[i];
    cipher.EncryptBlock(block, block);
    // The block was encrypted in place, so this points at ciphertext, which later rounds leave
    // alone.
    previous = block.data();
  }
  return out;
}

std::optional<std::vector<uint8_t>> DecryptCbcPkcs7(const Rijndael256& cipher, CbcIv iv,
                                                    std::span<const uint8_t> ciphertext) {
  if (ciphertext.empty() || ciphertext.size() % kBlock != 0) return std::nullopt;
  std::vector<uint8_t> out(ciphertext.size());
  const uint8_t* previous = iv.data();
  for (std::size_t offset = 0; offset < ciphertext.size(); offset += kBlock) {
    std::span<const uint8_t, kBlock> in(ciphertext.data() + offset, kBlock);
    std::span<uint8_t, kBlock> block(out.data() + offset, kBlock);
    cipher.DecryptBlock(in, block);
    for (std::size_t i = 0; i < kBlock; ++i) block[i] ^= previous[i];
    // Chains from the input, because the output block now holds plaintext.
    previous = in.data();
  }
  const uint8_t pad = out.back();
  // This range check must come first: it keeps the scan below inside the last block.
  if (pad == 0 || pad > kBlock) return std::nullopt;
  if (!std::all_of(out.end() - pad, out.end(), [pad](uint8_t b) { return b == pad; })) return std::nullopt;
  out.resize(out.size() - pad);
  return out;
}

}  // namespace engine
