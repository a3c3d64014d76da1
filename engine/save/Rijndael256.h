// Rijndael with a 256-bit block and a 256-bit key (14 rounds). This is not AES: AES is Rijndael with
// the block fixed at 128 bits, and our save files use the wider block, which no packaged library
// offers. Byte-oriented over two constant S-box tables; a save encrypts a few hundred bytes, so
// clarity beats speed here. Round keys are wiped when the object goes.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {

class Rijndael256 {
 public:
  static constexpr std::size_t kBlockSize = 32;
  static constexpr std::size_t kKeySize = 32;
  static constexpr int kRounds = 14;

  explicit Rijndael256(std::span<const uint8_t, kKeySize> key);
  ~Rijndael256();
  Rijndael256(const Rijndael256&) = delete;
  Rijndael256& operator=(const Rijndael256&) = delete;

  // One block in place of another; `in` and `out` may be the same buffer.
  void EncryptBlock(std::span<const uint8_t, kBlockSize> in, std::span<uint8_t, kBlockSize> out) const;
  void DecryptBlock(std::span<const uint8_t, kBlockSize> in, std::span<uint8_t, kBlockSize> out) const;

 private:
  std::array<uint8_t, kBlockSize*(kRounds + 1)> roundKeys_{};
};

}  // namespace engine
