/*
 * Turns the scene and the queued immediate draws into passes for a backend, once a frame. Render
 * gathers everything drawable into one Visible list, fits the shadow map to it, then has each base
 * camera filter and sort that list into its own pass, followed by the overlays on its stack.
 * Shadows come before the cameras because they fill in the light state that the passes carry.
 * Submit counts each camera pass and forwards it. Queued meshes and lines pile up between frames
 * and are dropped only at the end of Render, after the hooks, since passes point into them.
 */
#include "engine/render/Renderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlBackend.h"
#include "engine/render/GlContext.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/Texture.h"

namespace engine {

// Borrows raw pointers from scene components and from the immediate queue, so an entry must not
// outlive the Render call that made it. A null onlyCamera means the item is open to every camera.
struct Renderer::Visible {
  const Mesh* mesh = nullptr;
  const Material* material = nullptr;
  Matrix4x4 model, normalMatrix;
  Bounds world;
  int layer = 0;
  bool mirrored = false;
  bool castShadows = true, receiveShadows = true;
  const Camera* onlyCamera = nullptr;
  const Outline* outline = nullptr;
};

namespace {

// Stands in for a missing material in unlit magenta, so the object shows up instead of vanishing.
// It is static because draw items keep its address.
const Material& ErrorMaterial() {
  static const Material m = [] {
    Material e;
    e.name = "Error";
    e.color = {1, 0, 1, 1};
    e.lit = false;
    return e;
  }();
  return m;
}

// Only the sign matters to the callers: a scale of (-1, 1, 1) gives -1 and flips the winding,
// while (-1, -1, 1) gives 1 and is just a half turn.
float Determinant3(const Matrix4x4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// The six planes of the view volume (Gribb & Hartmann), normals pointing inwards.
struct Frustum {
  Vector4 planes[6];
  // Clip space keeps -w <= x <= w, so w + x >= 0 and w - x >= 0 are the left and right planes, and
  // likewise for y and z. The planes stay unnormalised, which does not matter to Sees because both
  // sides of its comparison scale alike.
  explicit Frustum(const Matrix4x4& vp) {
    auto row = [&](int r) { return Vector4(vp(r, 0), vp(r, 1), vp(r, 2), vp(r, 3)); };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  // Compares the centre's distance to each plane with the box's reach along that plane's normal:
  // at d = -3 and r = 2 the box is wholly outside, at d = -1 it straddles. The test errs towards
  // visible, as a box near a corner of the volume can pass all planes without being in view.
  bool Sees(const Bounds& b) const {
    for (const auto& p : planes) {
      float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
      float r = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y + std::fabs(p.z) * b.extents.z;
      if (d < -r) return false;
    }
    return true;
  }
};

// The inverse transpose of the model matrix. Most renderers are turned and scaled alike on every
// axis, and then it is the model's own 3x3 over the squared scale: no general inverse per renderer.
Matrix4x4 NormalMatrix(const Matrix4x4& model) {
  float c[3][3];
  for (int col = 0; col < 3; ++col)
    for (int row = 0; row < 3; ++row) c[col][row] = model(row, col);
  auto dot = [&](int a, int b) { return c[a][0] * c[b][0] + c[a][1] * c[b][1] + c[a][2] * c[b][2]; };
  const float s2 = dot(0, 0), tolerance = 1e-5f * s2;
  // The columns must be equally long and at right angles, within a tolerance relative to the
  // squared scale, so tiny and huge models are judged alike. A zero first column fails s2 > 0,
  // which also keeps the division by s2 below from dividing by zero.
  const bool uniform = s2 > 0 && std::fabs(dot(1, 1) - s2) <= tolerance && std::fabs(dot(2, 2) - s2) <= tolerance &&
                       std::fabs(dot(0, 1)) <= tolerance && std::fabs(dot(0, 2)) <= tolerance &&
                       std::fabs(dot(1, 2)) <= tolerance;
  if (!uniform || model(3, 0) != 0 || model(3, 1) != 0 || model(3, 2) != 0 || model(3, 3) != 1)
    return model.inverse().transpose();
  // [A t; 0 1] with A = sR: the inverse is [A^T/s2, -A^T t/s2; 0 1], and its transpose is wanted.
  Matrix4x4 n;
  // For scale 2 and translation (4, 0, 0), s2 is 4: the diagonal becomes 2 / 4 = 0.5, and the
  // first entry of the bottom row -(2 * 4) / 4 = -2. The translation part lands in the bottom row
  // because the result is transposed.
  const float t[3] = {model(0, 3), model(1, 3), model(2, 3)};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) n(row, col) = model(row, col) / s2;
    n(row, 3) = 0;
    n(3, row) = -(c[row][0] * t[0] + c[row][1] * t[1] + c[row][2] * t[2]) / s2;
  }
  n(3, 3) = 1;
  return n;
}

}  // namespace

// The null backend goes in first, so backend_ is never null, even when OpenGL cannot be set up.
Renderer::Renderer(RenderBackendKind kind) : backend_(std::make_unique<NullBackend>()) {
  if (kind == RenderBackendKind::OpenGL) {
    std::string error;
    if (!UseOpenGL(&error)) Debug::LogWarning("Renderer: OpenGL unavailable (" + error + "), drawing nothing");
  }
}

Renderer::~Renderer() = default;

bool Renderer::UseOpenGL(std::string* error) {
  if (kind_ == RenderBackendKind::OpenGL) return true;
  if (!gl::ContextAlive()) {
    if (error) *error = "no OpenGL context is current";
    return false;
  }
  // The new backend is created before the old one is let go, so a failure leaves the current
  // backend and kind_ as they were.
  auto gl = GlBackend::Create(error);
  if (!gl) return false;
  backend_ = std::move(gl);
  kind_ = RenderBackendKind::OpenGL;
  return true;
}

void Renderer::UseBackend(std::unique_ptr<RenderBackend> backend) {
  if (!backend) return UseNull();
  backend_ = std::move(backend);
  kind_ = RenderBackendKind::Custom;
}

void Renderer::UseNull() {
  backend_ = std::make_unique<NullBackend>();
  kind_ = RenderBackendKind::Null;
}

// Ids count up from 1 and are not reused after a removal, so removing an old id twice cannot take
// out a newer hook.
int Renderer::AddPostRenderHook(std::function<void()> hook) {
  hooks_.emplace_back(++nextHook_, std::move(hook));
  return nextHook_;
}

void Renderer::RemovePostRenderHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [id](const auto& h) { return h.first == id; }),
               hooks_.end());
}

