// Camera: a view of the scene. Perspective (vertical fieldOfView in degrees) or orthographic
// (orthographicSize = half the view height in world units), clip planes, a viewport rectangle in
// normalised screen coordinates (origin bottom-left), a drawing depth (lower first), clear settings,
// a culling mask of layers, and a render type: Base cameras draw on their own, Overlay cameras only
// as part of a base camera's stack, over its image with the depth buffer cleared.
//
// Screen points are pixels with the origin at the bottom left; their z is the distance in world
// units in front of the camera. The view space is OpenGL's (looking down -z): worldToCameraMatrix
// mirrors our left-handed +z-forward world into it.
#pragma once
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"

namespace engine {

class RenderTexture;
class Shader;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
std::span<const char* const> EnumNames(CameraClearFlags);

enum class CameraRenderType { Base, Overlay };
std::span<const char* const> EnumNames(CameraRenderType);

// Extra textures a camera renders before its own image, a flag set (values as game data writes them).
enum class DepthTextureMode : int { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
  return static_cast<DepthTextureMode>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr DepthTextureMode operator&(DepthTextureMode a, DepthTextureMode b) {
  return static_cast<DepthTextureMode>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(DepthTextureMode set, DepthTextureMode flag) { return (set & flag) != DepthTextureMode::None; }

class Camera final : public Component {
 public:
  Camera();
  ~Camera() override;

  float fieldOfView = 60.0f;
  float orthographicSize = 5.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float depth = 0.0f;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;  // Skybox clears to backgroundColor
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
  Rect rect{0, 0, 1, 1};
  int cullingMask = -1;  // every layer
  CameraRenderType renderType = CameraRenderType::Base;
  // Overlay cameras drawn after this (base) camera, in order, into its viewport.
  std::vector<Ref<Camera>> cameraStack;
  DepthTextureMode depthTextureMode = DepthTextureMode::None;
  // Draw into this texture instead of the screen.
  std::shared_ptr<RenderTexture> targetTexture;

  // The projection: computed from the fields above unless a matrix was set, which then stays until
  // ResetProjectionMatrix.
  Matrix4x4 projectionMatrix() const;
  void set_projectionMatrix(const Matrix4x4& m);
  void ResetProjectionMatrix() { customProjection_ = false; }
  bool hasCustomProjection() const { return customProjection_; }
  // What the fields alone give, whatever was set (for the camera's own aspect, or another one).
  Matrix4x4 CalculateProjectionMatrix() const { return CalculateProjectionMatrix(aspect()); }
  Matrix4x4 CalculateProjectionMatrix(float aspect) const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

  // The viewport in pixels of the screen (or of the target texture).
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the screen point.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  // Replacement rendering: every object is drawn with `shader`; with a tag ("RenderType"), only
  // objects whose material's value of that tag is one the shader has.
  void SetReplacementShader(std::shared_ptr<Shader> shader, std::string replacementTag);
  void ResetReplacementShader();
  const std::shared_ptr<Shader>& replacementShader() const { return replacementShader_; }
  const std::string& replacementTag() const { return replacementTag_; }

  // Every setting of `other` (projection, clear, viewport, depth, mask, render type, target,
  // replacement), but not its camera stack nor its transform.
  void CopyFrom(const Camera& other);

  // The first enabled camera whose object is tagged "MainCamera"; nullptr when there is none.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static std::vector<Camera*> allCameras();
  static int allCamerasCount();

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Matrix4x4 ViewProjection() const { return projectionMatrix() * worldToCameraMatrix(); }
  Vector3 Unproject(Vector3 viewport) const;
  bool customProjection_ = false;
  Matrix4x4 projection_;
  std::shared_ptr<Shader> replacementShader_;
  std::string replacementTag_;
};

}  // namespace engine
