/*
 * Checks what the renderer hands to its backend instead of looking at pixels. The fixture installs
 * a recording backend that copies each camera pass into a vector, and most tests build a small
 * scene, run a frame and read those copies together with the lastFrame() counters. The record is
 * cleared when a frame begins, so it describes the latest frame only, with passes in the order
 * they were drawn. Objects are told apart by their material's name, which is why the tests name
 * their materials. The shadow test swaps in a recorder that also keeps shadow passes, and the null
 * backend test replaces the recorder altogether.
 */
#include <cmath>

#include "RenderTestSupport.h"
#include "engine/core/Runtime.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/GlContext.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Outline.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace render_test {
namespace {

struct RendererTest : RuntimeFixture {
  // The base fixture and the passes member are constructed before this body runs, so the runtime
  // is ready and the address is valid. The backend only borrows the vector.
  RendererTest() { Runtime::Get<Renderer>().UseBackend(std::make_unique<RecordingBackend>(&passes)); }
  std::vector<RecordingBackend::Recorded> passes;
  // The name is what the recorder keeps for each draw, and the render mode decides whether the
  // draw lands in the opaque or the transparent list.
  std::shared_ptr<Material> Named(const std::string& name, bool transparent = false) {
    auto m = std::make_shared<Material>();
    m->name = name;
    if (transparent) m->renderMode = RenderMode::Transparent;
    return m;
  }
};

TEST_F(RendererTest, NullBackendKeepsCameraWorkAndDrawsNothing) {
  Renderer& r = Runtime::Get<Renderer>();
  r.UseNull();
  MakeCamera({0, 0, -5}, {0, 0, 0});
  MakeMesh(PrimitiveType::Cube, {0, 0, 0});
  rt.Frame();
  EXPECT_EQ(r.backend(), RenderBackendKind::Null);
  EXPECT_FALSE(r.drawsPixels());
  EXPECT_EQ(r.lastFrame().cameras, 1);
  // Nothing reads the draw lists, so none are made, until someone asks for them.
  EXPECT_FALSE(r.collectsDrawLists());
  EXPECT_EQ(r.lastFrame().drawCalls, 0);
  r.KeepDrawListsWithoutPixels(true);
  rt.Frame();
  EXPECT_EQ(r.lastFrame().cameras, 1);
  EXPECT_EQ(r.lastFrame().drawCalls, 1);
  // One cube: six faces of two triangles each.
  EXPECT_EQ(r.lastFrame().triangles, 12);
  EXPECT_TRUE(r.ReadPixels(0, 0, 4, 4).empty());
  EXPECT_FALSE(r.SaveScreenshot(::testing::TempDir() + "/null.png"));
  // Asking for OpenGL without a context keeps the null backend.
  std::string error;
  // With a live context in the process the switch to OpenGL could succeed, so the refusal is
  // checked only when there is none.
  if (!gl::ContextAlive()) {
    EXPECT_FALSE(r.UseOpenGL(&error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(r.backend(), RenderBackendKind::Null);
  }
}

TEST_F(RendererTest, TheShadowMapHoldsTheOpaqueCastersWithinItsView) {
  std::vector<RecordingBackend::Shadow> shadows;
  // A recorder without a shadow list answers false to DrawShadowMap, so this test needs one that
  // is given both lists.
  Runtime::Get<Renderer>().UseBackend(std::make_unique<RecordingBackend>(&passes, &shadows));
  MakeCamera({0, 10, -10}, {0, 0, 0});
  GameObject& sunGo = GameObject::Create("Sun");
  sunGo.transform().set_rotation(Quaternion::Euler(50, -30, 0));
  Light& sun = sunGo.AddComponent<Light>();
  MeshRenderer& floor = MakeMesh(PrimitiveType::Cube, {0, -0.5f, 0});
  // The unit cube becomes a slab reaching 10 to each side in x and 14 in z, with its top at y = 0.
  // The corners checked further down come from these numbers.
  floor.transform().set_localScale({20, 1, 28});
  floor.sharedMaterial = Named("Floor");
  MakeMesh(PrimitiveType::Sphere, {7, 0.5f, 12}).sharedMaterial = Named("Ball");
  // Glass is left out of the shadow map because it is transparent, and Ghost because castShadows
  // is off. Both are still drawn by the camera.
  MakeMesh(PrimitiveType::Cube, {-3, 2, 0}).sharedMaterial = Named("Glass", true);
  MeshRenderer& ghost = MakeMesh(PrimitiveType::Cube, {3, 0.5f, 0});
  ghost.sharedMaterial = Named("Ghost");
  ghost.castShadows = false;

  rt.Frame();  // no shadows asked for
  EXPECT_TRUE(shadows.empty());
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].shadows, 0);

  sun.shadows = LightShadows::Soft;
  rt.Frame();
  ASSERT_EQ(shadows.size(), 1u);
  EXPECT_EQ(shadows[0].casterNames, (std::vector<std::string>{"Floor", "Ball"}));
  EXPECT_EQ(Runtime::Get<Renderer>().lastFrame().shadowCasters, 2);
  // The lighting carries the shadow kind as a number: 0 for none, 1 for hard and 2 for soft.
  EXPECT_EQ(passes[0].shadows, 2);
  // The round ball goes into the map as a coarser stand-in of its size; the floor's cube as it is.
  EXPECT_EQ(shadows[0].casterMeshes[0], Mesh::Primitive(PrimitiveType::Cube).get());
  EXPECT_LE(shadows[0].casterMeshes[1]->triangleCount(), Mesh::Primitive(PrimitiveType::Sphere)->triangleCount() / 3);
  for (PrimitiveType round : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
    const Mesh& full = *Mesh::Primitive(round);
    const Mesh* standIn = Mesh::ShadowStandIn(&full);
    ASSERT_NE(standIn, &full) << static_cast<int>(round);
    EXPECT_LT(Vector3::Distance(standIn->bounds().extents, full.bounds().extents), 1e-3f) << static_cast<int>(round);
    EXPECT_GT(standIn->triangleCount(), 32) << static_cast<int>(round);
  }
  // Every corner of every opaque object lies inside the light's view, the far corners included.
  for (Vector3 corner : {Vector3{-10, 0, -14}, Vector3{10, -1, 14}, Vector3{-10, -1, 14}, Vector3{7.5f, 1, 12.5f}}) {
    // After the division by w a point lies inside the view when each coordinate is between -1 and
    // 1. The last corner belongs to the ball: its centre (7, 0.5, 12) plus its radius of 0.5 on
    // each axis.
    Vector4 clip = shadows[0].viewProjection * Vector4(corner.x, corner.y, corner.z, 1);
    for (float c : {clip.x, clip.y, clip.z}) EXPECT_LE(std::fabs(c / clip.w), 1.0f) << corner.x << " " << corner.z;
  }
  sun.shadows = LightShadows::Hard;
  rt.Frame();
  EXPECT_EQ(passes[0].shadows, 1);

  // The null backend takes the same settings and draws nothing.
  Renderer& r = Runtime::Get<Renderer>();
  r.UseNull();
  r.KeepDrawListsWithoutPixels(true);
  rt.Frame();
  EXPECT_EQ(r.lastFrame().shadowCasters, 2);
  // Floor, Ball, Glass and Ghost make four draws. The two shadow casters are counted apart and do
  // not add to this number.
  EXPECT_EQ(r.lastFrame().drawCalls, 4);
}

TEST_F(RendererTest, RendererIsAddedOnceOnFirstUse) {
  // The fixture's constructor has already called Get, so TryGet finds the renderer whichever
  // argument is evaluated first.
  EXPECT_EQ(&Runtime::Get<Renderer>(), Runtime::TryGet<Renderer>());
  EXPECT_EQ(Runtime::TryGet<Renderer>(), &Runtime::Get<Renderer>());
}

TEST_F(RendererTest, DrawMeshLastsOneFrameAndHonoursItsCamera) {
  Camera& a = MakeCamera({0, 0, -5}, {0, 0, 0});
  Camera& b = MakeCamera({0, 0, -5}, {0, 0, 0}, "Untagged");
  // The higher depth draws later, which makes passes[0] the pass of a and passes[1] the pass of b.
  b.depth = 1;
  auto quad = Mesh::Primitive(PrimitiveType::Quad);
  Graphics::DrawMesh(quad, Matrix4x4::identity(), Named("everyone"), 0);
  Graphics::DrawMesh(quad, Matrix4x4::identity(), Named("onlyB"), 0, &b);
  EXPECT_EQ(Runtime::Get<Renderer>().queuedMeshCount(), 2u);
  rt.Frame();
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_EQ(passes[0].opaqueNames, std::vector<std::string>{"everyone"});
  EXPECT_EQ(passes[1].opaqueNames, (std::vector<std::string>{"everyone", "onlyB"}));
  // Counts queued meshes and not draws: "everyone" is drawn by both cameras and "onlyB" by one,
  // three draws in all, yet the count is 2.
  EXPECT_EQ(Runtime::Get<Renderer>().lastFrame().immediate, 2);
  EXPECT_EQ(Runtime::Get<Renderer>().queuedMeshCount(), 0u);
  rt.Frame();
  EXPECT_TRUE(passes[0].opaqueNames.empty());
  EXPECT_EQ(Runtime::Get<Renderer>().lastFrame().immediate, 0);
  (void)a;
}

TEST_F(RendererTest, CamerasSeeOnlyTheirLayersAndWhatIsInFront) {
  Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  // Bit 3 alone, so the camera accepts layer 3 and no other.
  cam.cullingMask = 1 << 3;
  MakeMesh(PrimitiveType::Cube, {0, 0, 0}, Color::white(), 3).sharedMaterial->name = "seen";
  MakeMesh(PrimitiveType::Cube, {0, 0, 0}, Color::white(), 4).sharedMaterial->name = "other layer";
  // The camera stands at z = -10 and looks towards +z, so this cube has the right layer but lies
  // behind it.
  MakeMesh(PrimitiveType::Cube, {0, 0, -20}, Color::white(), 3).sharedMaterial->name = "behind";
  auto& hidden = MakeMesh(PrimitiveType::Cube, {1, 0, 0}, Color::white(), 3);
  hidden.sharedMaterial->name = "disabled";
  hidden.set_enabled(false);
  rt.Frame();
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].opaqueNames, std::vector<std::string>{"seen"});
  // Only the cube behind the camera counts as culled. The one in another layer and the disabled
  // one are skipped without being counted.
  EXPECT_EQ(Runtime::Get<Renderer>().lastFrame().culled, 1);
}

