/*
 * Draws prepared camera passes with OpenGL and keeps the GPU copies of meshes, textures and render
 * targets. Create checks the context and builds the programs; then BeginFrame clears the window,
 * DrawShadowMap fills the shadow texture, DrawPass draws one camera and EndFrame resets the state.
 * A shadow map has to be drawn before the passes that sample it. GPU copies are made on first use,
 * kept in the asset's gpu field and marked with the context's generation, so those of a lost
 * context are replaced instead of used. GL state carries over from one method to the next, so the
 * order of state changes matters.
 */
#include "engine/render/GlBackend.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlShaderSources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// GPU copies. Each frees its GL names only while the context it was made in is alive.
struct GlMesh final : GpuResource {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei count = 0;
  ~GlMesh() override {
    // After a context is lost, the same numbers may name other objects in the new one, and
    // deleting them would destroy those.
    if (generation != gl::ContextGeneration()) return;
    glDeleteVertexArrays(1, &vao);
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ebo);
  }
};

struct GlTexture final : GpuResource {
  GLuint tex = 0;
  ~GlTexture() override {
    if (generation == gl::ContextGeneration()) glDeleteTextures(1, &tex);
  }
};

struct GlTarget final : GpuResource {
  // depth stays 0 for a render texture made without a depth buffer; TextureId tests for that.
  GLuint fbo = 0, color = 0, depth = 0;
  ~GlTarget() override {
    if (generation != gl::ContextGeneration()) return;
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color);
    if (depth) glDeleteTextures(1, &depth);
  }
};

// Null when there is no copy, when it is of another kind or when it belongs to another context.
// Callers then store a fresh copy in its place, and the old one's destructor leaves GL alone
// because its generation differs.
template <class T>
T* Current(const std::unique_ptr<GpuResource>& gpu, uint64_t generation) {
  auto* r = dynamic_cast<T*>(gpu.get());
  return r && r->generation == generation ? r : nullptr;
}

// Acts on the texture bound to the active unit, so t's GL texture has to be bound before the call.
void SetSampling(const Texture& t) {
  GLint filter = t.filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  GLint wrap = t.wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
  // Textures here have level 0 alone, so the filter must not be one that reads mipmaps, or the
  // texture would count as incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

// glUniform writes to the program in use, not to p: p must already be current, or the value lands
// in another program.
void Uniform(GlProgram& p, const char* name, const Matrix4x4& m) {
  // GL_FALSE means no transposing, so the matrix data has to be stored column by column.
  glUniformMatrix4fv(p.Loc(name), 1, GL_FALSE, m.data());
}
void Uniform(GlProgram& p, const char* name, Color c) { glUniform4f(p.Loc(name), c.r, c.g, c.b, c.a); }

}  // namespace

std::unique_ptr<GlBackend> GlBackend::Create(std::string* error) {
  if (!gl::ContextAlive()) {
    if (error) *error = "no OpenGL context is current";
    return nullptr;
  }
  std::unique_ptr<GlBackend> b(new GlBackend());
  // A failed Init destroys the half-built backend here; the reason is already in error if the
  // caller passed one.
  if (!b->Init(error)) return nullptr;
  return b;
}

