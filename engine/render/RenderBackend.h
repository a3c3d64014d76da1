// The drawing half of the renderer. The Renderer decides what each camera sees (the same for every
// backend); a backend turns passes into pixels, or, for the null backend, into nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/render/Shader.h"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  // True when passes become pixels that can be read back.
  virtual bool draws() const = 0;
  // Start of a frame: the screen is cleared to black (what shows where no camera draws).
  virtual void BeginFrame(int screenWidth, int screenHeight) = 0;
  // Before the cameras: fills the shadow map that the frame's lit passes read. False when the
  // backend has none (its passes are then drawn without shadows).
  virtual bool DrawShadowMap(const ShadowPass&) { return false; }
  virtual void DrawPass(const CameraPass& pass, const LightingState& light, const ShaderGlobals& globals) = 0;
  virtual void EndFrame() = 0;
  // RGBA8 rows bottom-up of the screen (target null) or of a render texture; false when nothing can
  // be read.
  virtual bool ReadPixels(RenderTexture* target, int x, int y, int width, int height, std::vector<uint8_t>& out) = 0;
};

class NullBackend final : public RenderBackend {
 public:
  const char* name() const override { return "null"; }
  bool draws() const override { return false; }
  void BeginFrame(int, int) override {}
  bool DrawShadowMap(const ShadowPass&) override { return false; }
  void DrawPass(const CameraPass&, const LightingState&, const ShaderGlobals&) override {}
  void EndFrame() override {}
  bool ReadPixels(RenderTexture*, int, int, int, int, std::vector<uint8_t>&) override { return false; }
};

}  // namespace engine
