/*
 * Checks clips that compute a pose as time passes, and the parsing of the YAML that configures
 * them. The playing tests create a World first, then objects with an Animator, and step whole
 * frames before reading the transforms back. The refusal tests need no World: they hand text to
 * AnimatorController::Parse and match the error it writes. The last test compares AboutUnitAxis
 * with Quaternion::AngleAxis byte by byte.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/AxisRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "tests/support/engine/Frames.h"
#include "tests/support/engine/World.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using test_support::Frames;

// A body carrying the animator, with rotor and ladder as its children. The members are references,
// so the struct does not own the objects. Their initialisers run before the constructor body,
// which can therefore parent them straight away.
struct Helicopter {
  GameObject& body = GameObject::Create("Helicopter");
  GameObject& rotor = GameObject::Create("Rotor");
  GameObject& ladder = GameObject::Create("Ladder");
  Animator* animator = nullptr;
  Helicopter() {
    rotor.transform().SetParent(&body.transform());
    ladder.transform().SetParent(&body.transform());
    // ladderLength() reads the y scale, so 0 here is a length of 0 and 1 is fully extended.
    ladder.transform().set_localScale({1, 0, 1});  // stowed
    animator = &body.AddComponent<Animator>();
    animator->controller = "Helicopter";
  }
  float ladderLength() const { return ladder.transform().localScale().y; }
};

TEST(ProceduralClip, LadderExtendsAndRetractsWhileTheRotorKeepsTurning) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  Helicopter h;
  // A second without any trigger: the ladder must not move by itself.
  Frames(rt, 60);
  EXPECT_EQ(h.ladderLength(), 0.0f);
  // Held by value, so the next frame's turn cannot change the pose it is compared with.
  Quaternion before = h.rotor.transform().localRotation();
  rt.Frame();
  EXPECT_GT(Quaternion::Angle(before, h.rotor.transform().localRotation()), 1.0f);

  h.animator->SetTrigger("LadderDown");  // shipped: extends to 1 over 0.8 s
  Frames(rt, 24);                        // 0.4 s: half way (smooth in and out)
  EXPECT_NEAR(h.ladderLength(), 0.5f, 0.01f);
  before = h.rotor.transform().localRotation();
  // 24 + 24 frames at 60 a second make the full 0.8 s, and the end value must be exactly 1, not
  // merely close.
  Frames(rt, 24);
  EXPECT_EQ(h.ladderLength(), 1.0f);
  EXPECT_EQ(h.ladder.transform().localScale().x, 1.0f);  // only its length changes
  Frames(rt, 60);
  EXPECT_EQ(h.ladderLength(), 1.0f);  // stays down while the state lasts

  h.animator->SetTrigger("LadderUp");
  // 48 frames are 0.8 s again, by which time the ladder must be back at exactly 0.
  Frames(rt, 48);
  EXPECT_EQ(h.ladderLength(), 0.0f);
  EXPECT_EQ(h.body.transform().localRotation(), Quaternion::identity());  // the body itself is not animated
}

// The clip's lift must sit on top of whatever position the object was given. If last frame's lift
// were taken as part of that position, y would climb past 0.1 on the frames where nobody else
// writes.
TEST(ProceduralClip, OffsetsLayerOverAnotherWriterWithoutPilingUp) {
  // `height` sets the 0.1 bound on y below, and with `sway` at 0 the x check can expect just the
  // other writer's value.
  const char* walker = R"(
parameters: [{name: Move, type: bool, default: true}]
states:
  - {name: Walk, clip: {type: walkBob, height: 0.1, frequency: 2, sway: 0}}
  - {name: Still, clip: {type: none}}
transitions:
  - {from: Walk, to: Still, when: ["!Move"]}
)";
  std::string error;
  auto ctrl = AnimatorController::Parse(walker, "walker.yaml", &error);
  ASSERT_TRUE(ctrl) << error;
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  auto& go = GameObject::Create("Walker");
  auto& a = go.AddComponent<Animator>();
  a.SetController(ctrl);
  // Someone else (a navigation agent) sets the position outright on some frames only.
  float maxLift = 0;
  for (int frame = 1; frame <= 120; ++frame) {
    // Writing y = 0 wipes out the lift applied the frame before. The animator has to cope with
    // that as well as with frames where its own result is still in place.
    if (frame % 3 == 0) go.transform().set_localPosition({frame * 0.01f, 0, 0});
    rt.Frame();
    Vector3 p = go.transform().localPosition();
    EXPECT_GE(p.y, 0.0f);
    EXPECT_LE(p.y, 0.1f + 1e-5f) << "frame " << frame;
    // Integer division finds the last frame that wrote: frame 5 gives 5 / 3 * 3 = 3, so x is 0.03.
    // Frames 1 and 2 give 0, the starting position.
    EXPECT_NEAR(p.x, (frame / 3 * 3) * 0.01f, 1e-5f);
    maxLift = std::max(maxLift, p.y);
  }
  // Without this, a clip that never lifted the object would pass the two bounds in the loop.
  EXPECT_GT(maxLift, 0.09f);
  a.SetBool("Move", false);
  rt.Frame();
  // Frame 120 is a multiple of 3, so the last position written was x = 1.2. Exact equality shows
  // that no rounding remainder of the lift is left behind.
  EXPECT_EQ(go.transform().localPosition(), (Vector3{120 * 0.01f, 0, 0}));  // the offset is taken away again
}

TEST(ProceduralClip, ControllersWithMistakesAreRefusedWithFileLineAndColumn) {
  struct Case {
    const char* yaml;
    const char* message;
  };
  // Columns count from 1 and point at the offending value: in the first case column 21 is the
  // brace that opens the clip, in the fifth column 19 is the B after `to:`.
  const Case cases[] = {
      {"states:\n  - {name: A, clip: {type: moonwalk}}\n", "x.yaml:2:21: unknown clip type 'moonwalk'"},
      {"states:\n  - {name: A, clip: {type: walkBob, heigth: 1}}\n", "has no setting 'heigth'"},
      {"states:\n  - {name: A, clip: {type: walkBob, height: tall}}\n", "height must be a number"},
      {"states:\n  - {name: A, clip: {type: ladderExtend}}\n", "needs a target"},
      {"states:\n  - {name: A}\ntransitions:\n  - {from: A, to: B, after: 1}\n",
       "x.yaml:4:19: transition to unknown state 'B'"},
      {"states:\n  - {name: A}\ntransitions:\n  - {from: A, to: A, when: [Go]}\n", "unknown parameter 'Go'"},
      {"parameters: [{name: T, type: trigger}]\nstates: [{name: A}]\ntransitions: [{from: A, to: A, when: ['!T']}]\n",
       "cannot be negated"},
      {"parameters: [{name: B, type: bool}]\nstates: [{name: A}]\ntransitions: [{from: A, to: A, when: ['B > 1']}]\n",
       "does not fit the type"},
      {"states: [{name: A}]\ntransitions: [{from: A, to: A}]\n", "needs conditions"},
      {"parameters: [{name: P, type: int}]\nstates: [{name: A}]\n", "bool, trigger or float"},
      {"states: []\n", "at least one state"},
      {"states: [{name: A}]\nlayers: 2\n", "has no field 'layers'"},
      {"states: [{name: A\n", "x.yaml:"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AnimatorController::Parse(c.yaml, "x.yaml", &error)) << c.yaml;
    // The expected text may stand anywhere in the error, so entries without a position check the
    // wording alone.
    EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
  }
}

// A comparison with nan never holds, one with inf always or never, a time of inf never ends: each is
// a slip of the designer's, refused where it stands rather than played as a state that never leaves.
TEST(ProceduralClip, NumbersThatAreNotFiniteAreRefusedWhereTheyStand) {
  const std::string head = "parameters: [{name: Speed, type: float}]\nstates: [{name: A}, {name: B}]\ntransitions:\n";
  struct Case {
    const char* line;
    const char* message;
  };
  // 1e39 is finite as written but beyond the largest float, about 3.4e38, so it is reported as a
  // bad number instead of a non-finite one.
  const Case cases[] = {
      {"  - {from: A, to: B, when: ['Speed > nan']}",
       "x.yaml:4:29: the number in condition 'Speed > nan' must be finite"},
      {"  - {from: A, to: B, when: ['Speed < inf']}",
       "x.yaml:4:29: the number in condition 'Speed < inf' must be finite"},
      {"  - {from: A, to: B, when: ['Speed > -INF']}", "x.yaml:4:29: the number in condition 'Speed > -INF' must be"},
      {"  - {from: A, to: B, when: ['Speed > 1e39']}", "x.yaml:4:29: bad number in condition 'Speed > 1e39'"},
      {"  - {from: A, to: B, after: .inf}", "x.yaml:4:29: 'after' must be a finite number, not '.inf'"},
      {"  - {from: A, to: B, after: 1, duration: .nan}", "x.yaml:4:42: 'duration' must be a finite number"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AnimatorController::Parse(head + c.line + "\n", "x.yaml", &error)) << c.line;
    // rfind from position 0 can match only at the start, so the error must begin with the file,
    // line and column.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << c.line << "\ngot: " << error;
  }
  std::string error;
  EXPECT_FALSE(AnimatorController::Parse(
      "parameters: [{name: Speed, type: float, default: .nan}]\nstates: [{name: A}]\n", "x.yaml", &error));
  EXPECT_EQ(error, "x.yaml:1:50: the default of parameter 'Speed' must be a finite number");
  // The counterpart that must pass: a sign and an exponent are fine as long as the value, here
  // -2500, is finite.
  EXPECT_TRUE(AnimatorController::Parse(head + "  - {from: A, to: B, when: ['Speed > -2.5e3']}\n", "x.yaml", &error))
      << error;
}

// The gait and the clips turn parts about fixed axes every frame without normalising the axis; the
// pose must be the one Quaternion::AngleAxis gives, to the bit, signed zeros and all.
TEST(ProceduralClip, TurningAboutAUnitAxisIsAngleAxisToTheBit) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const Vector3 axes[] = {Vector3::right(), -Vector3::right(),  Vector3::up(),
                          -Vector3::up(),   Vector3::forward(), -Vector3::forward()};
  // Covers both zeros, a tiny angle, whole and fractional turns, a very large angle, and inputs
  // that are not finite.
  const float angles[] = {0.0f, -0.0f, 1e-30f, -14.0f, 28.0f, 90.0f, -180.0f, 359.9f, 1e7f, inf, nan};
  for (const Vector3& axis : axes)
    for (float degrees : angles) {
      const Quaternion expected = Quaternion::AngleAxis(degrees, axis), got = engine::AboutUnitAxis(degrees, axis);
      // Comparing bytes is stricter than ==, which treats 0.0 and -0.0 as equal, and it can still
      // match nan, which == never does.
      EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0)
          << degrees << " degrees about (" << axis.x << ", " << axis.y << ", " << axis.z << ")";
    }
}

}  // namespace
