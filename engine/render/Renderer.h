// Renderer: the system that draws every frame (Render phase). Each frame it takes the enabled base
// cameras by depth, works out what each sees (layers, frustum, materials, outlines, immediate
// draws, debug lines) and hands the passes to its backend:
//   - OpenGL: a forward renderer into the current GL context (one directional light with its
//     shadow map + hemisphere ambient, a sky gradient,
//     lit/unlit, transparency back to front, inverted-hull outlines, overlay cameras over their
//     base with the depth cleared, viewport rectangles, render textures and replacement passes);
//   - null: every camera computation, nothing drawn (headless runs, tests); the draw lists are only
//     made when asked for (KeepDrawListsWithoutPixels).
// Immediate draws (Graphics::DrawMesh) and one-frame debug lines are dropped after each frame.
//
// It starts with the null backend; once the window is there the platform switches it over with
// `Runtime::Get<Renderer>().UseOpenGL(&error)` while a GL context is current, and without a context the
// null backend stays.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/System.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class RenderTexture;

enum class RenderBackendKind { Null, OpenGL, Custom };

struct RenderStats {
  int cameras = 0;        // base cameras drawn
  int passes = 0;         // passes handed to the backend (bases, overlays, depth passes)
  int drawCalls = 0;      // opaque + transparent items over all passes
  int transparent = 0;    // of which blended
  int outlines = 0;       // outline hulls over all passes
  int immediate = 0;      // Graphics::DrawMesh requests consumed this frame
  int culled = 0;         // items outside a camera's view
  int debugLines = 0;     // debug lines drawn (per pass)
  int shadowCasters = 0;  // objects drawn into the light's shadow map
  int64_t triangles = 0;  // over all passes
};

class Renderer final : public System {
 public:
  explicit Renderer(RenderBackendKind kind = RenderBackendKind::Null);
  ~Renderer() override;

  // Switches to OpenGL; needs a current GL 3.3 core (or newer) context. On failure the renderer
  // keeps the null backend and `error` says why.
  bool UseOpenGL(std::string* error = nullptr);
  void UseNull();
  // Any other backend (tests record passes with one).
  void UseBackend(std::unique_ptr<RenderBackend> backend);
  RenderBackendKind backend() const { return kind_; }
  bool drawsPixels() const { return backend_->draws(); }
  // With the null backend nothing reads what each camera would draw, so by default a frame only
  // counts its cameras: no draw lists, culling or sorting. A test or benchmark that asks for the
  // lists (lastFrame()'s counts, depth textures) keeps them.
  void KeepDrawListsWithoutPixels(bool keep) { keepDrawLists_ = keep; }
  bool collectsDrawLists() const { return kind_ != RenderBackendKind::Null || keepDrawLists_; }

  void Render() override;
  void OnComponentDestroyed(Component& c) override;

  // PNG of the screen as drawn this frame (after the GUI pass, before the window swaps). False with
  // the null backend or when the file cannot be written.
  bool SaveScreenshot(const std::string& path);
  // RGBA8 rows bottom-up; empty when nothing can be read.
  std::vector<uint8_t> ReadPixels(int x, int y, int width, int height, RenderTexture* target = nullptr);

  // Called after the cameras have drawn, in the Render phase, in order (the GUI draws here).
  int AddPostRenderHook(std::function<void()> hook);
  void RemovePostRenderHook(int id);

  // Queues, for this frame.
  void QueueMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& matrix, const std::shared_ptr<Material>& material,
                 int layer, Camera* camera);
  void QueueLine(Vector3 a, Vector3 b, Color color, float duration);
  size_t queuedMeshCount() const { return immediate_.size(); }
  size_t queuedLineCount() const { return lines_.size(); }

  const RenderStats& lastFrame() const { return stats_; }
  ShaderGlobals& globals() { return globals_; }
  SceneLook look;  // RenderSettings::current()

 private:
  struct Immediate {
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    Matrix4x4 matrix;
    int layer = 0;
    Ref<Camera> camera;
    bool forAnyCamera = true;
  };
  struct Visible;  // per-frame scene item, shared by every camera
  void CollectScene(std::vector<Visible>& out);
  void BuildPass(const Camera& cam, const Camera& viewportOf, const std::vector<Visible>& scene, CameraPass& pass);
  void DrawShadows(const std::vector<Visible>& scene, LightingState& light);
  void DrawCamera(Camera& cam, const std::vector<Visible>& scene, const LightingState& light);
  void DrawDepthTextures(Camera& cam, const std::vector<Visible>& scene, const LightingState& light);
  void Submit(CameraPass& pass, const LightingState& light);

  RenderBackendKind kind_ = RenderBackendKind::Null;
  std::unique_ptr<RenderBackend> backend_;
  std::vector<Immediate> immediate_;
  std::vector<DebugLine> lines_;
  std::vector<std::pair<int, std::function<void()>>> hooks_;
  int nextHook_ = 0;
  bool keepDrawLists_ = false;
  RenderStats stats_;
  ShaderGlobals globals_;
  std::unordered_map<const Camera*, std::shared_ptr<RenderTexture>> depthTextures_;
};

}  // namespace engine
