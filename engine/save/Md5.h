// MD5 digests (file fingerprints, not security): feed bytes in pieces, then take the 16-byte digest.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct evp_md_ctx_st;

namespace engine {

class Md5 {
 public:
  using Digest = std::array<uint8_t, 16>;

  Md5();
  ~Md5();
  Md5(const Md5&) = delete;
  Md5& operator=(const Md5&) = delete;

  void Update(std::span<const uint8_t> bytes);
  // Ends this digest; the object may not be updated afterwards.
  Digest Final();

  static Digest Of(std::span<const uint8_t> bytes);
  static std::string ToHex(const Digest& digest, bool upperCase);

 private:
  struct Free {
    void operator()(evp_md_ctx_st* ctx) const;
  };
  std::unique_ptr<evp_md_ctx_st, Free> ctx_;
};

}  // namespace engine