void Renderer::QueueMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& matrix,
                         const std::shared_ptr<Material>& material, int layer, Camera* camera) {
  if (!mesh) return;
  Immediate item;
  item.mesh = mesh;
  item.material = material;
  item.matrix = matrix;
  // CollectScene copies this layer and BuildPass shifts 1 by it, so it has to stay within the 32
  // bits of a mask.
  item.layer = std::clamp(layer, 0, 31);
  item.camera = Ref<Camera>(camera);
  // Remembers that no camera was named. Without it, a request whose camera has since been
  // destroyed would look the same as one meant for every camera.
  item.forAnyCamera = camera == nullptr;
  immediate_.push_back(std::move(item));
}

void Renderer::QueueLine(Vector3 a, Vector3 b, Color color, float duration) {
  // With a duration of 5 at time 10 the line is removed at the end of the first frame at time 15
  // or later; 0 makes it go at the end of the current one.
  double until = duration > 0 ? Time::timeAsDouble() + duration : 0.0;
  lines_.push_back({a, b, color, until});
}

void Renderer::CollectScene(std::vector<Visible>& out) {
  // Renderers with an enabled outline on the same object.
  std::unordered_map<const MeshRenderer*, const Outline*> outlined;
  // Indexed by renderer up front, so the loop below needs one lookup per object. If several
  // enabled outlines share an object, the last one listed wins.
  for (const Outline* o : Outline::All())
    if (o->isActiveAndEnabled())
      if (auto* r = o->gameObject().GetComponent<MeshRenderer>()) outlined[r] = o;

  for (MeshRenderer* r : MeshRenderer::All()) {
    if (!r->isActiveAndEnabled()) continue;
    MeshFilter* f = r->meshFilter();
    if (!f || !f->sharedMesh || f->sharedMesh->triangleCount() == 0) continue;
    Visible v;
    v.mesh = f->sharedMesh.get();
    v.material = r->sharedMaterial ? r->sharedMaterial.get() : &ErrorMaterial();
    v.model = r->drawMatrix();
    v.normalMatrix = NormalMatrix(v.model);
    v.world = TransformBounds(v.mesh->bounds(), v.model);
    v.layer = r->gameObject().layer();
    v.mirrored = Determinant3(v.model) < 0;
    v.castShadows = r->castShadows;
    v.receiveShadows = r->receiveShadows;
    if (auto it = outlined.find(r); it != outlined.end()) v.outline = it->second;
    out.push_back(v);
  }
  for (const Immediate& i : immediate_) {
    if (!i.forAnyCamera && !i.camera.alive()) continue;  // its camera is gone
    if (i.mesh->triangleCount() == 0) continue;
    // Immediate items keep the defaults for the rest: they cast and receive shadows and have no
    // outline.
    Visible v;
    v.mesh = i.mesh.get();
    v.material = i.material ? i.material.get() : &ErrorMaterial();
    v.model = i.matrix;
    v.normalMatrix = NormalMatrix(i.matrix);
    v.world = TransformBounds(v.mesh->bounds(), v.model);
    v.layer = i.layer;
    v.mirrored = Determinant3(v.model) < 0;
    v.onlyCamera = i.forAnyCamera ? nullptr : i.camera.get();
    out.push_back(v);
  }
}

