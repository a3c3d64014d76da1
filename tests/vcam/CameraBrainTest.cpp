/*
 * Checks how the camera brain picks a live shot and drives the real camera from it. Each test
 * builds a world first, then a main camera with a brain, then shots, because creation order
 * decides ties in priority. Changes to shots or blend settings are judged only after a frame has
 * run, since the brain acts during the frame. Blends are measured in frames, so 30 of them stand
 * for half of a one-second blend.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "tests/support/engine/Frames.h"
#include "tests/support/engine/World.h"

namespace {

using engine::CameraBlendStyle;
using engine::CameraBrain;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using engine::VirtualCamera;
using test_support::Frames;

// The shot becomes enabled when its component is added, so the order of calls to this function is
// the order of recency. Lens and priority are filled in afterwards, which is early enough as long
// as no frame runs in between.
VirtualCamera& Shot(const char* name, Vector3 at, float fov, int priority = 10, float yaw = 0) {
  auto& go = GameObject::Create(name);
  go.transform().set_position(at);
  go.transform().set_eulerAngles({0, yaw, 0});
  auto& shot = go.AddComponent<VirtualCamera>();
  shot.lens.fieldOfView = fov;
  shot.priority = priority;
  return shot;
}

// The members initialise in declaration order, so go must stay first: the camera and the brain are
// added to it.
struct MainCamera {
  GameObject& go = GameObject::Create("Main Camera");
  engine::Camera& camera = go.AddComponent<engine::Camera>();
  CameraBrain& brain = go.AddComponent<CameraBrain>();
  Vector3 position() const { return go.transform().position(); }
};

struct BlendCase {
  CameraBlendStyle style;
  float weightAtHalf;
};

// Uses the enumerator's value as an index, so the name list has to follow the enum's order from
// zero. The result also ends up in test names, where GoogleTest accepts only letters, digits and
// underscores.
std::string NameOf(CameraBlendStyle style) { return engine::EnumNames(style)[static_cast<size_t>(style)]; }

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// BlendCase; without it, failures would show raw bytes.
void PrintTo(const BlendCase& c, std::ostream* os) { *os << NameOf(c.style) << ", weight at half " << c.weightAtHalf; }

class CameraBrainBlendTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(CameraBrainBlendTest, BlendsPoseAndLensFromShotToShotOverTheBlendTime) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  MainCamera main;
  main.brain.defaultBlend = {GetParam().style, 1.0f};
  Shot("A", {0, 10, 0}, 40, 10, 0);
  rt.Frame();
  EXPECT_EQ(main.position(), (Vector3{0, 10, 0}));  // the first shot is cut to
  EXPECT_FALSE(main.brain.IsBlending());

  VirtualCamera& b = Shot("B", {10, 10, 20}, 60, 10, 90);  // same priority, enabled later: wins
  rt.Frame();
  EXPECT_EQ(main.brain.ActiveVirtualCamera(), &b);
  EXPECT_TRUE(main.brain.IsBlending());
  EXPECT_EQ(main.position(), (Vector3{0, 10, 0}));  // the blend starts where the camera is

  Frames(rt, 30);  // half the blend time
  const float w = GetParam().weightAtHalf;
  // With EaseIn the weight is 0.25, giving x = 2.5, z = 5, a field of view of 45 and a yaw of 22.5
  // degrees.
  EXPECT_NEAR(main.position().x, 10 * w, 1e-3);
  EXPECT_NEAR(main.position().z, 20 * w, 1e-3);
  EXPECT_NEAR(main.camera.fieldOfView, 40 + 20 * w, 1e-3);
  // Compares the angle between the rotations rather than their components, as a quaternion and its
  // negation are the same rotation.
  EXPECT_LT(Quaternion::Angle(main.go.transform().rotation(), Quaternion::Euler(0, 90 * w, 0)), 0.05f);
  EXPECT_TRUE(main.brain.IsBlending());

  Frames(rt, 30);  // the whole blend time
  EXPECT_FALSE(main.brain.IsBlending());
  // Exact equality, unlike the tolerances at half time: a finished blend must land on the shot's
  // own values.
  EXPECT_EQ(main.position(), (Vector3{10, 10, 20}));
  EXPECT_EQ(main.camera.fieldOfView, 60.0f);
}

INSTANTIATE_TEST_SUITE_P(Styles, CameraBrainBlendTest,
                         ::testing::Values(BlendCase{CameraBlendStyle::Linear, 0.5f},
                                           BlendCase{CameraBlendStyle::EaseInOut, 0.5f},
                                           BlendCase{CameraBlendStyle::EaseIn, 0.25f},
                                           BlendCase{CameraBlendStyle::EaseOut, 0.75f}),
                         [](const auto& info) { return NameOf(info.param.style); });

TEST(CameraBrain, CutsWhenTheBlendTimeIsZero) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  MainCamera main;
  Shot("A", {0, 0, 0}, 40);
  rt.Frame();
  // Set only after A is live, so B's arrival is the change under test. The style is left alone:
  // zero time must be enough for a cut.
  main.brain.defaultBlend.time = 0;
  Shot("B", {5, 0, 0}, 60);
  rt.Frame();
  EXPECT_FALSE(main.brain.IsBlending());
  EXPECT_EQ(main.position(), (Vector3{5, 0, 0}));
}

TEST(CameraBrain, FollowsHighestPriorityThenMostRecentlyEnabled) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  MainCamera main;
  // Without blends, one frame per step is enough to settle on the new shot.
  main.brain.defaultBlend.time = 0;
  std::vector<std::string> changes;
  main.brain.AddCameraActivatedListener([&](engine::VirtualCameraBase* in, engine::VirtualCameraBase* out) {
    // Records "incoming<outgoing", with a dash where there is no shot.
    changes.push_back((in ? in->gameObject().name() : "-") + "<" + (out ? out->gameObject().name() : "-"));
  });
  VirtualCamera& a = Shot("A", {1, 0, 0}, 60, 10);
  VirtualCamera& b = Shot("B", {2, 0, 0}, 60, 10);
  VirtualCamera& low = Shot("Low", {3, 0, 0}, 60, 5);
  struct Step {
    std::function<void()> act;
    const char* live;
  };
  // Steps build on each other: B's object stays inactive from the fifth on, which is why A, at
  // priority 1, wins again once Low is disabled.
  const Step steps[] = {
      {[] {}, "B"},  // equal priority: B was enabled after A
      {[&] {
         low.set_enabled(false);
         low.set_enabled(true);
       },
       "B"},  // most recent, but lower
      {[&] {
         a.set_enabled(false);
         a.set_enabled(true);
       },
       "A"},  // re-enabled: now the most recent
      {[&] { b.Prioritize(); }, "B"},
      {[&] { b.gameObject().SetActive(false); }, "A"},  // an inactive object is no shot
      {[&] { a.priority = 1; }, "Low"},
      {[&] { low.set_enabled(false); }, "A"},
      {[&] { a.set_enabled(false); }, ""},  // none: the camera stays put
  };
  for (const Step& s : steps) {
    s.act();
    rt.Frame();
    auto* live = main.brain.ActiveVirtualCamera();
    EXPECT_EQ(live ? live->gameObject().name() : "", s.live);
  }
  EXPECT_EQ(main.position(), (Vector3{1, 0, 0}));
  // Eight steps give seven entries, because re-enabling Low leaves B live and must not notify.
  EXPECT_EQ(changes, (std::vector<std::string>{"B<-", "A<B", "B<A", "A<B", "Low<A", "A<Low", "-<A"}));
}

TEST(CameraBrain, LeavesTheProjectionModeAndMatrixToTheCameraUnlessTheShotOverridesIt) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  MainCamera main;
  VirtualCamera& shot = Shot("Top", {0, 30, 0}, 60);
  shot.lens.orthographicSize = 22;
  main.camera.orthographic = true;  // a projection transition switched it
  // A custom matrix stands in for a transition in progress; three frames of the brain must not
  // reset it, though the lens size is still copied over.
  engine::Matrix4x4 halfway = main.camera.CalculateProjectionMatrix();
  main.camera.set_projectionMatrix(halfway);
  Frames(rt, 3);
  EXPECT_TRUE(main.camera.orthographic);
  EXPECT_TRUE(main.camera.hasCustomProjection());
  EXPECT_EQ(main.camera.orthographicSize, 22.0f);

  shot.lens.modeOverride = engine::LensModeOverride::Perspective;
  rt.Frame();
  EXPECT_FALSE(main.camera.orthographic);
}

}  // namespace
