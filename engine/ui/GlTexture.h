// GlTexture: an RGBA8 OpenGL texture for the GUI (sprite atlases, the widget font atlas), owned
// RAII. It remembers the GL context it was made in and skips the delete once that context is gone.
#pragma once
#include <cstdint>

namespace engine {

class GlTexture {
 public:
  GlTexture() = default;
  ~GlTexture();
  GlTexture(const GlTexture&) = delete;
  GlTexture& operator=(const GlTexture&) = delete;
  GlTexture(GlTexture&& other) noexcept;
  GlTexture& operator=(GlTexture&& other) noexcept;

  // Uploads `rgba` (rows top first) as a new texture, replacing any previous one. Linear filtering,
  // clamped edges. False when no context is current.
  bool Upload(int width, int height, const uint8_t* rgba);
  void Reset();
  unsigned id() const { return id_; }
  // Made in the live context.
  bool valid() const;

 private:
  unsigned id_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace engine
