/*
 * Builds a scene from level YAML held in a string and checks it in two stages: first the fields
 * the loader filled in, then the main camera after enough frames for the blend list to reach its
 * second entry. The scene is marked loaded and made active before objects are looked up by name.
 */
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneFile.h"
#include "engine/vcam/BlendListCamera.h"
#include "engine/vcam/CameraBrain.h"
#include "tests/support/engine/World.h"

namespace {

// The start sequence as a level writes it: the brain on the main camera, a blend list whose
// entries are its children, referenced by path.
const char* kLevel = R"(
objects:
  - name: Main Camera
    components:
      - type: Camera
      - type: CameraBrain
        defaultBlend: {style: Linear, time: 0.5}
  - name: Cameras
    children:
      - name: Start
        components:
          - type: BlendListCamera
            priority: 11
            instructions:
              - {camera: Cameras/Start/Hold, hold: 1}
              - {camera: Cameras/Start/Play, hold: 0, blend: {style: Linear, time: 1}}
        children:
          - name: Hold
            position: [0, 10, -10]
            components: [{type: VirtualCamera, lens: {fieldOfView: 40}}]
          - name: Play
            position: [0, 30, 0]
            rotation: [90, 0, 0]
            components: [{type: VirtualCamera, priority: 50, lens: {orthographicSize: 22, modeOverride: None}}]
)";

TEST(ShotSceneFile, LevelFileDescribesBrainShotsAndBlendListEntries) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  engine::Scene& scene = rt.CreateScene("Cams");
  engine::SceneFile::BuildScene(YAML::Load(kLevel), "Cams.yaml", scene);
  rt.MarkSceneLoaded(scene);
  rt.SetActiveScene(scene);

  auto* brain = engine::GameObject::Find("Main Camera")->GetComponent<engine::CameraBrain>();
  auto* list = engine::GameObject::Find("Cameras/Start")->GetComponent<engine::BlendListCamera>();
  ASSERT_TRUE(brain && list);
  EXPECT_EQ(brain->defaultBlend.style, engine::CameraBlendStyle::Linear);
  ASSERT_EQ(list->instructions.size(), 2u);
  // The YAML gives only a path, and the instructions stand before the children they name, so the
  // reference can be resolved only once the children exist.
  EXPECT_EQ(list->instructions[1].camera->gameObject().name(), "Play");
  EXPECT_EQ(list->instructions[1].blend.time, 1.0f);
  EXPECT_EQ(list->instructions[1].camera->lens.orthographicSize, 22.0f);

  rt.Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), list);  // the entries, whatever their priority, are the list's
  // Sixty frames for the first entry's hold of 1 and sixty for the second entry's blend time of 1,
  // counted at 60 frames a second.
  for (int i = 0; i < 60 + 60; ++i) rt.Frame();
  auto* cam = brain->gameObject().GetComponent<engine::Camera>();
  // These are Play's own size and height; a linear blend still halfway from Hold would leave the
  // height at 20.
  EXPECT_EQ(cam->orthographicSize, 22.0f);
  EXPECT_NEAR(brain->gameObject().transform().position().y, 30.0f, 1e-4);
}

}  // namespace
