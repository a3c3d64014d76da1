/*
 * Turns encoded image bytes into editable RGBA8 pixels and sets up render targets. Load fetches
 * the resource and hands its bytes to LoadFromMemory, which decodes and flips them; a failure at
 * either step returns null with its own reason. GetPixel and SetPixel then work on the same byte
 * array.
 */
#include "engine/render/Texture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Resources.h"

namespace engine {
namespace {
// Clamping first keeps the result within 0 to 255; 0.5 becomes 127.5 and rounds to 128.
uint8_t ToByte(float f) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(f) * 255.0f)); }
}  // namespace

// Uses the base class's sizes, already raised to at least 1, so the buffer is not empty even for a
// zero size.
Texture2D::Texture2D(int width, int height)
    : Texture(width, height), pixels_(static_cast<size_t>(width_) * height_ * 4, 255) {}

std::shared_ptr<Texture2D> Texture2D::LoadFromMemory(const uint8_t* data, size_t size, std::string* error) {
  int w = 0, h = 0, channels = 0;
  // The final 4 requests four channels whatever the file has, which the row size below relies on.
  std::unique_ptr<stbi_uc, void (*)(void*)> img(
      stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4), stbi_image_free);
  if (!img) {
    if (error) *error = stbi_failure_reason() ? stbi_failure_reason() : "not an image";
    return nullptr;
  }
  auto tex = std::make_shared<Texture2D>(w, h);
  // Files store the top row first; GL and our pixel coordinates start at the bottom.
  const size_t row = static_cast<size_t>(w) * 4;
  // In an image three rows high, file row 0 lands in row 2.
  for (int y = 0; y < h; ++y)
    std::memcpy(tex->pixels_.data() + static_cast<size_t>(h - 1 - y) * row, img.get() + static_cast<size_t>(y) * row,
                row);
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view resourcePath, std::string* error) {
  auto bytes = Resources::LoadBytes(resourcePath);
  if (!bytes) {
    if (error) *error = "no resource '" + std::string(resourcePath) + "'";
    return nullptr;
  }
  auto tex = LoadFromMemory(bytes->data(), bytes->size(), error);
  if (tex) {
    tex->resourcePath = std::string(resourcePath);
    tex->name = tex->resourcePath;
  }
  return tex;
}

Color Texture2D::GetPixel(int x, int y) const {
  // Reads outside the image take the nearest edge pixel, while SetPixel ignores writes there.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // At width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

RenderTexture::RenderTexture(int width, int height, int depthBits, RenderTextureFormat format)
    : Texture(width, height), depthBits_(depthBits), format_(format) {
  wrapMode = TextureWrapMode::Clamp;
}

}  // namespace engine