bool GlBackend::Init(std::string* error) {
  // The destructor and the drawing methods compare this with the live generation and do nothing
  // once the two differ.
  generation_ = gl::ContextGeneration();
  // Desktop GL 3.3 core or GLES 3.0 (phones, WebGL 2): the renderer uses only what both have.
  const bool desktop = epoxy_is_desktop_gl();
  // The version is ten times the major number plus the minor one, so 3.3 reads as 33.
  if (epoxy_gl_version() < (desktop ? 33 : 30)) {
    if (error)
      *error = std::string(desktop ? "OpenGL 3.3" : "OpenGL ES 3.0") + " is needed, the context has " +
               std::to_string(epoxy_gl_version());
    return false;
  }
  std::string why;
  // All 3 x 2 x 2 = 12 surface variants are built now, so a shader error shows at start-up and
  // DrawItems only has to pick one. The defines must precede the source that tests them.
  for (int shadows = 0; shadows < 3; ++shadows)
    for (int grid = 0; grid < 2; ++grid)
      for (int tex = 0; tex < 2; ++tex) {
        std::string fragment = "#define SHADOWS " + std::to_string(shadows) + "\n#define GRID " + std::to_string(grid) +
                               "\n#define TEX " + std::to_string(tex) + "\n" + glsl::kSurfaceFragment;
        if (!Surface(shadows, grid != 0, tex != 0).Build(glsl::kSurfaceVertex, fragment.c_str(), &why)) {
          if (error) *error = "shader build failed: " + why;
          return false;
        }
      }
  // The chain stops at the first program that fails, so why holds that program's message. Water
  // entry 0 is built without shadows and entry 1 with them.
  if (!normals_.Build(glsl::kSurfaceVertex, glsl::kNormalsFragment, &why) ||
      !water_[0].Build(glsl::kSurfaceVertex, (std::string("#define SHADOWS 0\n") + glsl::kWaterEdgeFragment).c_str(),
                       &why) ||
      !water_[1].Build(glsl::kSurfaceVertex, (std::string("#define SHADOWS 1\n") + glsl::kWaterEdgeFragment).c_str(),
                       &why) ||
      !outline_.Build(glsl::kOutlineVertex, glsl::kFlatFragment, &why) ||
      !lines_.Build(glsl::kLineVertex, glsl::kLineFragment, &why) ||
      !sky_.Build(glsl::kSkyVertex, glsl::kSkyFragment, &why) ||
      !depth_.Build(glsl::kDepthVertex, glsl::kDepthFragment, &why)) {
    if (error) *error = "shader build failed: " + why;
    return false;
  }
  // DrawSky reads no vertex attributes, but a core profile still refuses to draw without a vertex
  // array bound.
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  // The vertex array remembers this layout and its buffer, so DrawLines just refills the buffer. A
  // vertex is 7 floats, 28 bytes: position at byte 0, colour at byte 12. DrawLines has to write
  // the same order.
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);

  // Bound where a program samples a texture nobody provided.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTex_);
  glBindTexture(GL_TEXTURE_2D, whiteTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter expects mipmaps, which this texture does not have.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The lit program always has a shadow texture to sample, drawn into or not.
  if (!ShadowTarget(1)) {
    if (error) *error = "the shadow map's frame buffer cannot be drawn into";
    return false;
  }
  return true;
}