TEST_F(RendererTest, TransparentObjectsComeAfterOpaqueOnesBackToFront) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  auto place = [&](const std::string& name, float z, bool transparent) {
    auto& r = MakeMesh(PrimitiveType::Quad, {0, 0, z});
    r.set_material(Named(name, transparent));
  };
  // Placed in mixed order, so the expected lists cannot come from the order of creation. From the
  // camera the distances are 8, 15, 13 and 10: opaque objects are sorted nearest first,
  // transparent ones farthest first, since blending needs what lies behind to be there already.
  place("near glass", -2, true);
  place("far wall", 5, false);
  place("far glass", 3, true);
  place("near wall", 0, false);
  rt.Frame();
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].opaqueNames, (std::vector<std::string>{"near wall", "far wall"}));
  EXPECT_EQ(passes[0].transparentNames, (std::vector<std::string>{"far glass", "near glass"}));
}

TEST_F(RendererTest, NormalMatricesAreTheInverseTransposeWhateverTheScale) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  struct Case {
    const char* what;
    Vector3 euler, scale;
  };
  // The first two cases scale all axes by the same amount and the last two do not. Uneven scale is
  // where transforming normals by the model matrix itself would tilt them off the surface.
  const Case cases[] = {
      {"turned, one scale", {10, 35, -20}, {2, 2, 2}},
      {"mirrored on every axis", {0, 80, 0}, {-0.5f, -0.5f, -0.5f}},
      {"scaled unevenly", {30, 0, 45}, {1, 3, 0.5f}},
      {"mirrored on one axis", {0, 20, 0}, {-1, 1, 1}},
  };
  for (const Case& c : cases) {
    auto& r = MakeMesh(PrimitiveType::Cube, {1, 2, 3});
    r.transform().set_rotation(Quaternion::Euler(c.euler));
    r.transform().set_localScale(c.scale);
    r.set_material(Named(c.what));
  }
  rt.Frame();
  ASSERT_EQ(passes.size(), 1u);
  ASSERT_EQ(passes[0].pass.opaque.size(), std::size(cases));
  for (const DrawItem& item : passes[0].pass.opaque) {
    // The expected matrix comes from the item's own model matrix, so the check does not depend on
    // the order in which the draws were sorted.
    const Matrix4x4 want = item.model.inverse().transpose();
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col)
        EXPECT_NEAR(item.normalMatrix(row, col), want(row, col), 1e-4f) << item.material->name << " " << row << col;
  }
}

