// libmcrypt's rijndael-256, loaded at run time: a second implementation written by other hands,
// used only to check ours. Its few entry points are declared here rather than taken from <mcrypt.h>,
// so the suite builds without the library and the tests that need it skip.
#pragma once
#include <dlfcn.h>

#include <cstdint>
#include <string>
#include <vector>

namespace save_test {

class Mcrypt {
  using Handle = void*;  // MCRYPT, an opaque stream pointer; null on failure
  using OpenFn = Handle (*)(char* algorithm, char* algorithmDir, char* mode, char* modeDir);
  using InitFn = int (*)(Handle td, void* key, int keyLength, void* iv);
  using CryptFn = int (*)(Handle td, void* data, int length);
  using HandleFn = int (*)(Handle td);

 public:
  Mcrypt() : lib_(dlopen("libmcrypt.so.4", RTLD_NOW | RTLD_LOCAL)) {
    if (!lib_) lib_ = dlopen("libmcrypt.so", RTLD_NOW | RTLD_LOCAL);
    if (!lib_) return;
    open_ = reinterpret_cast<decltype(open_)>(dlsym(lib_, "mcrypt_module_open"));
    init_ = reinterpret_cast<decltype(init_)>(dlsym(lib_, "mcrypt_generic_init"));
    encrypt_ = reinterpret_cast<decltype(encrypt_)>(dlsym(lib_, "mcrypt_generic"));
    decrypt_ = reinterpret_cast<decltype(decrypt_)>(dlsym(lib_, "mdecrypt_generic"));
    deinit_ = reinterpret_cast<decltype(deinit_)>(dlsym(lib_, "mcrypt_generic_deinit"));
    close_ = reinterpret_cast<decltype(close_)>(dlsym(lib_, "mcrypt_module_close"));
  }
  ~Mcrypt() {
    if (lib_) dlclose(lib_);
  }
  Mcrypt(const Mcrypt&) = delete;
  Mcrypt& operator=(const Mcrypt&) = delete;

  bool available() const { return lib_ && open_ && init_ && encrypt_ && decrypt_ && deinit_ && close_; }

  // Rijndael-256 over whole blocks (no padding) in "ecb" or "cbc" mode; the IV is ignored by ECB.
  std::vector<uint8_t> Run(const char* mode, bool encrypt, std::vector<uint8_t> key, std::vector<uint8_t> iv,
                           std::vector<uint8_t> data) const {
    char algorithm[] = "rijndael-256";
    std::string modeName = mode;
    Handle td = open_(algorithm, nullptr, modeName.data(), nullptr);
    if (!td) return {};
    if (iv.empty()) iv.assign(32, 0);
    if (init_(td, key.data(), static_cast<int>(key.size()), iv.data()) < 0) {
      close_(td);
      return {};
    }
    (encrypt ? encrypt_ : decrypt_)(td, data.data(), static_cast<int>(data.size()));
    deinit_(td);
    close_(td);
    return data;
  }

 private:
  void* lib_;
  OpenFn open_ = nullptr;
  InitFn init_ = nullptr;
  CryptFn encrypt_ = nullptr;
  CryptFn decrypt_ = nullptr;
  HandleFn deinit_ = nullptr;
  HandleFn close_ = nullptr;
};

}  // namespace save_test
