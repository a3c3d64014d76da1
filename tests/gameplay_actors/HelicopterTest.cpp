// The rescue flight on Game_Win, checked against its timeline.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "game/gameplay/Helicopter.h"
#include "game/gameplay/Protagonist.h"
#include "tests/gameplay_actors/ActorsFixture.h"

using namespace actors_test;
using engine::Vector3;

namespace {

using HelicopterTest = ActorsTest;

// How many of the helicopter's renderers draw, of how many.
std::pair<size_t, size_t> Drawn(const Helicopter& heli) {
  const auto renderers = heli.gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
  size_t on = 0;
  for (const engine::MeshRenderer* r : renderers) on += r->enabled();
  return {on, renderers.size()};
}

void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(HelicopterTest, TwoProtagonistsAreLiftedTogetherBetweenSecondsTwoAndFour) {
  const Vector3 d{1, 0, 2};
  MakeDestination(d);
  Helicopter& heli = PrefabWith<Helicopter>("Helicopter", {100, 0, 100});
  const engine::Quaternion heading = heli.transform().rotation();
  Protagonist& a = PrefabWith<Protagonist>("Protagonist", {4, 0, 2});
  Protagonist& b = PrefabWith<Protagonist>("Protagonist", {1, 0, -3});
  engine::Transform& ladder = *heli.transform().Find("Ladder");
  Frames(1);
  ChangeState(EGameState::GamePlaying);
  EXPECT_EQ(Drawn(heli).first, 0u) << "parked out of sight, undrawn";
  ChangeState(EGameState::GameWin);
  ExpectNear(heli.transform().position(), d + heli.originOffset, 1e-5f, "placed at once");
  EXPECT_EQ(Drawn(heli).first, Drawn(heli).second) << "drawn from the rescue on";
  EXPECT_GT(Drawn(heli).second, 10u);

  const Vector3 lift = d + heli.targetOffset + heli.protagonistMoveOffset;
  Frames(115);  // 1.92 s
  for (Protagonist* p : {&a, &b}) EXPECT_EQ(p->transform().localScale(), Vector3::one());
  EXPECT_EQ(a.transform().position(), (Vector3{4, 0, 2}));
  EXPECT_FLOAT_EQ(ladder.localScale().y, 0.0f);

  Frames(10);  // 2.08 s: hovering, the ladder coming down
  ExpectNear(heli.transform().position(), d + heli.targetOffset, 1e-4f, "hover point");
  EXPECT_EQ(heli.animator->currentStateName(), "LadderDown");
  EXPECT_GT(ladder.localScale().y, 0.0f);

  Frames(55);  // 3 s: both on their way up and shrinking
  for (Protagonist* p : {&a, &b}) {
    const float s = p->transform().localScale().x;
    EXPECT_GT(s, 0.0f);
    EXPECT_LT(s, 1.0f);
    EXPECT_EQ(p->transform().localScale().y, s) << "uniform";
    EXPECT_GT(p->transform().position().y, 0.0f);
    EXPECT_LT(p->transform().position().y, lift.y);
  }
  EXPECT_FLOAT_EQ(a.transform().localScale().x, b.transform().localScale().x) << "together";

  EXPECT_NEAR(engine::Quaternion::Angle(heli.transform().rotation(), heading), 0.0f, 0.01f) << "no tilt before 4 s";
  Frames(65);  // 4.08 s: on board, ladder going up, flying off
  for (Protagonist* p : {&a, &b}) {
    ExpectNear(p->transform().position(), lift, 1e-4f, "at the hover point");
    EXPECT_EQ(p->transform().localScale(), Vector3::zero());
  }
  EXPECT_EQ(heli.animator->currentStateName(), "LadderUp");

  Frames(30);  // 4.58 s: the tilt is done, about the prefab's heading
  const engine::Quaternion tilt = engine::Quaternion::Euler({20, Helicopter::HeadingDegrees(heading), 0});
  EXPECT_NEAR(engine::Quaternion::Angle(heli.transform().rotation(), tilt), 0.0f, 0.01f);

  Frames(250);  // past 8 s
  ExpectNear(heli.transform().position(), d + heli.endOffset, 1e-4f, "flown off");
  ExpectNear(a.transform().position(), lift, 1e-4f, "stays shrunk at the hover point");
}

// The nose dips 20 degrees as it flies off and keeps the way it faced: facing +z it ends at
// (20, 0, 0); a level may turn it to show its side. One win flies them all.
TEST_F(HelicopterTest, TheTiltDipsTheNoseAboutItsOwnHeading) {
  struct Case {
    Vector3 placed;  // Euler angles the level gives the helicopter
    float heading;   // the yaw the tilt keeps
  };
  const Case cases[] = {
      {{0, 0, 0}, 0}, {{0, -120, 0}, -120}, {{0, 90, 0}, 90}, {{20, 150, 0}, 150}, {{0, 180, 0}, 180}};
  MakeDestination({0, 0, 0});
  std::vector<Helicopter*> helis;
  for (const Case& c : cases) {
    Helicopter& heli = PrefabWith<Helicopter>("Helicopter", {50, 0, 50});
    heli.transform().set_rotation(engine::Quaternion::Euler(c.placed));
    EXPECT_NEAR(std::remainder(Helicopter::HeadingDegrees(heli.transform().rotation()) - c.heading, 360.0f), 0.0f,
                1e-3f)
        << "placed at " << c.placed.x << ", " << c.placed.y;
    helis.push_back(&heli);
  }
  Frames(1);
  ChangeState(EGameState::GamePlaying);
  ChangeState(EGameState::GameWin);
  RunSeconds(4.6f);
  for (size_t i = 0; i < helis.size(); ++i) {
    const engine::Quaternion tilt = engine::Quaternion::Euler({20, cases[i].heading, 0});
    EXPECT_NEAR(engine::Quaternion::Angle(helis[i]->transform().rotation(), tilt), 0.0f, 0.01f)
        << "placed at " << cases[i].placed.x << ", " << cases[i].placed.y;
  }
}

TEST_F(HelicopterTest, StaysWhereTheLevelPutItUntilTheWin) {
  MakeDestination({0, 0, 0});
  Helicopter& heli = PrefabWith<Helicopter>("Helicopter", {50, 0, 50});
  Frames(1);
  ChangeState(EGameState::GamePlaying);
  ChangeState(EGameState::GameLose);
  RunSeconds(3);
  EXPECT_EQ(heli.transform().position(), (Vector3{50, 0, 50}));
  EXPECT_EQ(Drawn(heli).first, 0u);
}

}  // namespace