TEST_F(RendererTest, DrawScaleSquashesTheDrawingAboutItsPivotAndLeavesTheTransform) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  auto& r = MakeMesh(PrimitiveType::Cube, {1, 2, 3});
  r.transform().set_localScale({2, 1, 2});
  r.drawPivot = {0, -0.5f, 0};  // the cube's base stays where it is
  r.drawScale = {1.2f, 0.5f, 1.2f};
  rt.Frame();
  ASSERT_EQ(passes.size(), 1u);
  ASSERT_EQ(passes[0].pass.opaque.size(), 1u);
  const Matrix4x4& m = passes[0].pass.opaque[0].model;
  // The pivot is the point the draw scale leaves in place: the base stays at y = 2 - 0.5 = 1.5.
  ExpectNear(m.MultiplyPoint({0, -0.5f, 0}), {1, 1.5f, 3});
  // From the pivot the corner is (0.5, 1, 0.5) away. The draw scale makes that (0.6, 0.5, 0.6),
  // which is (0.6, 0, 0.6) in the cube's space; the local scale gives (1.2, 0, 1.2), and the
  // position moves it to (2.2, 2, 4.2).
  ExpectNear(m.MultiplyPoint({0.5f, 0.5f, 0.5f}), {2.2f, 2.0f, 4.2f});
  ExpectNear(r.bounds().min(), {-0.2f, 1.5f, 1.8f});
  ExpectNear(r.transform().lossyScale(), {2, 1, 2});
}