void Renderer::BuildPass(const Camera& cam, const Camera& viewportOf, const std::vector<Visible>& scene,
                         CameraPass& pass) {
  pass.view = cam.worldToCameraMatrix();
  Rect px = viewportOf.pixelRect();
  // An overlay draws into its base camera's viewport, so it takes that viewport's shape.
  pass.projection = &cam == &viewportOf || cam.hasCustomProjection() || px.height <= 0
                        ? cam.projectionMatrix()
                        : cam.CalculateProjectionMatrix(px.width / px.height);
  pass.x = static_cast<int>(std::lround(px.x));
  pass.y = static_cast<int>(std::lround(px.y));
  pass.width = std::max(1, static_cast<int>(std::lround(px.width)));
  pass.height = std::max(1, static_cast<int>(std::lround(px.height)));
  pass.target = viewportOf.targetTexture.get();
  pass.background = cam.backgroundColor;
  pass.nearClip = cam.nearClipPlane;
  pass.farClip = cam.farClipPlane;
  pass.orthographic = cam.orthographic;
  pass.replacement = cam.replacementShader().get();
  const std::string& tag = cam.replacementTag();

  Frustum frustum(pass.projection * pass.view);
  for (const Visible& v : scene) {
    if (v.onlyCamera && v.onlyCamera != &cam) continue;
    // Each layer is one bit of the mask: layer 3 is drawn when bit value 8 is set.
    if ((cam.cullingMask & (1 << v.layer)) == 0) continue;
    if (!frustum.Sees(v.world)) {
      // Counted per pass, so an object out of view of two cameras adds two.
      ++stats_.culled;
      continue;
    }
    DrawItem item;
    item.mesh = v.mesh;
    item.material = v.material;
    item.model = v.model;
    item.normalMatrix = v.normalMatrix;
    // The view looks down -z, so a centre at z = -7 has depth 7. The box's centre is used, not the
    // object's origin, which may lie far from its mesh.
    item.viewDepth = -pass.view.MultiplyPoint3x4(v.world.center).z;
    item.mirrored = v.mirrored;
    item.receiveShadows = v.receiveShadows;
    // Under a replacement shader everything that matches goes into the opaque list, even blended
    // materials, and no outlines are made. An empty tag lets every item through.
    if (pass.replacement) {
      // Only the "RenderType" tag exists on our materials; any other tag matches nothing.
      if (!tag.empty() && (tag != "RenderType" || !pass.replacement->HasRenderType(v.material->renderType()))) continue;
      pass.opaque.push_back(item);
      continue;
    }
    (v.material->transparent() ? pass.transparent : pass.opaque).push_back(item);
    if (v.outline && v.outline->outlineWidth > 0)
      pass.outlines.push_back(
          {v.mesh, v.model, v.normalMatrix, v.outline->outlineColor, v.outline->outlineWidth, v.mirrored});
  }
  // The queue decides first and depth only breaks ties; near items go first so that they can hide
  // the pixels of those behind. Stable sorting keeps full ties in scene order, the same from frame
  // to frame.
  std::stable_sort(pass.opaque.begin(), pass.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    int qa = a.material->effectiveRenderQueue(), qb = b.material->effectiveRenderQueue();
    return qa != qb ? qa < qb : a.viewDepth < b.viewDepth;
  });
  // Depth runs the other way here, because blending needs what lies behind to be drawn already.
  std::stable_sort(pass.transparent.begin(), pass.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    int qa = a.material->effectiveRenderQueue(), qb = b.material->effectiveRenderQueue();
    return qa != qb ? qa < qb : a.viewDepth > b.viewDepth;
  });
}

