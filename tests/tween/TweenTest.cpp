/*
 * Plays single tweens on a test runtime and checks the values they write, the callbacks they fire
 * and the moment they become inactive. A tween starts by itself once made, without a play call: a
 * test makes it, steps frames, then reads the target or the captured variables. At 60 frames a
 * second a one-second tween ends on frame 60, and the frame counts below are chosen to land on
 * such ends and midpoints. Where nothing sets an ease, the tests check only ends, direction or
 * lack of change, so they do not depend on the default.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/tween/TweenSystem.h"
#include "tests/support/engine/Frames.h"
#include "tests/support/engine/World.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Quaternion;
using engine::Tween;
using engine::Vector3;
using test_support::Frames;

// The expected fraction may lie outside 0 to 1: InBack first moves backwards, and OutBack has
// already overshot the target at half time.
struct EaseCase {
  Ease ease;
  float midpoint;  // fraction of the change reached at half the duration
};

// Uses the enumerator's numeric value as an index, so the name list must keep the order of the
// Ease enumerators and have no gaps.
std::string NameOf(Ease ease) { return engine::EnumNames(ease)[static_cast<size_t>(ease)]; }

// GoogleTest finds this function through the parameter's namespace and uses it in failure
// messages, which would otherwise show the struct as raw bytes.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << NameOf(c.ease) << ", midpoint " << c.midpoint; }

class TweenEaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(TweenEaseTest, ReachesTheEasedMidpointAndLandsExactlyAtTheDuration) {
  test_support::World world;  // 60 frames a second
  engine::Runtime& rt = world.runtime;
  auto& go = GameObject::Create("Mover");
  go.transform().set_position({1, 2, 3});
  int completed = 0;
  Tween t = engine::DOMove(go.transform(), {11, 2, 3}, 1.0f).SetEase(GetParam().ease).OnComplete([&] { ++completed; });

  Frames(rt, 30);
  // The move starts at 1 and covers 10. InQuad with 0.25 is therefore expected at 3.5, and OutBack
  // with 1.0876975 at about 11.88, beyond the target of 11.
  EXPECT_NEAR(go.transform().position().x, 1 + 10 * GetParam().midpoint, 2e-3);
  Frames(rt, 29);
  // This is frame 59, one short of the full second: the tween must neither have landed nor have
  // reported completion early.
  EXPECT_NE(go.transform().position().x, 11.0f);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(t.IsActive());

  rt.Frame();  // frame 60: one second
  EXPECT_EQ(go.transform().position(), (Vector3{11, 2, 3}));
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(t.IsActive());
  Frames(rt, 5);
  EXPECT_EQ(completed, 1);
}

// The last argument names each case after its ease. GoogleTest requires these names to be unique
// and free of spaces and punctuation, so an ease can be listed here only once.
INSTANTIATE_TEST_SUITE_P(Eases, TweenEaseTest,
                         ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InQuad, 0.25f},
                                           EaseCase{Ease::OutQuad, 0.75f}, EaseCase{Ease::InOutQuad, 0.5f},
                                           EaseCase{Ease::InOutSine, 0.5f}, EaseCase{Ease::InCubic, 0.125f},
                                           EaseCase{Ease::OutCubic, 0.875f}, EaseCase{Ease::OutBack, 1.0876975f},
                                           EaseCase{Ease::InBack, -0.0876975f}),
                         [](const auto& info) { return NameOf(info.param.ease); });

TEST(Tween, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (const char* name : engine::EnumNames(Ease{})) {
    Ease e;
    ASSERT_TRUE(engine::EaseFromName(name, e)) << name;
    EXPECT_EQ(engine::Evaluate(e, 0.0f), 0.0f) << name;
    EXPECT_EQ(engine::Evaluate(e, 1.0f), 1.0f) << name;
    // A curve that reaches 1 only through a special case at the very end would pass the check
    // above but fail here, just before it.
    EXPECT_NEAR(engine::Evaluate(e, 0.999f), 1.0f, 0.05f) << name;  // continuous at the end
  }
  Ease e;
  EXPECT_FALSE(engine::EaseFromName("Wobbly", e));
}

TEST(Tween, ReadsItsStartValueWhenItBeginsNotWhenItIsMade) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  auto& go = GameObject::Create("Mover");
  // The delay of 0.5 s takes 30 frames. The object is moved after 15 of them, while the tween has
  // still not read a start value.
  engine::DOMove(go.transform(), {10, 0, 0}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
  Frames(rt, 15);
  EXPECT_EQ(go.transform().position(), Vector3::zero());  // nothing is written during the delay
  go.transform().set_position({4, 0, 0});
  Frames(rt, 15 + 30);  // delay over, then half the tween
  // Half way from 4 to 10 is 7. Had the start been read when the tween was made, it would be half
  // way from 0, which is 5.
  EXPECT_NEAR(go.transform().position().x, 7.0f, 1e-3);
}

TEST(Tween, RotationTakesTheShortestWay) {
  struct Case {
    Vector3 from, to, midpoint;
  };
  const Case cases[] = {
      {{0, 350, 0}, {0, 10, 0}, {0, 0, 0}},  // across 0, not the long way round through 180
      {{0, 10, 0}, {0, 350, 0}, {0, 0, 0}},
      {{0, 0, 0}, {20, 0, 0}, {10, 0, 0}},  // the helicopter's tilt
      {{0, 300, 0}, {0, 0, 0}, {0, 330, 0}},
  };
  for (const Case& c : cases) {
    // A new World for each case, so no object or tween of an earlier rotation is left running.
    test_support::World world;
    engine::Runtime& rt = world.runtime;
    auto& go = GameObject::Create("Rotor");
    go.transform().set_eulerAngles(c.from);
    engine::DORotate(go.transform(), c.to, 1.0f).SetEase(Ease::Linear);
    Frames(rt, 30);
    // Measures the angle between the two rotations instead of comparing Euler angles, since one
    // rotation can be written in several ways, such as 0 and 360 degrees.
    float angle = Quaternion::Angle(go.transform().rotation(), Quaternion::Euler(c.midpoint));
    EXPECT_LT(angle, 0.1f) << c.from.y << " -> " << c.to.y;
    Frames(rt, 30);
    EXPECT_LT(Quaternion::Angle(go.transform().rotation(), Quaternion::Euler(c.to)), 1e-3f);
  }
}

TEST(Tween, LinkedTweenDiesWithItsObjectAndTargetlessTweensStopSafely) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  auto& owner = GameObject::Create("Owner");
  auto& moved = GameObject::Create("Moved");
  float value = 0;
  bool linkedDone = false, orphanDone = false;
  Tween linked =
      Tween::Float(0, 1, 1.0f, [&](float v) { value = v; }).SetLink(owner).OnComplete([&] { linkedDone = true; });
  // This tween has no link; its only tie to the object is the transform it scales, and losing that
  // target must end it too.
  Tween orphan = engine::DOScale(moved.transform(), 3.0f, 1.0f).OnComplete([&] { orphanDone = true; });
  Frames(rt, 10);
  // Taken just before the destruction, so one further call of the linked tween's setter would
  // change the value and fail the comparison below.
  const float valueAtDestroy = value;
  engine::Object::Destroy(&owner);
  engine::Object::Destroy(&moved);
  Frames(rt, 60);
  EXPECT_FALSE(linked.IsActive());
  EXPECT_FALSE(orphan.IsActive());
  EXPECT_FALSE(linkedDone);
  EXPECT_FALSE(orphanDone);
  EXPECT_EQ(value, valueAtDestroy);
  // Both tweens must have left the system's count, not merely have stopped writing.
  EXPECT_EQ(engine::Runtime::TryGet<engine::TweenSystem>()->activeCount(), 0u);
}

TEST(Tween, KillCompletesOnlyWhenAsked) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  for (bool complete : {false, true}) {
    auto& go = GameObject::Create("Mover");
    int done = 0, killed = 0;
    Tween t =
        engine::DOLocalMove(go.transform(), {5, 0, 0}, 1.0f).OnComplete([&] { ++done; }).OnKill([&] { ++killed; });
    Frames(rt, 6);
    const Vector3 before = go.transform().localPosition();
    // Kill(true) goes to the end value and fires OnComplete; Kill(false) leaves the object where
    // frame 6 put it. OnKill fires once in either case, and the 60 frames that follow must change
    // nothing.
    t.Kill(complete);
    Frames(rt, 60);
    EXPECT_EQ(done, complete ? 1 : 0);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(go.transform().localPosition(), complete ? Vector3(5, 0, 0) : before);
  }
}

TEST(Tween, YoyoLoopsComeBackAndCountEachLoop) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  auto& go = GameObject::Create("Bouncer");
  int steps = 0, done = 0;
  engine::DOLocalMove(go.transform(), {0, 2, 0}, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(3, engine::LoopType::Yoyo)
      .OnStepComplete([&] { ++steps; })
      .OnComplete([&] { ++done; });
  // Each loop takes 30 frames and they run up, down, up. Frame 45 is in the middle of the second,
  // falling from 2 to 0, hence 1, with one finished loop counted. An odd number of loops ends at
  // the far value, 2.
  Frames(rt, 45);  // 0.75 s: half way back down
  EXPECT_NEAR(go.transform().localPosition().y, 1.0f, 1e-3);
  EXPECT_EQ(steps, 1);
  Frames(rt, 45);  // 1.5 s: up again at the end of the third loop
  EXPECT_EQ(go.transform().localPosition().y, 2.0f);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(done, 1);
}

TEST(Tween, UnscaledTweensPlayWhileTheGameIsPaused) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  float scaled = 0, unscaled = 0;
  Tween::Float(0, 1, 0.5f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  Tween::Float(0, 1, 0.5f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
  // With a time scale of 0 the first tween gets no time at all. SetUpdate(true) puts the second on
  // unscaled time, where 30 frames make up its whole 0.5 s.
  engine::Time::set_timeScale(0);
  Frames(rt, 30);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_EQ(unscaled, 1.0f);
}

TEST(Tween, ValueTweenReportsEveryStepThroughItsSetter) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  float label = 5;
  std::vector<float> seen;
  // The getter supplies the start value 5. OnUpdate runs after the setter has written label, so
  // every sample is the value of its own frame, and the final frame is reported as well.
  Tween::To([&] { return label; }, [&](float v) { label = v; }, 25.0f, 2.0f).OnUpdate([&] { seen.push_back(label); });
  Frames(rt, 120);
  ASSERT_EQ(seen.size(), 120u);
  EXPECT_GT(seen.front(), 5.0f);
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_EQ(seen.back(), 25.0f);
}

TEST(Tween, DOKillStopsTheTweensOfOneTarget) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  auto& a = GameObject::Create("A");
  auto& b = GameObject::Create("B");
  engine::DOMove(a.transform(), {1, 0, 0}, 1.0f);
  engine::DOScale(a.transform(), 2.0f, 1.0f);
  Tween other = engine::DOMove(b.transform(), {1, 0, 0}, 1.0f);
  // The result is the number of tweens stopped, here the move and the scale of a. No frame has run
  // yet, so a must stay at zero, while the tween on b goes on to its end.
  EXPECT_EQ(engine::DOKill(a.transform()), 2);
  Frames(rt, 60);
  EXPECT_EQ(a.transform().position(), Vector3::zero());
  EXPECT_EQ(b.transform().position(), (Vector3{1, 0, 0}));
}

}  // namespace
