// Rijndael-256, CBC with PKCS#7, strict Base64 and PBKDF2: known answers and a second implementation.
#include <gtest/gtest.h>

#include <random>

#include "engine/save/Base64.h"
#include "engine/save/CbcPkcs7.h"
#include "engine/save/Md5.h"
#include "engine/save/Pbkdf2.h"
#include "engine/save/Rijndael256.h"
#include "tests/save/Mcrypt.h"
#include "tests/save/SaveTestSupport.h"

namespace {

using save_test::FromHex;
using save_test::ToHex;

// Checks the save format's building blocks one by one: the 32-byte block cipher, CBC with padding,
// Base64, key derivation and MD5. Fixed answers pin the results, and where libmcrypt can be
// loaded, random inputs are compared with it as well. The small helpers wrap the span-based cipher
// interface in vectors, so that a test can pass and compare whole buffers. The random generators
// have fixed seeds, so a failing input comes back on the next run.
std::vector<uint8_t> Encrypt(const std::vector<uint8_t>& key, const std::vector<uint8_t>& block) {
  engine::Rijndael256 cipher(std::span<const uint8_t, 32>(key.data(), 32));
  std::vector<uint8_t> out(32);
  cipher.EncryptBlock(std::span<const uint8_t, 32>(block.data(), 32), std::span<uint8_t, 32>(out.data(), 32));
  return out;
}

// The fixed-size spans are built from a bare pointer and the count 32, so key and block must each
// hold at least 32 bytes; a shorter vector would be read past its end.
std::vector<uint8_t> Decrypt(const std::vector<uint8_t>& key, const std::vector<uint8_t>& block) {
  engine::Rijndael256 cipher(std::span<const uint8_t, 32>(key.data(), 32));
  std::vector<uint8_t> out(32);
  cipher.DecryptBlock(std::span<const uint8_t, 32>(block.data(), 32), std::span<uint8_t, 32>(out.data(), 32));
  return out;
}

// The generator is taken by reference so that each call moves it on; a copy would hand out the
// same bytes again. Each byte is the low 8 bits of one draw.
std::vector<uint8_t> RandomBytes(std::mt19937& random, std::size_t n) {
  std::vector<uint8_t> bytes(n);
  for (auto& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

TEST(Rijndael256, KnownAnswersBothWays) {
  struct Case {
    const char* key;
    const char* plain;
    const char* cipher;
  };
  const Case cases[] = {
      {"2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe",
       "3243f6a8885a308d313198a2e03707344a4093822299f31d0082efa98ec4e6c8",
       "a49406115dfb30a40418aafa4869b7c6a886ff31602a7dd19c889dc64f7e4e7a"},
      {"8000000000000000000000000000000000000000000000000000000000000000",
       "0000000000000000000000000000000000000000000000000000000000000000",
       "e62abce069837b65309be4eda2c0e149fe56c07b7082d3287f592c4a4927a277"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToHex(Encrypt(FromHex(c.key), FromHex(c.plain))), c.cipher) << c.key;
    EXPECT_EQ(ToHex(Decrypt(FromHex(c.key), FromHex(c.cipher))), c.plain) << c.key;
  }
}

TEST(Rijndael256, AgreesWithLibmcryptInEcbAndCbc) {
  save_test::Mcrypt mcrypt;
  if (!mcrypt.available()) GTEST_SKIP() << "libmcrypt not installed";
  std::mt19937 random(7);
  for (int trial = 0; trial < 50; ++trial) {
    const auto key = RandomBytes(random, 32);
    const auto iv = RandomBytes(random, 32);
    const auto block = RandomBytes(random, 32);
    // The empty IV is replaced by 32 zero bytes inside Run, and ECB does not use it.
    EXPECT_EQ(Encrypt(key, block), mcrypt.Run("ecb", true, key, {}, block));

    // Lengths run from 0 to 199, which takes in empty, partial and whole-block plaintexts.
    const auto plain = RandomBytes(random, random() % 200);
    engine::Rijndael256 cipher(std::span<const uint8_t, 32>(key.data(), 32));
    const engine::CbcIv ivSpan(iv.data(), 32);
    const std::vector<uint8_t> ours = engine::EncryptCbcPkcs7(cipher, ivSpan, plain);
    std::vector<uint8_t> padded = plain;
    // Run does not pad, so the padding is added by hand. For 40 bytes, 40 % 32 = 8 and 24 bytes of
    // value 24 follow; for 64 bytes the remainder is 0 and a whole block of 32s follows.
    padded.insert(padded.end(), 32 - plain.size() % 32, static_cast<uint8_t>(32 - plain.size() % 32));
    EXPECT_EQ(ours, mcrypt.Run("cbc", true, key, iv, padded));
    EXPECT_EQ(engine::DecryptCbcPkcs7(cipher, ivSpan, ours), plain);
  }
}

TEST(CbcPkcs7, RefusesCiphertextThatDoesNotEndInValidPadding) {
  const std::vector<uint8_t> key(32, 0x11), iv(32, 0x22);
  engine::Rijndael256 cipher(std::span<const uint8_t, 32>(key.data(), 32));
  const engine::CbcIv ivSpan(iv.data(), 32);
  // A raw block encrypting a chosen last plaintext block: CBC with our own padding check on top.
  auto withLastBlock = [&](std::vector<uint8_t> last) {
    // CBC encrypts the first block as E(plain XOR iv). Doing the XOR here means that decrypting
    // this single block gives back exactly the chosen bytes, bad padding included.
    for (std::size_t i = 0; i < 32; ++i) last[i] ^= iv[i];
    std::vector<uint8_t> out(32);
    cipher.EncryptBlock(std::span<const uint8_t, 32>(last.data(), 32), std::span<uint8_t, 32>(out.data(), 32));
    return out;
  };
  // The last byte gives the padding length, which must lie in 1 to 32. This block says 0 and the
  // next says 33. The third says 4, so bytes 28 to 31 should all be 4, but byte 29 is 5.
  std::vector<uint8_t> zeroPad(32, 0x41);
  zeroPad[31] = 0;
  std::vector<uint8_t> tooLong(32, 33);
  std::vector<uint8_t> uneven(32, 4);
  uneven[29] = 5;
  for (const auto& last : {zeroPad, tooLong, uneven})
    EXPECT_FALSE(engine::DecryptCbcPkcs7(cipher, ivSpan, withLastBlock(last))) << ToHex(last);
  std::vector<uint8_t> full(32, 32);  // a whole block of padding is the encoding of empty plaintext
  EXPECT_EQ(engine::DecryptCbcPkcs7(cipher, ivSpan, withLastBlock(full)), std::vector<uint8_t>{});

  // 40 bytes are padded to 64, so dropping one byte leaves 63, which is not a whole number of
  // blocks. Empty input is refused too, since even an empty plaintext encrypts to one block.
  const std::vector<uint8_t> good = engine::EncryptCbcPkcs7(cipher, ivSpan, std::vector<uint8_t>(40, 7));
  EXPECT_FALSE(engine::DecryptCbcPkcs7(cipher, ivSpan, {}));
  EXPECT_FALSE(engine::DecryptCbcPkcs7(cipher, ivSpan, std::span(good).first(good.size() - 1)));
}

TEST(Base64, DecodesOnlyCanonicalText) {
  struct Case {
    const char* text;
    bool valid;
    const char* bytesHex;
  };
  const Case cases[] = {
      {"", true, ""},           {"Zg==", true, "66"},   {"Zm8=", true, "666f"},
      {"Zm9v", true, "666f6f"}, {"+/8=", true, "fbff"}, {"Zm9", false, ""},  // not a whole quad
      {"Zm9v\n", false, ""},                                                 // no line breaks
      {"Zh==", false, ""},                                                   // unused bits set
      {"Zm9=", false, ""},                                                   // unused bits set
      {"YW=j", false, ""},                                                   // padding inside a quad
      {"Zg==Zm9v", false, ""},                                               // padding before the end
      {"Z===", false, ""},                                                   // three padding characters
      {"====", false, ""},      {"Zm-v", false, ""},                         // URL alphabet is not ours
  };
  for (const Case& c : cases) {
    const auto decoded = engine::Base64Decode(c.text);
    EXPECT_EQ(decoded.has_value(), c.valid) << '"' << c.text << '"';
    if (decoded && c.valid) {
      EXPECT_EQ(ToHex(*decoded), c.bytesHex) << c.text;
    }
  }
  std::mt19937 random(3);
  // Lengths 0 to 69 cover every remainder modulo 3, and so endings with no, one and two padding
  // characters.
  for (std::size_t n = 0; n < 70; ++n) {
    const auto bytes = RandomBytes(random, n);
    EXPECT_EQ(engine::Base64Decode(engine::Base64Encode(bytes)), bytes) << n;
  }
}

TEST(Pbkdf2HmacSha1, MatchesTheSaveVectorKey) {
  // The salt is the bytes 0 to 31 in order. SHA-1 yields 20 bytes per block, so a 32-byte key
  // needs two derived blocks and takes only 12 bytes of the second.
  std::vector<uint8_t> salt(32);
  for (int i = 0; i < 32; ++i) salt[i] = static_cast<uint8_t>(i);
  EXPECT_EQ(ToHex(engine::Pbkdf2HmacSha1("k!t*pw&z#q", salt, 1000, 32)),
            "9908664dcdfd78af9757a28aded29e52f855cc85083919f64c1dd919c7b10403");
}

TEST(Md5, DigestsInPiecesAsAtOnce) {
  const std::string text = "The quick brown fox jumps over the lazy dog";
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  EXPECT_EQ(engine::Md5::ToHex(engine::Md5::Of(bytes), false), "9e107d9d372bb6826bd81d3542a419d6");
  engine::Md5 pieces;
  // The 43 bytes are split into 10 and 33, both shorter than MD5's 64-byte block, so Update has to
  // carry a partial block from one call to the next. The flag of ToHex selects upper case.
  pieces.Update(bytes.first(10));
  pieces.Update(bytes.subspan(10));
  EXPECT_EQ(engine::Md5::ToHex(pieces.Final(), true), "9E107D9D372BB6826BD81D3542A419D6");
}

}  // namespace
