// The scene effects: the bob's motion and phases, the normals texture published under its name
// with the camera that draws it, the depth-texture flags, and the first level wearing all three.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/gameplay/CameraDepthTextureMode.h"
#include "game/gameplay/NormalsReplacementShader.h"
#include "game/gameplay/WaterBob.h"
#include "tests/support/game/HeadlessGame.h"

using engine::GameObject;
using engine::Vector3;

namespace {

using EffectsTest = test_support::HeadlessGame;

// Runs the scene effects in a headless game and compares what they leave in transforms, cameras
// and global shader textures. Bobber places its object before adding WaterBob, because the
// component takes its rest position from the transform as it is added. The normals effect does its
// set-up in the frame after it is added, so those tests run a frame before they look. The last
// test boots a level and checks the same components with the values the level gives them.
WaterBob& Bobber(const std::string& name, Vector3 at) {
  GameObject& go = GameObject::Create(name);
  go.transform().set_position(at);
  return go.AddComponent<WaterBob>();
}

TEST_F(EffectsTest, WaterBobMovesOnlyItsHeightAlongASine) {
  WaterBob& bob = Bobber("Crate", {2, 1, -3});
  EXPECT_EQ(bob.initialPosition, (Vector3{2, 1, -3}));
  EXPECT_GE(bob.offset, -1.0f);
  EXPECT_LE(bob.offset, 1.0f);
  float lowest = 1, highest = 1;
  // Just over one period (2 pi seconds at period 1).
  for (int frame = 0; frame < 400; ++frame) {
    Frames(1);
    const Vector3 p = bob.transform().position();
    // Position is read after the frame, so this sees what the component wrote in it; x and z must
    // come back exactly as they were set.
    ASSERT_EQ(p.x, 2);
    ASSERT_EQ(p.z, -3);
    // Rest height 1, period 1, height 0.1: a sine of 1 gives 0.9 and a sine of -1 gives 1.1. The
    // period field multiplies the time, so a larger value bobs faster.
    const float expected = 1 - std::sin((engine::Time::time() + bob.offset) * 1.0f) * 0.1f;
    ASSERT_NEAR(p.y, expected, 1e-5f) << frame;
    lowest = std::min(lowest, p.y), highest = std::max(highest, p.y);
  }
  // Frames only sample the curve and may step over its peak, hence a wider tolerance than in the
  // check per frame.
  EXPECT_NEAR(lowest, 0.9f, 1e-3f);
  EXPECT_NEAR(highest, 1.1f, 1e-3f);
}

TEST_F(EffectsTest, WaterBobsMadeTogetherMoveOutOfStepAndFollowTheirFields) {
  WaterBob& a = Bobber("A", {0, 0, 0});
  WaterBob& b = Bobber("B", {5, 0, 0});
  // Both were made at the same moment, so only the offset keeps them from moving in step.
  EXPECT_NE(a.offset, b.offset);
  // Changed after the component was added: the motion must read its fields as it runs and not keep
  // the values it started with.
  b.height = 0.5f;
  b.period = 3.0f;
  Frames(10);
  const float t = engine::Time::time();
  EXPECT_NE(a.transform().position().y, b.transform().position().y);
  // Rest height is 0, so only the swing remains. With period 3 one full cycle takes 2 pi / 3,
  // about 2.1 seconds.
  EXPECT_NEAR(b.transform().position().y, -std::sin((t + b.offset) * 3.0f) * 0.5f, 1e-5f);
}

TEST_F(EffectsTest, NormalsTextureIsPublishedAndDrawnByAChildCameraFirst) {
  GameObject& go = GameObject::Create("Main Camera");
  go.set_tag("MainCamera");
  go.transform().set_position({0, 5, -5});
  engine::Camera& source = go.AddComponent<engine::Camera>();
  source.depth = 3;
  source.fieldOfView = 45;
  auto& effect = go.AddComponent<NormalsReplacementShader>();
  // Adding the component publishes nothing by itself. It also shows that no texture is left over
  // from an earlier test.
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_CameraNormalsTexture"), nullptr);
  Frames(1);

  ASSERT_TRUE(effect.renderTexture);
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_CameraNormalsTexture"), effect.renderTexture);
  // The texture matches the source camera's pixel size, so a screen position means the same place
  // in both pictures.
  EXPECT_EQ(effect.renderTexture->width(), source.pixelWidth());
  EXPECT_EQ(effect.renderTexture->height(), source.pixelHeight());
  EXPECT_EQ(effect.renderTexture->depth(), 24);

  engine::Camera* normals = effect.camera.get();
  ASSERT_NE(normals, nullptr);
  EXPECT_EQ(normals->gameObject().name(), "Normals camera");
  EXPECT_EQ(normals->transform().parent(), &go.transform());
  EXPECT_EQ(normals->transform().position(), go.transform().position());  // sees the same view
  EXPECT_EQ(normals->fieldOfView, 45);
  // One below the source's 3, so the normals are drawn before the main view that uses them.
  EXPECT_EQ(normals->depth, 2);
  EXPECT_EQ(normals->targetTexture, effect.renderTexture);
  ASSERT_TRUE(normals->replacementShader());
  EXPECT_EQ(normals->replacementShader()->name(), "Normals");  // the default when the level sets none
  EXPECT_EQ(normals->replacementTag(), "RenderType");
  EXPECT_EQ(engine::Camera::main(), &source);  // the child does not take over as the main camera
  Frames(1);
  // The source and the normals camera, which now exists from the start of the frame.
  EXPECT_EQ(engine::Runtime::Get<engine::Renderer>().lastFrame().cameras, 2);
}

TEST_F(EffectsTest, NormalsEffectWithoutACameraPublishesNothing) {
  GameObject::Create("Empty").AddComponent<NormalsReplacementShader>();
  Frames(1);
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_CameraNormalsTexture"), nullptr);
  // Logged once, and the frame still runs to its end.
  EXPECT_EQ(CountLog("needs a camera"), 1);
}

TEST_F(EffectsTest, DepthTextureModeFlagsReachTheCamera) {
  GameObject& go = GameObject::Create("Cam");
  engine::Camera& cam = go.AddComponent<engine::Camera>();
  // Added after the camera on purpose: the component looks for one as soon as it is added, as the
  // message for the object without a camera shows at the end, where no frame has run.
  auto& mode = go.AddComponent<CameraDepthTextureMode>();
  // The camera keeps its own mode until the component applies its value.
  EXPECT_EQ(cam.depthTextureMode, engine::DepthTextureMode::None);
  for (auto flags : {engine::DepthTextureMode::Depth, engine::DepthTextureMode::DepthNormals,
                     engine::DepthTextureMode::Depth | engine::DepthTextureMode::MotionVectors}) {
    mode.depthTextureMode = flags;
    mode.Apply();
    // Apply replaces the camera's flags and does not add to them: after DepthNormals, the last
    // case must leave Depth and MotionVectors alone.
    EXPECT_EQ(cam.depthTextureMode, flags);
  }
  GameObject::Create("NoCam").AddComponent<CameraDepthTextureMode>();
  EXPECT_EQ(CountLog("has no camera"), 1);
}

TEST_F(EffectsTest, FirstLevelHasItsWaterAndTheCameraEffects) {
  ASSERT_TRUE(Boot("Level_01"));
  // Gives the effects the frame they need for their set-up before the camera and the global
  // texture are looked at.
  Frames(2);
  engine::Camera* main = engine::Camera::main();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->depthTextureMode, engine::DepthTextureMode::Depth);
  auto* effect = main->gameObject().GetComponent<NormalsReplacementShader>();
  ASSERT_NE(effect, nullptr);
  ASSERT_TRUE(effect->normalsShader);
  EXPECT_EQ(effect->normalsShader->name(), "Normals");
  ASSERT_TRUE(effect->camera.get());
  EXPECT_EQ(engine::Shader::GetGlobalTexture("_CameraNormalsTexture"), effect->renderTexture);

