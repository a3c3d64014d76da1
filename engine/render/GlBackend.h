// The OpenGL 3.3 core backend: a forward renderer into the current context (see Renderer.h).
// Culls back faces with clockwise fronts (our meshes' winding), flipping for mirrored objects.
#pragma once
#include <memory>
#include <string>

#include "engine/render/GlProgram.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Material;
class Mesh;
class Texture;

class GlBackend final : public RenderBackend {
 public:
  // Null with the reason when the context is missing or a program does not build.
  static std::unique_ptr<GlBackend> Create(std::string* error);
  ~GlBackend() override;

  const char* name() const override { return "opengl"; }
  bool draws() const override { return true; }
  void BeginFrame(int screenWidth, int screenHeight) override;
  void DrawPass(const CameraPass& pass, const LightingState& light, const ShaderGlobals& globals) override;
  bool DrawShadowMap(const ShadowPass& pass) override;
  void EndFrame() override;
  bool ReadPixels(RenderTexture* target, int x, int y, int width, int height, std::vector<uint8_t>& out) override;

 private:
  GlBackend() = default;
  bool Init(std::string* error);
  bool BindTarget(RenderTexture* target);
  GLuint MeshVao(const Mesh& mesh, GLsizei& indexCount);
  GLuint TextureId(const Texture& texture, bool depth);
  void DrawItems(const CameraPass& pass, const std::vector<DrawItem>& items, const LightingState& light,
                 const ShaderGlobals& globals);
  // The lit program for an item: its shadow kind (0 none, 1 hard, 2 soft), grid and main texture.
  GlProgram& Surface(int shadows, bool grid, bool textured) {
    return surface_[(shadows * 2 + (grid ? 1 : 0)) * 2 + (textured ? 1 : 0)];
  }
  bool IsSurface(const GlProgram* p) const { return p >= surface_ && p < surface_ + kSurfaces; }
  void DrawLines(const CameraPass& pass);

  void DrawSky(const CameraPass& pass);

  bool ShadowTarget(int resolution);

  static constexpr int kSurfaces = 12;
  GlProgram surface_[kSurfaces];
  GlProgram water_[2];  // without and with the sun's shadows
  GlProgram normals_, outline_, lines_, sky_, depth_;
  GLuint shadowFbo_ = 0, shadowTex_ = 0;  // a depth texture compared on sampling
  int shadowResolution_ = 0;
  GLuint lineVao_ = 0, lineVbo_ = 0;
  GLuint emptyVao_ = 0;  // draws whose vertices come from gl_VertexID
  GLuint whiteTex_ = 0;
  uint64_t generation_ = 0;
  int screenWidth_ = 1, screenHeight_ = 1;
  bool reportedError_ = false;
};

}  // namespace engine