// Gives the shared shadow texture the wanted size. An unchanged size returns at once, so calling
// it for each shadow map is cheap; a new size keeps the GL names, replaces the storage and loses
// the old contents.
bool GlBackend::ShadowTarget(int resolution) {
  if (resolution == shadowResolution_) return true;
  if (!shadowTex_) {
    glGenTextures(1, &shadowTex_);
    glGenFramebuffers(1, &shadowFbo_);
  }
  glBindTexture(GL_TEXTURE_2D, shadowTex_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  // Linear filtering of the comparisons: each tap is itself a 2x2 blend.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // A lookup now returns the outcome of a comparison instead of a depth: lit where the tested
  // depth is less than or equal to the stored one.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
  // There is no colour attachment, so drawing and reading colour are switched off; otherwise
  // desktop GL may call the frame buffer incomplete.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    // Nothing drawn yet: everything lit.
    glViewport(0, 0, resolution, resolution);
    // glClear obeys the depth mask: with writes off, the clear below would change nothing.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A failure stores 0, so the next call with a real size tries again instead of taking the early
  // return.
  shadowResolution_ = complete ? resolution : 0;
  return complete;
}

// Draws the casters' depth as the light sees them. False means that no map was drawn, either
// because the context is gone or because the texture could not be set up.
bool GlBackend::DrawShadowMap(const ShadowPass& pass) {
  if (generation_ != gl::ContextGeneration()) return false;
  if (!ShadowTarget(pass.resolution)) {
    // EndFrame uses the same flag, so whichever of the two reports first silences the other.
    if (!reportedError_) Debug::LogError("Shadow map " + std::to_string(pass.resolution) + " cannot be drawn into");
    reportedError_ = true;
    return false;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
  glViewport(0, 0, pass.resolution, pass.resolution);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Back faces only: the lit side of a closed shape never meets its own depth (no acne there).
  glEnable(GL_CULL_FACE);
  glCullFace(GL_FRONT);
  glUseProgram(depth_.id());
  Uniform(depth_, "uViewProj", pass.projection * pass.view);
  for (const DrawItem& item : pass.casters) {
    Uniform(depth_, "uModel", item.model);
    GLsizei count = 0;
    // MeshVao also fills in count, so it has to run before the draw call.
    glBindVertexArray(MeshVao(*item.mesh, count));
    // Front faces are clockwise here. A mirroring matrix reverses the winding on screen, so the
    // rule is swapped with it; otherwise the wrong side would be culled.
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
  }
  glCullFace(GL_BACK);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

GlBackend::~GlBackend() {
  // The names went away with their context, so there is nothing left to delete.
  if (generation_ != gl::ContextGeneration()) return;
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteFramebuffers(1, &shadowFbo_);
  glDeleteTextures(1, &shadowTex_);
  glDeleteVertexArrays(1, &lineVao_);
  glDeleteBuffers(1, &lineVbo_);
  glDeleteTextures(1, &whiteTex_);
}

void GlBackend::BeginFrame(int w, int h) {
  // Stored before the context check and kept at 1 or more, so a window of 0 x 0 counts as 1 x 1.
  // EndFrame uses the same size.
  screenWidth_ = w > 0 ? w : 1;
  screenHeight_ = h > 0 ? h : 1;
  if (generation_ != gl::ContextGeneration()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The scissor rectangle also limits glClear, so it has to be off for the whole window to be
  // cleared.
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, screenWidth_, screenHeight_);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::EndFrame() {
  if (generation_ != gl::ContextGeneration()) return;
  // Leave the state the GUI pass expects: the screen, whole, no tests.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth_, screenHeight_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  // Back to GL's default, since the item draws switch to clockwise front faces.
  glFrontFace(GL_CCW);
  glBindVertexArray(0);
  glUseProgram(0);
  // One check covers the whole frame, so the message tells that some call failed but not which
  // one.
  GLenum err = glGetError();
  if (err != GL_NO_ERROR && !reportedError_) {
    reportedError_ = true;
    Debug::LogError("OpenGL error " + std::to_string(err) + " while drawing a frame");
  }
}

// Makes target, or the window when it is null, the place to draw into, creating its GPU copy if
// none exists for this context. On false the window is bound and the caller should not draw.
bool GlBackend::BindTarget(RenderTexture* target) {
  if (!target) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
  }
  GlTarget* t = Current<GlTarget>(target->gpu, generation_);
  if (!t) {
    auto fresh = std::make_unique<GlTarget>();
    // Set before any GL name is made: if the check below fails, the destructor frees the names
    // only when the generation matches.
    fresh->generation = generation_;
    glGenFramebuffers(1, &fresh->fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fresh->fbo);
    glGenTextures(1, &fresh->color);
    glBindTexture(GL_TEXTURE_2D, fresh->color);
    bool half = target->format() == RenderTextureFormat::ARGBHalf;
    glTexImage2D(GL_TEXTURE_2D, 0, half ? GL_RGBA16F : GL_RGBA8, target->width(), target->height(), 0, GL_RGBA,
                 half ? GL_HALF_FLOAT : GL_UNSIGNED_BYTE, nullptr);
    // Has to happen while the colour texture is still bound; the depth texture takes its place
    // below.
    SetSampling(*target);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fresh->color, 0);
    if (target->depth() > 0) {
      // A texture rather than a render buffer, because TextureId hands it out for shaders to
      // sample.
      glGenTextures(1, &fresh->depth);
      glBindTexture(GL_TEXTURE_2D, fresh->depth);
      // Up to 16 bits takes the 16-bit format, 17 to 24 the 24-bit one, and more the float one,
      // whose upload type has to be GL_FLOAT to match.
      GLenum format = target->depth() <= 16   ? GL_DEPTH_COMPONENT16
                      : target->depth() <= 24 ? GL_DEPTH_COMPONENT24
                                              : GL_DEPTH_COMPONENT32F;
      glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), target->width(), target->height(), 0,
                   GL_DEPTH_COMPONENT, format == GL_DEPTH_COMPONENT32F ? GL_FLOAT : GL_UNSIGNED_INT, nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, fresh->depth, 0);
    }
    // Leaving here drops the fresh copy and keeps target->gpu as it was, so the next call tries
    // again.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      Debug::LogError("Render texture " + std::to_string(target->width()) + "x" + std::to_string(target->height()) +
                      " cannot be drawn into");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return false;
    }
    // Taken before the move, which leaves fresh empty while the object itself stays where it is.
    t = fresh.get();
    target->gpu = std::move(fresh);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
  return true;
}

