// The rescue flight on Game_Win, checked against its timeline.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "game/gameplay/Helicopter.h"
#include "game/gameplay/Protagonist.h"
#include "tests/gameplay_actors/ActorsFixture.h"

using namespace actors_test;
using engine::Vector3;

namespace {

using HelicopterTest = ActorsTest;

void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(HelicopterTest, TwoProtagonistsAreLiftedTogetherBetweenSecondsTwoAndFour) {
  const Vector3 d{1, 0, 2};
  MakeDestination(d);
  Helicopter& heli = PrefabWith<Helicopter>("Helicopter", {100, 0, 100});
  Protagonist& a = PrefabWith<Protagonist>("Protagonist", {4, 0, 2});
  Protagonist& b = PrefabWith<Protagonist>("Protagonist", {1, 0, -3});
  engine::Transform& ladder = *heli.transform().Find("Ladder");
  Frames(1);
  ChangeState(EGameState::GamePlaying);
  ChangeState(EGameState::GameWin);
  ExpectNear(heli.transform().position(), d + heli.originOffset, 1e-5f, "placed at once");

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

  Frames(65);  // 4.08 s: on board, ladder going up, flying off
  for (Protagonist* p : {&a, &b}) {
    ExpectNear(p->transform().position(), lift, 1e-4f, "at the hover point");
    EXPECT_EQ(p->transform().localScale(), Vector3::zero());
  }
  EXPECT_EQ(heli.animator->currentStateName(), "LadderUp");

  Frames(30);  // 4.58 s: the tilt is done
  const engine::Quaternion tilt = engine::Quaternion::Euler({20, 0, 0});
  EXPECT_NEAR(engine::Quaternion::Angle(heli.transform().rotation(), tilt), 0.0f, 0.01f);

  Frames(250);  // past 8 s
  ExpectNear(heli.transform().position(), d + heli.endOffset, 1e-4f, "flown off");
  ExpectNear(a.transform().position(), lift, 1e-4f, "stays shrunk at the hover point");
}

TEST_F(HelicopterTest, StaysWhereTheLevelPutItUntilTheWin) {
  MakeDestination({0, 0, 0});
  Helicopter& heli = PrefabWith<Helicopter>("Helicopter", {50, 0, 50});
  Frames(1);
  ChangeState(EGameState::GamePlaying);
  ChangeState(EGameState::GameLose);
  RunSeconds(3);
  EXPECT_EQ(heli.transform().position(), (Vector3{50, 0, 50}));
}

}  // namespace
