// The walk cycle: it leans into the way its parent moves, swings the legs against each other and
// the arms against the legs in step with the distance walked, and eases back to rest standing.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/WalkCycle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "tests/support/engine/LogCapture.h"
#include "tests/support/engine/World.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

struct WalkCycleTest : ::testing::Test {
  WalkCycleTest() {
    walker.transform().set_position({0, 0, 0});
    rig.transform().SetParent(&walker.transform(), false);
    for (const char* name : {"ArmLeft", "ArmRight", "LegLeft", "LegRight"}) {
      GameObject& limb = GameObject::Create(name);
      limb.transform().SetParent(&rig.transform(), false);
    }
    cycle.leftArm = "ArmLeft";
    cycle.rightArm = "ArmRight";
    cycle.leftLeg = "LegLeft";
    cycle.rightLeg = "LegRight";
  }
  // Where the limb's tip (one unit below its pivot) points, in the rig's frame.
  Vector3 Tip(const char* name) { return rig.transform().Find(name)->localRotation() * Vector3::down(); }
  Vector3 RigUp() { return rig.transform().rotation() * Vector3::up(); }
  void Walk(Vector3 perSecond, int frames) {
    for (int i = 0; i < frames; ++i) {
      walker.transform().set_position(walker.transform().position() + perSecond * (1.0f / 60));
      world.Frames(1);
    }
  }

  test_support::LogCapture log;
  test_support::World world;
  GameObject& walker = GameObject::Create("Walker");
  GameObject& rig = GameObject::Create("Rig");
  engine::WalkCycle& cycle = rig.AddComponent<engine::WalkCycle>();
};

TEST_F(WalkCycleTest, LeansIntoTheWayItGoesWhateverItFaces) {
  struct Case {
    float facing;  // the walker's yaw, degrees
    Vector3 velocity;
  };
  for (const Case& c : {Case{0, {0, 0, 2.5f}}, Case{90, {0, 0, 2.5f}}, Case{0, {-2.5f, 0, 0}}}) {
    SCOPED_TRACE(c.facing);
    walker.transform().set_rotation(Quaternion::AngleAxis(c.facing, Vector3::up()));
    Walk(c.velocity, 60);
    const Vector3 up = RigUp();
    const Vector3 dir = c.velocity.normalized();
    EXPECT_NEAR(std::acos(up.y) * engine::Mathf::Rad2Deg, cycle.lean, 0.5f);
    EXPECT_GT(Vector3::Dot(up, dir), 0.15f) << "the top leads";
    Walk({0, 0, 0}, 90);
    EXPECT_NEAR(RigUp().y, 1.0f, 1e-4f) << "upright again standing";
  }
}

TEST_F(WalkCycleTest, LimbsSwingInStepWithTheDistanceAndRestStanding) {
  Walk({0, 0, 2.5f}, 60);
  // Legs against each other, each arm against the leg on its side.
  EXPECT_NEAR(Tip("LegLeft").z, -Tip("LegRight").z, 1e-4f);
  EXPECT_NEAR(Tip("ArmLeft").z, -Tip("LegLeft").z, 1e-4f);
  EXPECT_NEAR(Tip("ArmRight").z, Tip("LegLeft").z, 1e-4f);
  // A full stride brings the phase round again: the steps follow the ground, not the clock.
  const float before = cycle.phase();
  Walk({0, 0, 1.2f}, 60);  // one stride (1.2 units) more
  EXPECT_NEAR(std::remainder(cycle.phase() - before, 2 * engine::Mathf::PI), 0.0f, 1e-3f);
  float widest = 0;
  for (int i = 0; i < 40; ++i) {
    Walk({0, 0, 2.5f}, 1);
    widest = std::max(widest, std::fabs(std::asin(Tip("LegLeft").z)) * engine::Mathf::Rad2Deg);
  }
  EXPECT_NEAR(widest, cycle.swing, 2.0f);
  Walk({0, 0, 0}, 90);
  EXPECT_NEAR(Tip("LegLeft").z, 0.0f, 1e-3f);
  EXPECT_NEAR(Tip("ArmRight").z, 0.0f, 1e-3f);
}

// Standing in its rest pose it writes nothing, yet a limb someone else turned meanwhile is put
// back at rest as before.
TEST_F(WalkCycleTest, StandingItLeavesTheRestPoseAloneUntilSomethingMovesALimb) {
  Walk({0, 0, 2.5f}, 30);
  Walk({0, 0, 0}, 600);
  engine::Transform& leg = *rig.transform().Find("LegLeft");
  const uint64_t version = leg.version();
  world.Frames(3);
  EXPECT_EQ(leg.version(), version) << "nothing written standing";
  leg.set_localRotation(Quaternion::AngleAxis(30, Vector3::right()));
  world.Frames(1);
  EXPECT_NEAR(Tip("LegLeft").z, 0.0f, 1e-6f);
}

TEST_F(WalkCycleTest, ALiftIsNotAWalkAndAMissingLimbIsNamed) {
  Walk({0, 5, 0}, 30);
  EXPECT_NEAR(RigUp().y, 1.0f, 1e-4f);
  EXPECT_EQ(cycle.velocity(), Vector3::zero());

  GameObject& other = GameObject::Create("Other");
  auto& c = other.AddComponent<engine::WalkCycle>();
  c.leftLeg = "Tail";
  world.Frames(1);
  EXPECT_TRUE(log.Contains("WalkCycle on Other: no child \"Tail\""));
}

}  // namespace
