/*
 * Encrypts and decrypts single 32-byte blocks; chaining and padding are left to the caller. The
 * constructor expands the key into round keys, which EncryptBlock applies from first to last and
 * DecryptBlock from last to first, undoing each step. Both work on a local State and only read the
 * round keys. The S-box tables they share are computed at compile time from the field arithmetic
 * in XTime and Mul.
 */
#include "engine/save/Rijndael256.h"

#include <openssl/crypto.h>  // OPENSSL_cleanse: a wipe the optimiser may not drop

namespace engine {
namespace {

// The state is 4 rows by 8 columns, stored column by column: byte (row r, column c) is at r + 4c.
constexpr std::size_t kColumns = 8;
// Row r moves left by kShift[r] columns; with 8 columns Rijndael uses 1, 3 and 4 (AES uses 1, 2, 3).
constexpr std::size_t kShift[4] = {0, 1, 3, 4};

// Multiplies by x in GF(2^8). A bit shifted out at the top is folded back by xoring 0x1b, so 0x57
// becomes 0xae and 0x80 becomes 0x1b.
constexpr uint8_t XTime(uint8_t x) { return static_cast<uint8_t>((x << 1) ^ ((x & 0x80) ? 0x1b : 0)); }

// Adds up (by xor) the doublings of a that the bits of b select: for b = 0x0e these are 2a, 4a and
// 8a.
constexpr uint8_t Mul(uint8_t a, uint8_t b) {
  uint8_t product = 0;
  while (b) {
    if (b & 1) product ^= a;
    a = XTime(a);
    b >>= 1;
  }
  return product;
}

// The S-box is derived at compile time from its definition (inverse in GF(2^8), then the affine map),
// which leaves no hand-typed table to get wrong.
struct SBoxes {
  std::array<uint8_t, 256> forward{};
  std::array<uint8_t, 256> inverse{};
};

constexpr SBoxes MakeSBoxes() {
  SBoxes boxes;
  for (int x = 0; x < 256; ++x) {
    // Zero has no inverse and keeps 0 here, so that forward[0] becomes 0x63.
    uint8_t inv = 0;
    if (x != 0) {
      // x^254 is the multiplicative inverse in GF(2^8).
      uint8_t power = static_cast<uint8_t>(x);
      inv = 1;
      // Square and multiply: 254 is 11111110 in binary, so bit 0 is skipped and x^2, x^4 up to
      // x^128 are multiplied together.
      for (int bit = 0; bit < 8; ++bit) {
        if ((254 >> bit) & 1) inv = Mul(inv, power);
        power = Mul(power, power);
      }
    }
    auto rotl = [](uint8_t v, int n) { return static_cast<uint8_t>((v << n) | (v >> (8 - n))); };
    const uint8_t s = inv ^ rotl(inv, 1) ^ rotl(inv, 2) ^ rotl(inv, 3) ^ rotl(inv, 4) ^ 0x63;
    boxes.forward[x] = s;
    // The forward box is a permutation, so this fills each entry of the inverse exactly once.
    boxes.inverse[s] = static_cast<uint8_t>(x);
  }
  return boxes;
}

constexpr SBoxes kSBoxes = MakeSBoxes();
constexpr const std::array<uint8_t, 256>& kSBox = kSBoxes.forward;
constexpr const std::array<uint8_t, 256>& kInvSBox = kSBoxes.inverse;
static_assert(kSBox[0x00] == 0x63 && kSBox[0x53] == 0xed && kSBox[0xff] == 0x16);
static_assert(kInvSBox[0x63] == 0x00 && kInvSBox[0x16] == 0xff);

using State = std::array<uint8_t, Rijndael256::kBlockSize>;

// Xor undoes itself, so both directions share this step.
void AddRoundKey(State& s, const uint8_t* roundKey) {
  for (std::size_t i = 0; i < s.size(); ++i) s[i] ^= roundKey[i];
}

void SubBytes(State& s, const std::array<uint8_t, 256>& box) {
  for (auto& b : s) b = box[b];
}

void ShiftRows(State& s) {
  // The copy is needed because a column is read after it may have been overwritten. In row 2,
  // column 6 takes its byte from column (6 + 3) % 8 = 1.
  const State old = s;
  for (std::size_t r = 1; r < 4; ++r)
    for (std::size_t c = 0; c < kColumns; ++c) s[r + 4 * c] = old[r + 4 * ((c + kShift[r]) % kColumns)];
}

void InvShiftRows(State& s) {
  const State old = s;
  // The same index pairs as ShiftRows with the two sides swapped, which puts each byte back.
  for (std::size_t r = 1; r < 4; ++r)
    for (std::size_t c = 0; c < kColumns; ++c) s[r + 4 * ((c + kShift[r]) % kColumns)] = old[r + 4 * c];
}

void MixColumns(State& s) {
  for (std::size_t c = 0; c < kColumns; ++c) {
    uint8_t* col = &s[4 * c];
    const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
    // Each output byte is 2, 3, 1, 1 times the column's bytes, rotated by one place per row; 3a is
    // written as XTime(a) ^ a.
    col[0] = XTime(a0) ^ (XTime(a1) ^ a1) ^ a2 ^ a3;
    col[1] = a0 ^ XTime(a1) ^ (XTime(a2) ^ a2) ^ a3;
    col[2] = a0 ^ a1 ^ XTime(a2) ^ (XTime(a3) ^ a3);
    col[3] = (XTime(a0) ^ a0) ^ a1 ^ a2 ^ XTime(a3);
  }
}

void InvMixColumns(State& s) {
  for (std::size_t c = 0; c < kColumns; ++c) {
    uint8_t* col = &s[4 * c];
    const uint8_t a0 = col[0], a1 = col[1], a2 = col[2], a3 = col[3];
    // These factors form the inverse of the matrix in MixColumns; they are too large for a single
    // XTime, hence Mul.
    col[0] = Mul(a0, 0x0e) ^ Mul(a1, 0x0b) ^ Mul(a2, 0x0d) ^ Mul(a3, 0x09);
    col[1] = Mul(a0, 0x09) ^ Mul(a1, 0x0e) ^ Mul(a2, 0x0b) ^ Mul(a3, 0x0d);
    col[2] = Mul(a0, 0x0d) ^ Mul(a1, 0x09) ^ Mul(a2, 0x0e) ^ Mul(a3, 0x0b);
    col[3] = Mul(a0, 0x0b) ^ Mul(a1, 0x0d) ^ Mul(a2, 0x09) ^ Mul(a3, 0x0e);
  }
}

}  // namespace

Rijndael256::Rijndael256(std::span<const uint8_t, kKeySize> key) {
  // Key schedule in 4-byte words: Nk = 8 key words, Nb * (Nr + 1) = 120 words in all.
  constexpr std::size_t kKeyWords = kKeySize / 4;
  // 32 * 15 / 4 = 120 words, which fill the 480 bytes of roundKeys_ exactly.
  constexpr std::size_t kWords = kBlockSize * (kRounds + 1) / 4;
  uint8_t* w = roundKeys_.data();
  for (std::size_t i = 0; i < kKeySize; ++i) w[i] = key[i];
  uint8_t rcon = 1;
  for (std::size_t i = kKeyWords; i < kWords; ++i) {
    uint8_t t[4] = {w[4 * i - 4], w[4 * i - 3], w[4 * i - 2], w[4 * i - 1]};
    if (i % kKeyWords == 0) {
      // t[0] is overwritten first but still needed for t[3], as the word is rotated by one byte.
      const uint8_t first = t[0];
      t[0] = kSBox[t[1]] ^ rcon;
      t[1] = kSBox[t[2]];
      t[2] = kSBox[t[3]];
      t[3] = kSBox[first];
      // Used 14 times, for words 8 to 112. After 0x80 the doubling wraps to 0x1b.
      rcon = XTime(rcon);
    } else if (i % kKeyWords == 4) {
      // Rijndael adds this substitution halfway through each group for keys longer than six words.
      for (auto& b : t) b = kSBox[b];
    }
    for (std::size_t j = 0; j < 4; ++j) w[4 * i + j] = w[4 * (i - kKeyWords) + j] ^ t[j];
  }
}

Rijndael256::~Rijndael256() { OPENSSL_cleanse(roundKeys_.data(), roundKeys_.size()); }

void Rijndael256::EncryptBlock(std::span<const uint8_t, kBlockSize> in, std::span<uint8_t, kBlockSize> out) const {
  State s;
  for (std::size_t i = 0; i < kBlockSize; ++i) s[i] = in[i];
  AddRoundKey(s, roundKeys_.data());
  for (int round = 1; round < kRounds; ++round) {
    SubBytes(s, kSBox);
    ShiftRows(s);
    MixColumns(s);
    AddRoundKey(s, roundKeys_.data() + kBlockSize * round);
  }
  // The last round has no MixColumns; DecryptBlock relies on that by starting without its inverse.
  SubBytes(s, kSBox);
  ShiftRows(s);
  AddRoundKey(s, roundKeys_.data() + kBlockSize * kRounds);
  for (std::size_t i = 0; i < kBlockSize; ++i) out[i] = s[i];
  OPENSSL_cleanse(s.data(), s.size());
}

void Rijndael256::DecryptBlock(std::span<const uint8_t, kBlockSize> in, std::span<uint8_t, kBlockSize> out) const {
  State s;
  for (std::size_t i = 0; i < kBlockSize; ++i) s[i] = in[i];
  AddRoundKey(s, roundKeys_.data() + kBlockSize * kRounds);
  for (int round = kRounds - 1; round > 0; --round) {
    InvShiftRows(s);
    SubBytes(s, kInvSBox);
    // Encryption mixes before it adds the key, so the key must come off before the mixing is
    // undone.
    AddRoundKey(s, roundKeys_.data() + kBlockSize * round);
    InvMixColumns(s);
  }
  InvShiftRows(s);
  SubBytes(s, kInvSBox);
  AddRoundKey(s, roundKeys_.data());
  for (std::size_t i = 0; i < kBlockSize; ++i) out[i] = s[i];
  // The state holds the decrypted block at this point.
  OPENSSL_cleanse(s.data(), s.size());
}

}  // namespace engine
