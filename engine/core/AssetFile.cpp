#include "engine/core/AssetFile.h"

#include <SDL.h>

#include <memory>

namespace engine::AssetFile {
namespace {

template <class Bytes>
bool Read(const std::string& path, Bytes& bytes, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = path + ": cannot be read: " + why;
    return false;
  };
  std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> file(SDL_RWFromFile(path.c_str(), "rb"), SDL_RWclose);
  if (!file) return fail(SDL_GetError());
  Bytes out;
  const Sint64 size = SDL_RWsize(file.get());
  // A hint only: a directory claims the largest size there is.
  if (size > 0 && size < (Sint64{1} << 30)) out.reserve(static_cast<size_t>(size));
  // Read to the end rather than trust the size: some streams (pipes, compressed APK entries) do not
  // know theirs.
  char chunk[64 * 1024];
  SDL_ClearError();
  for (;;) {
    const size_t n = SDL_RWread(file.get(), chunk, 1, sizeof chunk);
    if (n == 0) break;
    out.insert(out.end(), chunk, chunk + n);
  }
  // A read of 0 is the end or an error (a directory opens, then fails to read): SDL tells them apart
  // only by its error text.
  if (const char* why = SDL_GetError(); why && *why) return fail(why);
  bytes = std::move(out);
  return true;
}

}  // namespace

bool ReadAll(const std::string& path, std::string& bytes, std::string* error) { return Read(path, bytes, error); }
bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes, std::string* error) {
  return Read(path, bytes, error);
}

}  // namespace engine::AssetFile