// Returns the mesh's vertex array and its index count. A copy of the current version is returned
// as it is, an older version is refilled under the same names, and a missing copy is created and
// then filled by the same code.
GLuint GlBackend::MeshVao(const Mesh& mesh, GLsizei& indexCount) {
  GlMesh* m = Current<GlMesh>(mesh.gpu, generation_);
  if (m && m->version == mesh.version()) {
    indexCount = m->count;
    return m->vao;
  }
  if (!m) {
    auto fresh = std::make_unique<GlMesh>();
    fresh->generation = generation_;
    glGenVertexArrays(1, &fresh->vao);
    glGenBuffers(1, &fresh->vbo);
    glGenBuffers(1, &fresh->ebo);
    m = fresh.get();
    mesh.gpu = std::move(fresh);
  }
  const auto& v = mesh.vertices();
  const auto& n = mesh.normals();
  const auto& uv = mesh.uv();
  const auto& smooth = mesh.smoothNormals();
  std::vector<float> data;
  // Eleven floats per vertex: position 3, normal 3, texture coordinates 2, smooth normal 3. Arrays
  // shorter than the vertices are filled up with zeros, so the layout is the same for each mesh.
  data.reserve(v.size() * 11);
  for (size_t i = 0; i < v.size(); ++i) {
    Vector3 normal = i < n.size() ? n[i] : Vector3::zero();
    Vector2 t = i < uv.size() ? uv[i] : Vector2::zero();
    Vector3 s = i < smooth.size() ? smooth[i] : Vector3::zero();
    data.insert(data.end(), {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, t.x, t.y, s.x, s.y, s.z});
  }
  glBindVertexArray(m->vao);
  glBindBuffer(GL_ARRAY_BUFFER, m->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  const GLsizei stride = 11 * sizeof(float);
  const int sizes[4] = {3, 3, 2, 3};
  size_t offset = 0;
  // The offsets run 0, 3, 6 and 8 floats, that is bytes 0, 12, 24 and 32 of a 44-byte vertex. The
  // order has to match the insert above.
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    offset += static_cast<size_t>(sizes[a]);
  }
  // This binding is stored in the vertex array bound above, so a draw needs to bind nothing but
  // that array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m->ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(uint32_t)),
               mesh.triangles().data(), GL_STATIC_DRAW);
  m->count = static_cast<GLsizei>(mesh.triangles().size());
  // From here the copy counts as current until the mesh's version changes.
  m->version = mesh.version();
  indexCount = m->count;
  return m->vao;
}

// Finds the GL name to sample, uploading an image if needed. For an image this also binds it to
// the active unit, so callers select the unit first. The depth argument matters for render
// textures alone.
GLuint GlBackend::TextureId(const Texture& texture, bool depth) {
  if (auto* rt = dynamic_cast<const RenderTexture*>(&texture)) {
    GlTarget* t = Current<GlTarget>(rt->gpu, generation_);
    if (!t) return whiteTex_;  // never drawn into yet
    return depth ? (t->depth ? t->depth : whiteTex_) : t->color;
  }
  auto* image = dynamic_cast<const Texture2D*>(&texture);
  if (!image) return whiteTex_;
  GlTexture* t = Current<GlTexture>(image->gpu, generation_);
  if (!t) {
    auto fresh = std::make_unique<GlTexture>();
    fresh->generation = generation_;
    // Marks the copy as not yet filled; this holds as long as an image's own version is not 0, and
    // makes the test below upload it.
    fresh->version = 0;
    glGenTextures(1, &fresh->tex);
    t = fresh.get();
    image->gpu = std::move(fresh);
  }
  glBindTexture(GL_TEXTURE_2D, t->tex);
  if (t->version != image->version()) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->width(), image->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image->pixels().data());
    t->version = image->version();
  }
  // Set on each call and not just after an upload, so a change of filter or wrap mode takes effect
  // without new pixels.
  SetSampling(*image);
  return t->tex;
}

