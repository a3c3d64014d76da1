/*
 * Turns a camera's fields and its object's pose into matrices, a pixel rectangle and point
 * conversions, and keeps the list of enabled cameras behind main() and allCameras(). World points
 * go through projection times view to viewport coordinates, and pixelRect() then places those on
 * the screen or target texture; the opposite conversions run the same chain backwards. Matrices
 * and rectangles are worked out anew on each call, so a changed field or transform counts at once,
 * except while a custom projection is set.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

constexpr std::array<const char*, 4> kClearNames = {"Skybox", "SolidColor", "Depth", "Nothing"};
constexpr std::array<const char*, 2> kRenderTypeNames = {"Base", "Overlay"};

// Enabled cameras in enabling order. Cameras leave it when disabled or freed.
std::vector<Camera*>& Registry() {
  // Built on the first call, so it does not depend on the order in which static objects of
  // different files are initialised. The pointers do not own their cameras.
  static std::vector<Camera*> cameras;
  return cameras;
}

void Unregister(Camera* c) {
  auto& r = Registry();
  // Keeps the order of the others and does nothing for a camera that is not listed, so OnDisable
  // and the destructor can both call it.
  r.erase(std::remove(r.begin(), r.end(), c), r.end());
}

}  // namespace

// The unnamed argument only selects the overload by its type; its value is not read.
std::span<const char* const> EnumNames(CameraClearFlags) { return kClearNames; }
std::span<const char* const> EnumNames(CameraRenderType) { return kRenderTypeNames; }

Camera::Camera() = default;
// The list holds raw pointers, so an entry left behind here would dangle in main() and
// allCameras().
Camera::~Camera() { Unregister(this); }

void Camera::OnEnable() {
  auto& r = Registry();
  // A camera enabled twice keeps its first place and is listed once.
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}
void Camera::OnDisable() { Unregister(this); }

Matrix4x4 Camera::CalculateProjectionMatrix(float a) const {
  // The half height is fixed and the width follows the aspect: size 5 with aspect 2 shows -10 to
  // 10 across and -5 to 5 up.
  if (orthographic)
    return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                            nearClipPlane, farClipPlane);
  return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::projectionMatrix() const { return customProjection_ ? projection_ : CalculateProjectionMatrix(); }

void Camera::set_projectionMatrix(const Matrix4x4& m) {
  projection_ = m;
  customProjection_ = true;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // Scale is ignored, as cameras do: only the pose matters.
  const Transform& t = transform();
  Matrix4x4 pose = Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one());
  // The inverse pose is applied first, then z is flipped: a point 5 units ahead has local z 5 and
  // view z -5.
  return Matrix4x4::Scale({1, 1, -1}) * pose.inverse();
}

Rect Camera::pixelRect() const {
  float w = targetTexture ? static_cast<float>(targetTexture->width()) : static_cast<float>(Screen::width());
  float h = targetTexture ? static_cast<float>(targetTexture->height()) : static_cast<float>(Screen::height());
  // The edges are clamped, not the size: x -0.25 with width 0.5 becomes 0 to 0.25, which is 200
  // pixels of an 800 pixel screen.
  float x0 = Mathf::Clamp01(rect.x), x1 = Mathf::Clamp01(rect.x + rect.width);
  float y0 = Mathf::Clamp01(rect.y), y1 = Mathf::Clamp01(rect.y + rect.height);
  return {x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h};
}

// Rounded and at least 1, so even an empty viewport gives a usable size; pixelRect() keeps the
// exact fraction.
int Camera::pixelWidth() const { return std::max(1, static_cast<int>(std::lround(pixelRect().width))); }
int Camera::pixelHeight() const { return std::max(1, static_cast<int>(std::lround(pixelRect().height))); }
float Camera::aspect() const {
  Rect r = pixelRect();
  // An empty viewport gives 1 instead of a division by zero in the projection.
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector4 clip = ViewProjection() * Vector4(world, 1.0f);
  // Under perspective w is 0 in the camera's own plane, so the division needs a floor. Behind the
  // camera w is negative and x and y come out mirrored; callers can tell by the negative z.
  float w = std::fabs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

Vector3 Camera::Unproject(Vector3 ndc) const { return ViewProjection().inverse().MultiplyPoint(ndc); }

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  // The depth of a point `z` in front of the camera, through this projection.
  Vector4 clip = projectionMatrix() * Vector4(0, 0, -viewport.z, 1);
  float ndcZ = std::fabs(clip.w) < 1e-12f ? 0.0f : clip.z / clip.w;
  return Unproject({viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f, ndcZ});
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect r = pixelRect();
  // The viewport's corner is subtracted first: with the viewport at x 400 and 400 wide, pixel 500
  // gives 0.25. An empty side gives 0.
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.0f, r.height > 0 ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
  Matrix4x4 inv = ViewProjection().inverse();
  float x = viewport.x * 2.0f - 1.0f, y = viewport.y * 2.0f - 1.0f;
  Vector3 nearPoint = inv.MultiplyPoint({x, y, -1.0f});
  Vector3 farPoint = inv.MultiplyPoint({x, y, 1.0f});
  // Joining the near and far points serves both projections: orthographic rays come out parallel,
  // each with its own origin.
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::SetReplacementShader(std::shared_ptr<Shader> shader, std::string replacementTag) {
  replacementShader_ = std::move(shader);
  replacementTag_ = std::move(replacementTag);
}

void Camera::ResetReplacementShader() {
  replacementShader_.reset();
  replacementTag_.clear();
}

// The target texture and replacement shader are shared with the other camera, not cloned.
void Camera::CopyFrom(const Camera& o) {
  fieldOfView = o.fieldOfView;
  orthographicSize = o.orthographicSize;
  nearClipPlane = o.nearClipPlane;
  farClipPlane = o.farClipPlane;
  orthographic = o.orthographic;
  depth = o.depth;
  clearFlags = o.clearFlags;
  backgroundColor = o.backgroundColor;
  rect = o.rect;
  cullingMask = o.cullingMask;
  renderType = o.renderType;
  depthTextureMode = o.depthTextureMode;
  targetTexture = o.targetTexture;
  customProjection_ = o.customProjection_;
  projection_ = o.projection_;
  replacementShader_ = o.replacementShader_;
  replacementTag_ = o.replacementTag_;
}

Camera* Camera::main() {
  for (Camera* c : Registry())
    if (c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

// Returns a copy, so callers can enable or disable cameras while walking it.
std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Registry())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

int Camera::allCamerasCount() { return static_cast<int>(allCameras().size()); }

// The target texture, custom projection and replacement shader are not passed to the visitor.
void Camera::Describe(FieldVisitor& v) {
  Component::Describe(v);
  v("fieldOfView", fieldOfView);
  v("orthographicSize", orthographicSize);
  v("nearClipPlane", nearClipPlane);
  v("farClipPlane", farClipPlane);
  v("orthographic", orthographic);
  v("depth", depth);
  v("clearFlags", clearFlags);
  v("backgroundColor", backgroundColor);
  v("rect", rect);
  v("cullingMask", cullingMask);
  v("renderType", renderType);
  v("cameraStack", cameraStack);
  v("depthTextureMode", depthTextureMode);
}

BR_REGISTER_COMPONENT(Camera);

}  // namespace engine