void Renderer::Submit(CameraPass& pass, const LightingState& light) {
  ++stats_.passes;
  stats_.drawCalls += static_cast<int>(pass.opaque.size() + pass.transparent.size());
  stats_.transparent += static_cast<int>(pass.transparent.size());
  stats_.outlines += static_cast<int>(pass.outlines.size());
  if (pass.lines) stats_.debugLines += static_cast<int>(pass.lines->size());
  for (const auto* list : {&pass.opaque, &pass.transparent})
    for (const auto& i : *list) stats_.triangles += i.mesh->triangleCount();
  backend_->DrawPass(pass, light, globals_);
}

void Renderer::DrawDepthTextures(Camera& cam, const std::vector<Visible>& scene, const LightingState& light) {
  auto& rt = depthTextures_[&cam];
  int w = cam.pixelWidth(), h = cam.pixelHeight();
  // Made on first use and again whenever the camera's pixel size changes; otherwise the texture is
  // kept from frame to frame.
  if (!rt || rt->width() != w || rt->height() != h) rt = std::make_shared<RenderTexture>(w, h, 24);
  // Drawn like the camera itself, but whole-texture and with the normals program.
  CameraPass pass;
  BuildPass(cam, cam, scene, pass);
  static const auto normals = Shader::Find("Normals");
  // Set after BuildPass on purpose: there it would have put the normals program through the
  // camera's replacement tag test.
  pass.replacement = normals.get();
  std::vector<DrawItem> opaque;
  // When the camera has a replacement shader of its own, BuildPass leaves blended items in the
  // opaque list, so they are filtered out here.
  for (auto& i : pass.opaque)
    if (!i.material->transparent()) opaque.push_back(i);
  pass.opaque = std::move(opaque);
  pass.transparent.clear();
  pass.outlines.clear();
  // The texture is only as large as the viewport, so the viewport's offset on its target must not
  // carry over.
  pass.x = pass.y = 0;
  pass.width = w;
  pass.height = h;
  pass.target = rt.get();
  pass.clearColor = pass.clearDepth = true;
  pass.background = {0.5f, 0.5f, 1.0f, 1.0f};  // "facing the camera" where nothing is
  Submit(pass, light);
  // One texture serves both names. The globals are shared by all cameras, so this has to run right
  // before the pass of the camera it belongs to.
  globals_.textures["_CameraDepthTexture"] = rt;
  globals_.textures["_CameraDepthNormalsTexture"] = rt;
}

