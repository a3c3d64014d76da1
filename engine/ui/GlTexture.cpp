/*
 * Owns one GL texture name together with the context generation it was made in. Upload sets both,
 * Reset clears both and a move hands both over. The name counts only while its generation equals
 * the current one.
 */
#include "engine/ui/GlTexture.h"

#include <epoxy/gl.h>

#include <utility>

#include "engine/render/GlContext.h"

namespace engine {

GlTexture::~GlTexture() { Reset(); }

// The source is left with id 0, so its destructor deletes nothing.
GlTexture::GlTexture(GlTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0u)), generation_(std::exchange(other.generation_, 0u)) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
  if (this != &other) {
    Reset();
    id_ = std::exchange(other.id_, 0u);
    generation_ = std::exchange(other.generation_, 0u);
  }
  return *this;
}

bool GlTexture::valid() const { return id_ != 0 && generation_ == gl::ContextGeneration(); }

void GlTexture::Reset() {
  // In a newer context the same number may name another texture, so a stale name is only
  // forgotten.
  if (id_ != 0 && generation_ == gl::ContextGeneration()) {
    GLuint name = id_;
    glDeleteTextures(1, &name);
  }
  id_ = 0;
  generation_ = 0;
}

bool GlTexture::Upload(int width, int height, const uint8_t* rgba) {
  // Runs before the checks, so a failed upload leaves the object empty.
  Reset();
  if (!gl::ContextAlive() || width <= 0 || height <= 0) return false;
  GLint previous = 0, alignment = 4;
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Only level 0 is uploaded; GL's default mipmapped minifying filter would leave the texture
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
  id_ = name;
  generation_ = gl::ContextGeneration();
  return true;
}

}  // namespace engine