  GameObject* water = GameObject::Find("Water");
  ASSERT_NE(water, nullptr);
  auto* renderer = water->GetComponent<engine::MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  ASSERT_TRUE(renderer->sharedMaterial);
  EXPECT_EQ(renderer->sharedMaterial->shaderName(), "WaterEdge");
  // The fallback is 0, so a material without this property fails the check as well.
  EXPECT_GT(renderer->sharedMaterial->GetFloat("_FoamMaxDistance", 0), 0);
  // Outside the play field: east of the floor (x up to 10) and its bound.
  EXPECT_GT(water->transform().position().x - 0.5f * 10 * water->transform().localScale().x, 10.5f);

  std::vector<WaterBob*> bobs = engine::FindObjectsOfType<WaterBob>();
  ASSERT_EQ(bobs.size(), 1u);
  EXPECT_EQ(bobs[0]->initialPosition, (Vector3{13, -0.3f, -3}));  // where the level puts it, not the origin
  EXPECT_FLOAT_EQ(bobs[0]->period, 1.5f);
  const float y0 = bobs[0]->transform().position().y;
  Frames(30);
  EXPECT_NE(bobs[0]->transform().position().y, y0);
  // The bob never leaves its rest height by more than its height field; the small extra allows for
  // float rounding.
  EXPECT_NEAR(bobs[0]->transform().position().y, bobs[0]->initialPosition.y, bobs[0]->height + 1e-5f);
}

}  // namespace