TEST_F(RendererTest, CamerasDrawByDepthAndOverlaysFollowTheirBase) {
  Camera& base = MakeCamera({0, 0, -10}, {0, 0, 0});
  base.depth = 5;
  base.rect = {0, 0, 0.5f, 1};
  Camera& early = MakeCamera({0, 0, -10}, {0, 0, 0}, "Untagged");
  early.depth = -1;
  early.clearFlags = CameraClearFlags::Depth;
  Camera& overlay = MakeCamera({0, 0, -10}, {0, 0, 0}, "Untagged");
  overlay.renderType = CameraRenderType::Overlay;
  overlay.cullingMask = 1 << 5;
  base.cameraStack.push_back(&overlay);
  MakeCamera({0, 0, -10}, {0, 0, 0}, "Untagged").rect = {0.5f, 0, 0, 1};  // no area: not drawn
  rt.Frame();
  // In order: the early camera at depth -1, the base at depth 5, then the overlay straight after
  // its base.
  ASSERT_EQ(passes.size(), 3u);
  EXPECT_FALSE(passes[0].pass.clearColor);  // the early camera clears depth only
  EXPECT_TRUE(passes[0].pass.clearDepth);
  EXPECT_TRUE(passes[1].pass.clearColor);
  EXPECT_EQ(passes[1].pass.width, 200);
  // The overlay draws into the base camera's viewport, keeping the base's colour.
  EXPECT_FALSE(passes[2].pass.clearColor);
  EXPECT_TRUE(passes[2].pass.clearDepth);
  EXPECT_EQ(passes[2].pass.x, passes[1].pass.x);
  EXPECT_EQ(passes[2].pass.width, 200);
  // The aspect is that of the base's viewport, 200 / 800 = 0.25, not that of the whole 400 by 800
  // screen.
  EXPECT_EQ(passes[2].pass.projection, Matrix4x4::Perspective(60, 0.25f, 0.3f, 1000));
  // The early and the base camera. The overlay has a pass of its own but is not counted as a
  // camera.
  EXPECT_EQ(Runtime::Get<Renderer>().lastFrame().cameras, 2);
  // An overlay camera outside any stack draws nothing on its own; a destroyed one leaves the stack empty.
  Object::DestroyImmediate(&overlay.gameObject());
  rt.Frame();
  EXPECT_EQ(passes.size(), 2u);
}

TEST_F(RendererTest, OutlinesFollowTheirRenderer) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  auto& r = MakeMesh(PrimitiveType::Cube, {0, 0, 0});
  auto& outline = r.gameObject().AddComponent<Outline>();
  outline.outlineColor = Color::black();
  rt.Frame();
  ASSERT_EQ(passes.size(), 1u);
  ASSERT_EQ(passes[0].pass.outlines.size(), 1u);
  EXPECT_EQ(passes[0].pass.outlines[0].color, Color::black());
  outline.set_enabled(false);
  rt.Frame();
  EXPECT_TRUE(passes[0].pass.outlines.empty());
}

TEST_F(RendererTest, ReplacementPassDrawsOnlyMatchingRenderTypesIntoItsTexture) {
  Camera& normals = MakeCamera({0, 0, -10}, {0, 0, 0}, "Untagged");
  auto texture = std::make_shared<RenderTexture>(64, 32, 24);
  normals.targetTexture = texture;
  normals.SetReplacementShader(Shader::Find("Normals"), "RenderType");
  MakeMesh(PrimitiveType::Cube, {0, 0, 0}).set_material(Named("solid"));
  MakeMesh(PrimitiveType::Cube, {0, 0, 2}).set_material(Named("water", true));
  // Queued so that the zero line count below shows the pass leaving lines out, not an empty queue.
  DebugDraw::Line({0, 0, 0}, {1, 1, 1});
  rt.Frame();
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].pass.target, texture.get());
  // The pass takes its size from the 64 by 32 texture, not from the screen.
  EXPECT_EQ(passes[0].pass.width, 64);
  EXPECT_EQ(passes[0].pass.replacement, Shader::Find("Normals").get());
  EXPECT_EQ(passes[0].opaqueNames, std::vector<std::string>{"solid"});
  EXPECT_EQ(passes[0].lineCount, 0u);  // debug lines are for the screen only
}