// Draws the items in the order given, which matters for blending. The program comes from the
// replacement shader or else from the material, and the uniforms common to a pass are sent when
// the program changes.
void GlBackend::DrawItems(const CameraPass& pass, const std::vector<DrawItem>& items, const LightingState& light,
                          const ShaderGlobals& globals) {
  const Matrix4x4 viewProj = pass.projection * pass.view;
  const Vector3 lightColor =
      light.hasLight ? Vector3(light.color.r, light.color.g, light.color.b) * light.intensity : Vector3::zero();
  GlProgram* bound = nullptr;
  for (const DrawItem& item : items) {
    const Material& mat = *item.material;
    const std::string shader = pass.replacement ? pass.replacement->name() : mat.shaderName();
    const bool lit = mat.lit && shader != "Unlit";
    const float cellSize = pass.replacement ? 0.0f : mat.GetFloat("_GridCellSize", 0.0f);
    // Shadows stay off under a replacement shader, for unlit materials and for objects that do not
    // receive them. Otherwise light.shadows picks a variant built in Init, so it must lie between
    // 0 and 2.
    const int shadows = !pass.replacement && lit && item.receiveShadows ? light.shadows : 0;
    const bool textured = mat.mainTexture != nullptr;
    // A name other than these two falls back to a surface variant, so an unknown shader still
    // draws.
    GlProgram& p = shader == "Normals"     ? normals_
                   : shader == "WaterEdge" ? water_[shadows > 0 ? 1 : 0]
                                           : Surface(shadows, cellSize > 0, textured);
    const bool surface = IsSurface(&p);
    const bool water = &p == &water_[0] || &p == &water_[1];
    // Skipped when the previous item used the same program, so a value that differs between items
    // must be set after this block.
    if (&p != bound) {
      bound = &p;
      glUseProgram(p.id());
      Uniform(p, "uViewProj", viewProj);
      Uniform(p, "uView", pass.view);
      glUniform3f(p.Loc("uLightDir"), light.direction.x, light.direction.y, light.direction.z);
      glUniform3f(p.Loc("uLightColor"), lightColor.x, lightColor.y, lightColor.z);
      glUniform3f(p.Loc("uAmbientSky"), light.ambientSky.r, light.ambientSky.g, light.ambientSky.b);
      glUniform3f(p.Loc("uAmbientGround"), light.ambientGround.r, light.ambientGround.g, light.ambientGround.b);
      // Samplers take unit numbers, not texture names. Units 0 to 3 hold the main texture, scene
      // normals, scene depth and shadow map, and must agree with the glActiveTexture calls below.
      glUniform1i(p.Loc("uMainTex"), 0);
      glUniform1i(p.Loc("uSceneNormals"), 1);
      glUniform1i(p.Loc("uSceneDepth"), 2);
      if (surface || water) {
        glUniform1i(p.Loc("uShadowMap"), 3);
        Uniform(p, "uShadowViewProj", light.shadowViewProjection);
        glUniform1f(p.Loc("uShadowStrength"), light.shadowStrength);
        glUniform1f(p.Loc("uShadowBias"), light.shadowBias);
        glUniform1f(p.Loc("uShadowNormalBias"), light.shadowNormalBias);
        // One texel is 1/resolution wide, so the softness is counted in texels: 2 at a resolution
        // of 1024 gives about 0.002.
        glUniform1f(p.Loc("uShadowStep"), light.shadowSoftness / static_cast<float>(light.shadowResolution));
        glActiveTexture(GL_TEXTURE3);
        glBindTexture(GL_TEXTURE_2D, shadowTex_);
        glActiveTexture(GL_TEXTURE0);
      }
    }
    Uniform(p, "uModel", item.model);
    Uniform(p, "uNormalMat", item.normalMatrix);
    Uniform(p, "uColor", mat.color);
    glUniform1i(p.Loc("uLit"), lit ? 1 : 0);
    glUniform4f(p.Loc("uUVST"), mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                mat.mainTextureOffset.y);
    if (surface) {
      // Grid cells over the object's box: its world size along x and z over the cell size.
      if (cellSize > 0) {
        // Columns 0 and 2 of the model matrix are the object's x and z axes in the world, so their
        // lengths are its scale whatever its rotation. A scale of 10 with cell size 2 gives 5
        // cells.
        Vector3 sx(item.model(0, 0), item.model(1, 0), item.model(2, 0));
        Vector3 sz(item.model(0, 2), item.model(1, 2), item.model(2, 2));
        glUniform2f(p.Loc("uGridCells"), sx.magnitude() / cellSize, sz.magnitude() / cellSize);
        Uniform(p, "uGridLineColor", mat.GetColor("_GridLineColor", Color{0, 0, 0, 0.15f}));
        glUniform1f(p.Loc("uGridLineWidth"), mat.GetFloat("_GridLineWidth", 0.04f));
        glUniform1f(p.Loc("uGridChecker"), mat.GetFloat("_GridChecker", 0.0f));
      }
    }
    glActiveTexture(GL_TEXTURE0);
    // Binding white also removes the previous item's texture from the unit. The unit is chosen
    // first because TextureId may bind and upload on it.
    glBindTexture(GL_TEXTURE_2D, textured && surface ? TextureId(*mat.mainTexture, false) : whiteTex_);
    if (water) {
      auto scene = globals.texture("_CameraNormalsTexture");
      if (!scene) scene = globals.texture("_CameraDepthNormalsTexture");
      // The water program needs both colour and depth of the scene, so a plain image or a target
      // without depth does not qualify. White is then bound to both units and uHasScene is 0.
      bool usable =
          scene && dynamic_cast<RenderTexture*>(scene.get()) && static_cast<RenderTexture*>(scene.get())->depth() > 0;
      glUniform1i(p.Loc("uHasScene"), usable ? 1 : 0);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, usable ? TextureId(*scene, false) : whiteTex_);
      glActiveTexture(GL_TEXTURE2);
      glBindTexture(GL_TEXTURE_2D, usable ? TextureId(*scene, true) : whiteTex_);
      // Back to unit 0, so that later texture work does not replace the scene textures on units 1
      // and 2.
      glActiveTexture(GL_TEXTURE0);
      glUniform4f(p.Loc("uViewportRect"), static_cast<float>(pass.x), static_cast<float>(pass.y),
                  static_cast<float>(pass.width), static_cast<float>(pass.height));
      glUniform1f(p.Loc("uNear"), pass.nearClip);
      glUniform1f(p.Loc("uFar"), pass.farClip);
      glUniform1i(p.Loc("uOrtho"), pass.orthographic ? 1 : 0);
      Uniform(p, "uFoamColor", mat.GetColor("_FoamColor", Color::white()));
      glUniform1f(p.Loc("uFoamMaxDistance"), mat.GetFloat("_FoamMaxDistance", 0.4f));
      glUniform1f(p.Loc("uFoamMinDistance"), mat.GetFloat("_FoamMinDistance", 0.04f));
    }
    GLsizei count = 0;
    glBindVertexArray(MeshVao(*item.mesh, count));
    glFrontFace(item.mirrored ? GL_CCW : GL_CW);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
  }
}