void Renderer::DrawCamera(Camera& cam, const std::vector<Visible>& scene, const LightingState& light) {
  if (HasFlag(cam.depthTextureMode, DepthTextureMode::Depth | DepthTextureMode::DepthNormals))
    DrawDepthTextures(cam, scene, light);
  CameraPass pass;
  BuildPass(cam, cam, scene, pass);
  pass.clearColor = cam.clearFlags == CameraClearFlags::Skybox || cam.clearFlags == CameraClearFlags::SolidColor;
  pass.clearDepth = cam.clearFlags != CameraClearFlags::Nothing;
  if (cam.clearFlags == CameraClearFlags::Skybox && look.sky && !cam.replacementShader()) {
    pass.skyGradient = true;
    pass.skyTop = look.skyTopColor;
    pass.skyHorizon = look.skyHorizonColor;
  }
  // Debug lines go only to base cameras that draw to the screen with their own materials. The pass
  // points at the live queue, which Render trims after the last pass.
  if (!cam.targetTexture && !cam.replacementShader()) pass.lines = &lines_;
  Submit(pass, light);
  for (const Ref<Camera>& ref : cam.cameraStack) {
    Camera* overlay = ref.get();
    if (!overlay || overlay == &cam || !overlay->isActiveAndEnabled() ||
        overlay->renderType != CameraRenderType::Overlay)
      continue;
    CameraPass over;
    BuildPass(*overlay, cam, scene, over);
    // Colour is kept and only depth is cleared, so the overlay lands on top of the base picture
    // however near the base's objects are.
    over.clearDepth = true;
    Submit(over, light);
  }
}

void Renderer::DrawShadows(const std::vector<Visible>& scene, LightingState& light) {
  Light* sun = Light::main();
  // Every early return leaves light.shadows at 0, and the camera passes are then drawn without
  // shadows.
  if (!sun || sun->shadows == LightShadows::None || sun->shadowStrength <= 0) return;
  // The map covers every opaque object that casts or receives, seen along the light.
  Bounds fit;
  bool any = false;
  for (const Visible& v : scene) {
    if (v.material->transparent() || (!v.castShadows && !v.receiveShadows)) continue;
    if (!any) {
      // The first box replaces the default bounds; growing those instead would pull their own
      // centre into the fit and waste resolution.
      fit = v.world;
      any = true;
    } else {
      fit.Encapsulate(v.world.min());
      fit.Encapsulate(v.world.max());
    }
  }
  if (!any) return;
  Vector3 dir = light.direction.normalized();
  // LookRotation needs an up vector that is not parallel to the direction, so a light pointing
  // almost straight down or up takes forward instead.
  Vector3 up = std::fabs(dir.y) > 0.99f ? Vector3::forward() : Vector3::up();
  Matrix4x4 pose = Matrix4x4::TRS(fit.center, Quaternion::LookRotation(dir, up), Vector3::one());
  ShadowPass pass;
  // The pose looks along +z; the flip turns that into a view looking down -z, as the projection
  // expects.
  pass.view = Matrix4x4::Scale({1, 1, -1}) * pose.inverse();
  Vector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
  // The low three bits of i pick the sign on each axis: i = 5 is +x, -y, +z.
  for (int i = 0; i < 8; ++i) {
    Vector3 corner =
        fit.center + Vector3(i & 1 ? fit.extents.x : -fit.extents.x, i & 2 ? fit.extents.y : -fit.extents.y,
                             i & 4 ? fit.extents.z : -fit.extents.z);
    Vector3 p = pass.view.MultiplyPoint3x4(corner);
    lo = Vector3::Min(lo, p);
    hi = Vector3::Max(hi, p);
  }
  // The view's origin is the centre of the box, so depths run both ways: z from -10 to 10 gives
  // near -10.5 and far 10.5. A negative near is fine for an orthographic projection.
  const float pad = 0.5f;  // keeps the outermost casters' soft edges inside the map
  // View space looks down -z: what lies in front has z < 0.
  pass.projection = Matrix4x4::Ortho(lo.x - pad, hi.x + pad, lo.y - pad, hi.y + pad, -hi.z - pad, -lo.z + pad);
  pass.resolution = std::clamp(sun->shadowResolution, 16, 8192);
  for (const Visible& v : scene) {
    if (!v.castShadows || v.material->transparent()) continue;
    DrawItem item;
    item.mesh = Mesh::ShadowStandIn(v.mesh);
    item.material = v.material;
    item.model = v.model;
    item.normalMatrix = v.normalMatrix;
    item.mirrored = v.mirrored;
    pass.casters.push_back(item);
  }
  stats_.shadowCasters = static_cast<int>(pass.casters.size());
  // The light is marked as shadowed only once the backend has really drawn a map; the null backend
  // returns false here.
  if (!backend_->DrawShadowMap(pass)) return;
  light.shadows = sun->shadows == LightShadows::Soft ? 2 : 1;
  light.shadowViewProjection = pass.projection * pass.view;
  light.shadowStrength = std::clamp(sun->shadowStrength, 0.0f, 1.0f);
  // The bias in the map's depth units (0..1 over the light's near..far).
  light.shadowBias = sun->shadowBias / std::max(1e-4f, hi.z - lo.z + 2 * pad);
  light.shadowNormalBias = sun->shadowNormalBias;
  light.shadowSoftness = sun->shadowSoftness;
  light.shadowResolution = pass.resolution;
}

