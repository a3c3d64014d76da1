// Textures: a CPU image (Texture2D, RGBA8, rows bottom-up as GL reads them) or a render target
// (RenderTexture). The GPU copy is made by the backend on first use.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/render/GpuResource.h"

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
 public:
  virtual ~Texture() = default;
  int width() const { return width_; }
  int height() const { return height_; }
  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  uint64_t version() const { return version_; }

  mutable std::unique_ptr<GpuResource> gpu;

 protected:
  Texture(int width, int height) : width_(width > 0 ? width : 1), height_(height > 0 ? height : 1) {}
  int width_, height_;
  uint64_t version_ = 1;
};

class Texture2D final : public Texture {
 public:
  Texture2D(int width, int height);  // opaque white
  // PNG/JPEG/... through stb_image, from a resource path ("Textures/water"); nullptr when absent or
  // not an image, with the reason in `error`.
  static std::shared_ptr<Texture2D> Load(std::string_view resourcePath, std::string* error = nullptr);
  static std::shared_ptr<Texture2D> LoadFromMemory(const uint8_t* data, size_t size, std::string* error = nullptr);

  // (0, 0) is the bottom-left pixel. Changes reach the GPU after Apply().
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  void Apply() { ++version_; }
  // The resource path it was loaded from (scene files write this).
  std::string resourcePath;

 private:
  std::vector<uint8_t> pixels_;
};

enum class RenderTextureFormat { ARGB32, ARGBHalf };

class RenderTexture final : public Texture {
 public:
  // depthBits 0 means no depth buffer; 16, 24 and 32 give a depth texture the level shaders can read.
  RenderTexture(int width, int height, int depthBits = 24, RenderTextureFormat format = RenderTextureFormat::ARGB32);
  int depth() const { return depthBits_; }
  RenderTextureFormat format() const { return format_; }
  // GPU storage is made on first use; Release frees it (it is made again when next drawn into).
  bool Create() { return true; }
  void Release() { gpu.reset(); }

 private:
  int depthBits_;
  RenderTextureFormat format_;
};

}  // namespace engine