// Expects pass.lines to be set, which DrawPass checks. The depth test stays as DrawPass left it,
// so objects in front hide the lines.
void GlBackend::DrawLines(const CameraPass& pass) {
  std::vector<float> data;
  // Two vertices of 7 floats for each line, in the layout that Init gave lineVao_.
  data.reserve(pass.lines->size() * 14);
  for (const DebugLine& l : *pass.lines)
    for (Vector3 p : {l.a, l.b}) data.insert(data.end(), {p.x, p.y, p.z, l.color.r, l.color.g, l.color.b, l.color.a});
  glUseProgram(lines_.id());
  Uniform(lines_, "uViewProj", pass.projection * pass.view);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STREAM_DRAW);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Lines are tested against the depth but do not write it; writing is turned on again below, as
  // later clears depend on it.
  glDepthMask(GL_FALSE);
  glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(pass.lines->size() * 2));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

void GlBackend::DrawSky(const CameraPass& pass) {
  // Where the depth is still the cleared far plane: no object covers that pixel.
  glEnable(GL_DEPTH_TEST);
  // The sky lies at the cleared far depth, so equal values have to pass; a strict less-than would
  // reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glUseProgram(sky_.id());
  glUniform4f(sky_.Loc("uViewportRect"), static_cast<float>(pass.x), static_cast<float>(pass.y),
              static_cast<float>(pass.width), static_cast<float>(pass.height));
  Uniform(sky_, "uSkyTop", pass.skyTop);
  Uniform(sky_, "uSkyHorizon", pass.skyHorizon);
  glBindVertexArray(emptyVao_);
  // One triangle without vertex data: the vertex shader has to make the three positions itself.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
}

