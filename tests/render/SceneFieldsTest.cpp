// Render components as scene files write them, through the scene module's own reader and writer.
#include <yaml-cpp/yaml.h>

#include "RenderTestSupport.h"
#include "engine/render/Light.h"
#include "engine/render/Outline.h"
#include "engine/render/Shader.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"

namespace render_test {
namespace {

struct SceneFieldsTest : RuntimeFixture {
  // Loads in two steps: BuildObject notes references by name in refs, and ResolveRefs then looks
  // them up among the scene's root objects. An object that is referred to must therefore be built
  // by an earlier call, or be the one being built.
  GameObject& Build(const std::string& yaml) {
    std::vector<PendingRef> refs;
    GameObject& go = SceneFile::BuildObject(YAML::Load(yaml), "test.yaml", scene, nullptr, refs);
    SceneFile::ResolveRefs(refs, scene.GetRootGameObjects());
    return go;
  }
  // The initializer uses rt from the base fixture, which is constructed before this member.
  Scene& scene = rt.CreateScene("Fields");
};

TEST_F(SceneFieldsTest, CameraMeshAndMaterialFieldsRead) {
  // Built first because the camera stack of Main refers to it by name.
  Build(R"(
name: Overlay
components:
  - type: Camera
    renderType: Overlay
)");
  GameObject& go = Build(R"(
name: Main
tag: MainCamera
components:
  - type: Camera
    fieldOfView: 40
    orthographic: true
    orthographicSize: 22
    clearFlags: SolidColor
    backgroundColor: "#102030FF"
    rect: [0, 0.5, 1, 0.5]
    cullingMask: 5
    depthTextureMode: 3
    cameraStack: [Overlay]
  - type: MeshFilter
    mesh: Quad
  - type: MeshRenderer
    material:
      color: [1, 0, 0, 0.5]
      renderMode: Transparent
      lit: false
      shader: WaterEdge
      floats: [{name: _FoamMaxDistance, value: 0.7}]
  - type: Outline
    outlineColor: [0, 0, 0, 1]
    outlineWidth: 6
  - type: Light
    intensity: 0.5
)");
  auto* cam = go.GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->fieldOfView, 40);
  EXPECT_TRUE(cam->orthographic);
  EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
  EXPECT_EQ(cam->rect, (Rect{0, 0.5f, 1, 0.5f}));
  EXPECT_EQ(cam->cullingMask, 5);
  // The file's 3 is a set of flags, with both modes combined.
  EXPECT_EQ(cam->depthTextureMode, DepthTextureMode::Depth | DepthTextureMode::DepthNormals);
  ASSERT_EQ(cam->cameraStack.size(), 1u);
  EXPECT_EQ(cam->cameraStack[0]->renderType, CameraRenderType::Overlay);
  // Built-in meshes are shared instances, so comparing pointers is enough.
  EXPECT_EQ(go.GetComponent<MeshFilter>()->sharedMesh, Mesh::Primitive(PrimitiveType::Quad));
  const Material& m = *go.GetComponent<MeshRenderer>()->sharedMaterial;
  EXPECT_EQ(m.color, (Color{1, 0, 0, 0.5f}));
  EXPECT_TRUE(m.transparent());
  EXPECT_FALSE(m.lit);
  EXPECT_EQ(m.shaderName(), "WaterEdge");
  EXPECT_FLOAT_EQ(m.GetFloat("_FoamMaxDistance"), 0.7f);
  EXPECT_EQ(go.GetComponent<Outline>()->outlineWidth, 6);
  EXPECT_EQ(go.GetComponent<Light>()->intensity, 0.5f);
}

TEST_F(SceneFieldsTest, UnknownNamesFailTheLoadWithTheirLine) {
  struct Case {
    const char* yaml;
    int line;
  };
  const Case bad[] = {
      {"name: A\ncomponents:\n  - type: MeshFilter\n    mesh: Teapot\n", 4},
      {"name: B\ncomponents:\n  - type: MeshRenderer\n    material:\n      shader: Glossy\n", 5},
      {"name: C\ncomponents:\n  - type: Camera\n    clearFlags: Sky\n", 4},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.yaml);
    try {
      Build(c.yaml);
      // Reached only when Build did not throw, which means the unknown name was accepted.
      ADD_FAILURE() << "loaded";
    } catch (const SceneLoadException& e) {
      EXPECT_EQ(e.error.line, c.line) << e.what();
    }
  }
}

TEST_F(SceneFieldsTest, ClonesGetTheirOwnMaterialWithTheSameValues) {
  GameObject& go = Build(R"(
name: Block
components:
  - type: MeshFilter
    mesh: Cube
  - type: MeshRenderer
    material: {color: [0, 1, 0, 1], renderQueue: 2100}
)");
  rt.MarkSceneLoaded(scene);
  GameObject& clone = Instantiate(go);
  auto* a = go.GetComponent<MeshRenderer>();
  auto* b = clone.GetComponent<MeshRenderer>();
  ASSERT_NE(b, nullptr);
  // Compares the pointers: a change to the clone's material must not show on the original. The
  // values checked next are equal all the same.
  EXPECT_NE(a->sharedMaterial, b->sharedMaterial);
  EXPECT_EQ(b->sharedMaterial->color, Color::green());
  EXPECT_EQ(b->sharedMaterial->renderQueue, 2100);
  // The mesh, unlike the material, stays shared between the original and its clone.
  EXPECT_EQ(clone.GetComponent<MeshFilter>()->sharedMesh, Mesh::Primitive(PrimitiveType::Cube));
}

}  // namespace
}  // namespace render_test
