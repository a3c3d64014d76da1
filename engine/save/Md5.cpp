/*
 * Wraps an OpenSSL digest context: the constructor starts the digest, Update feeds it and Final
 * takes the result. Of runs that sequence for a single buffer, and a failing library call throws.
 */
#include "engine/save/Md5.h"

#include <openssl/evp.h>

#include <stdexcept>

namespace engine {

// Defined here because the header only forward-declares the context type.
void Md5::Free::operator()(evp_md_ctx_st* ctx) const { EVP_MD_CTX_free(ctx); }

Md5::Md5() : ctx_(EVP_MD_CTX_new()) {
  if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), EVP_md5(), nullptr) != 1) throw std::runtime_error("MD5 unavailable");
}

Md5::~Md5() = default;

void Md5::Update(std::span<const uint8_t> bytes) {
  if (EVP_DigestUpdate(ctx_.get(), bytes.data(), bytes.size()) != 1) throw std::runtime_error("MD5 update failed");
}

Md5::Digest Md5::Final() {
  Digest digest{};
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(ctx_.get(), digest.data(), &length) != 1 || length != digest.size())
    throw std::runtime_error("MD5 final failed");
  return digest;
}

Md5::Digest Md5::Of(std::span<const uint8_t> bytes) {
  Md5 md5;
  md5.Update(bytes);
  return md5.Final();
}

std::string Md5::ToHex(const Digest& digest, bool upperCase) {
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * digest.size());
  for (uint8_t b : digest) {
    // The high half goes first and zeros are kept, so 0x0a gives "0a" and a digest gives 32
    // characters.
    hex.push_back(digits[b >> 4]);
    hex.push_back(digits[b & 0xf]);
  }
  return hex;
}

}  // namespace engine