void GlBackend::DrawPass(const CameraPass& pass, const LightingState& light, const ShaderGlobals& globals) {
  if (generation_ != gl::ContextGeneration()) return;  // the context went away under us
  // A target that cannot be bound drops the whole pass, so nothing lands in the window by mistake.
  if (!BindTarget(pass.target)) return;
  glViewport(pass.x, pass.y, pass.width, pass.height);
  // glViewport does not limit glClear. Without the scissor, a camera covering a corner of the
  // target would clear all of it.
  glEnable(GL_SCISSOR_TEST);
  glScissor(pass.x, pass.y, pass.width, pass.height);
  // Both bits go into one clear. A pass that clears depth alone keeps the image beneath it, and
  // one that clears neither skips the call.
  GLbitfield clear = 0;
  if (pass.clearColor) {
    glClearColor(pass.background.r, pass.background.g, pass.background.b, pass.background.a);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (pass.clearDepth) {
    glDepthMask(GL_TRUE);
    clear |= GL_DEPTH_BUFFER_BIT;
  }
  if (clear) glClear(clear);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  DrawItems(pass, pass.opaque, light, globals);
  // After the opaque items, so covered pixels are not shaded, and before the transparent ones:
  // those leave no depth behind, and a later sky would paint over them.
  if (pass.clearColor && pass.skyGradient) DrawSky(pass);

  if (!pass.outlines.empty()) {
    glUseProgram(outline_.id());
    Uniform(outline_, "uViewProj", pass.projection * pass.view);
    glUniform2f(outline_.Loc("uViewportSize"), static_cast<float>(pass.width), static_cast<float>(pass.height));
    // With front faces culled, the far side of the shell is drawn. The object's own depth hides it
    // except where it reaches past the silhouette.
    glCullFace(GL_FRONT);
    for (const OutlineItem& o : pass.outlines) {
      Uniform(outline_, "uModel", o.model);
      Uniform(outline_, "uNormalMat", o.normalMatrix);
      Uniform(outline_, "uColor", o.color);
      glUniform1f(outline_.Loc("uWidth"), o.width);
      GLsizei count = 0;
      glBindVertexArray(MeshVao(*o.mesh, count));
      glFrontFace(o.mirrored ? GL_CCW : GL_CW);
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    }
    glCullFace(GL_BACK);
  }

  if (!pass.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent surfaces are hidden by opaque ones but not by each other, so their order in the
    // list decides how they blend.
    glDepthMask(GL_FALSE);
    DrawItems(pass, pass.transparent, light, globals);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
  }

  if (pass.lines && !pass.lines->empty()) DrawLines(pass);
  // ShadowTarget clears without switching the scissor off itself, so leaving it on could cut that
  // clear short.
  glDisable(GL_SCISSOR_TEST);
}

// Copies a rectangle as RGBA bytes, 4 per pixel, with the bottom row first as GL delivers it.
// Afterwards the window is bound again.
bool GlBackend::ReadPixels(RenderTexture* target, int x, int y, int width, int height, std::vector<uint8_t>& out) {
  if (generation_ != gl::ContextGeneration()) return false;
  // A target without a copy has not been drawn into; BindTarget would create one, and its
  // undefined contents would be read.
  if (target && !Current<GlTarget>(target->gpu, generation_)) return false;
  if (!BindTarget(target)) return false;
  // The window has a back buffer to read from, while a frame buffer object has its colour
  // attachment.
  glReadBuffer(target ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The cast comes first so the whole product is worked out in size_t: 30000 x 30000 x 4 does not
  // fit in a 32-bit int.
  out.assign(static_cast<size_t>(width) * height * 4, 0);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // Reading the error also clears it, so EndFrame does not report that one again.
  return glGetError() == GL_NO_ERROR;
}

}  // namespace engine