void Renderer::Render() {
  stats_ = {};
  stats_.immediate = static_cast<int>(immediate_.size());
  backend_->BeginFrame(Screen::width(), Screen::height());

  LightingState light;
  // Straight up and straight down are the two ends of the blend; in Flat mode both give the same
  // colour.
  light.ambientSky = look.AmbientFor(1);
  light.ambientGround = look.AmbientFor(-1);
  if (Light* l = Light::main()) {
    light.hasLight = true;
    light.direction = l->transform().forward();
    light.color = l->color;
    light.intensity = l->intensity;
  }

  std::vector<Camera*> cameras;
  // Overlay cameras are left out, as they draw only through a base camera's stack. Viewports under
  // one pixel are skipped too.
  for (Camera* c : Camera::allCameras()) {
    Rect px = c->pixelRect();
    if (c->renderType == CameraRenderType::Base && px.width >= 1 && px.height >= 1) cameras.push_back(c);
  }
  if (collectsDrawLists()) {
    std::vector<Visible> scene;
    CollectScene(scene);
    // Lower depth draws first, so a higher one ends up on top; equal depths keep the order of
    // allCameras.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    if (!cameras.empty()) DrawShadows(scene, light);
    for (Camera* c : cameras) DrawCamera(*c, scene, light);
  }
  stats_.cameras = static_cast<int>(cameras.size());
  // The backend leaves the screen bound and its state reset before the GUI draws.
  backend_->EndFrame();
  auto hooks = hooks_;  // a hook may remove itself
  // Running over the copy means a hook added now starts next frame, and one removed by an earlier
  // hook still runs this time.
  for (auto& [id, hook] : hooks) hook();

  // This comes after the hooks, so a mesh queued from inside one is dropped without being drawn.
  immediate_.clear();
  double now = Time::timeAsDouble();
  lines_.erase(std::remove_if(lines_.begin(), lines_.end(), [now](const DebugLine& l) { return l.until <= now; }),
               lines_.end());
}

void Renderer::OnComponentDestroyed(Component& c) {
  // The map is keyed by address, and a later camera could be allocated at the same one and find
  // this camera's texture.
  if (auto* cam = dynamic_cast<Camera*>(&c)) depthTextures_.erase(cam);
}

std::vector<uint8_t> Renderer::ReadPixels(int x, int y, int width, int height, RenderTexture* target) {
  std::vector<uint8_t> out;
  // Clearing on failure drops anything half written, so an empty result is the one sign of failure
  // callers need to test.
  if (width <= 0 || height <= 0 || !backend_->ReadPixels(target, x, y, width, height, out)) out.clear();
  return out;
}

bool Renderer::SaveScreenshot(const std::string& path) {
  int w = Screen::width(), h = Screen::height();
  std::vector<uint8_t> pixels = ReadPixels(0, 0, w, h);
  if (pixels.empty()) return false;
  // The back buffer's alpha is whatever the clear left there; a picture should be opaque.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  // The rows come bottom-up while PNG stores the top row first. This is a global stb setting and
  // stays on for later writes.
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
    Debug::LogError("Screenshot: cannot write '" + path + "'");
    return false;
  }
  return true;
}

}  // namespace engine