TEST_F(RendererTest, DepthTextureModeAddsANormalsPassAndPublishesIt) {
  Camera& cam = MakeCamera({0, 0, -10}, {0, 0, 0});
  cam.depthTextureMode = DepthTextureMode::DepthNormals;
  MakeMesh(PrimitiveType::Cube, {0, 0, 0});
  rt.Frame();
  // The normals pass comes first, so its texture is filled before the camera's own pass, whose
  // null target stands for the screen.
  ASSERT_EQ(passes.size(), 2u);
  EXPECT_NE(passes[0].pass.target, nullptr);
  EXPECT_EQ(passes[1].pass.target, nullptr);
  auto published = Shader::GetGlobalTexture("_CameraDepthNormalsTexture");
  ASSERT_NE(published, nullptr);
  EXPECT_EQ(published.get(), passes[0].pass.target);
  EXPECT_EQ(published->width(), 400);
}

TEST_F(RendererTest, DebugLinesLastOneFrameOrTheirDuration) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  DebugDraw::Line({0, 0, 0}, {1, 0, 0}, Color::red());
  DebugDraw::WireBox({0, 0, 0}, {1, 1, 1}, Color::green(), Quaternion::identity(), 0.05f);
  // One line plus the twelve edges of the box.
  EXPECT_EQ(Runtime::Get<Renderer>().queuedLineCount(), 13u);
  rt.Frame();
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].lineCount, 13u);
  rt.Frame();  // 1/60 s later: the box stays, the line has gone
  EXPECT_EQ(Runtime::Get<Renderer>().lastFrame().debugLines, 12);
  // With the two frames above this makes five, about 0.083 s, which is past the box's 0.05 s.
  for (int i = 0; i < 3; ++i) rt.Frame();
  EXPECT_EQ(Runtime::Get<Renderer>().queuedLineCount(), 0u);
}

TEST_F(RendererTest, ShaderGlobalsBelongToTheRun) {
  auto tex = std::make_shared<Texture2D>(2, 2);
  Shader::SetGlobalTexture("_CameraNormalsTexture", tex);
  Shader::SetGlobalFloat("_Wave", 0.5f);
  EXPECT_EQ(Shader::GetGlobalTexture("_CameraNormalsTexture"), tex);
  EXPECT_EQ(Shader::GetGlobalFloat("_Wave"), 0.5f);
  EXPECT_EQ(Shader::GetGlobalTexture("_Missing"), nullptr);
  EXPECT_EQ(Shader::Find("NoSuchShader"), nullptr);
}

TEST_F(RendererTest, RenderersOwnTheirMaterialCopies) {
  auto shared = Named("shared");
  auto& a = MakeMesh(PrimitiveType::Cube, {0, 0, 0});
  auto& b = MakeMesh(PrimitiveType::Cube, {0, 0, 0});
  // set_material shares the pointer it is given. Both renderers use the same material until one of
  // them calls material().
  a.set_material(shared);
  b.set_material(shared);
  a.material().color = Color::red();  // a's own copy from now on
  EXPECT_EQ(shared->color, Color::white());
  EXPECT_EQ(b.sharedMaterial, shared);
  auto copy = Material::Instantiate(*shared);
  copy->color.a = 0.5f;
  EXPECT_EQ(shared->color.a, 1.0f);
}

TEST_F(RendererTest, PostRenderHooksRunAfterTheCamerasAndMayLeave) {
  MakeCamera({0, 0, -10}, {0, 0, 0});
  Renderer& r = Runtime::Get<Renderer>();
  std::vector<size_t> seenPasses;
  int id = 0;
  // The hook captures id by reference and first runs inside Frame, after the assignment, so it can
  // remove itself by the right number.
  id = r.AddPostRenderHook([&] {
    seenPasses.push_back(passes.size());
    r.RemovePostRenderHook(id);
  });
  rt.Frame();
  rt.Frame();
  // One pass was already recorded when the hook ran, so it ran after the camera. A single entry
  // after two frames shows that the removal from inside the hook held.
  EXPECT_EQ(seenPasses, std::vector<size_t>{1});
}

}  // namespace
}  // namespace render_test
