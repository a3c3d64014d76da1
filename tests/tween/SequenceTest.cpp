/*
 * Builds sequences from tweens, intervals and callbacks, steps a test runtime frame by frame, and
 * compares positions, scales and callback order with a timeline worked out by hand. Tweens are
 * handed over before the sequence first plays; from then on the sequence drives them and takes no
 * more additions. Frames last 1/60 s unless a test sets fixedFrameStep, so frame counts stand for
 * times: 30 frames are half a second. Each test makes its World first and only then its objects
 * and tweens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenShortcuts.h"
#include "tests/support/engine/Frames.h"
#include "tests/support/engine/World.h"

namespace {

using engine::Ease;
using engine::GameObject;
using engine::Sequence;
using engine::Tween;
using engine::Vector3;
using test_support::Frames;

// A linear ease lets the expected position be worked out by simple proportion: a quarter of the
// duration gives a quarter of the distance.
Tween Linear(Tween t) { return t.SetEase(Ease::Linear); }

TEST(Sequence, AppendJoinInsertAndPrependPlaceTweensOnTheTimeline) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  auto& a = GameObject::Create("A");
  auto& b = GameObject::Create("B");
  auto& c = GameObject::Create("C");
  auto& d = GameObject::Create("D");
  Sequence s = Sequence::Create();
  s.Append(Linear(engine::DOMove(a.transform(), {10, 0, 0}, 1.0f)))           // 0 .. 1
      .AppendInterval(1.0f)                                                   // 1 .. 2
      .Join(Linear(engine::DOMove(b.transform(), {10, 0, 0}, 1.0f)))          // joins the interval: 1 .. 2
      .Insert(0.5f, Linear(engine::DOMove(c.transform(), {10, 0, 0}, 1.0f)))  // 0.5 .. 1.5
      .Prepend(Linear(engine::DOMove(d.transform(), {10, 0, 0}, 0.5f)));      // 0 .. 0.5, the rest 0.5 later:
  // a 0.5 .. 1.5, interval and b 1.5 .. 2.5, c 1 .. 2, d 0 .. 0.5
  EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

  struct Row {
    int frame;  // 60 a second
    float a, b, c, d;
  };
  // Worked example for frame 75, which is 1.25 s: a began at 0.5 and has run 0.75 s, giving 7.5; c
  // began at 1 and has run 0.25 s, giving 2.5; b waits until 1.5 and is still at 0; d ended at 0.5
  // and keeps its 10.
  const Row rows[] = {
      {15, 0, 0, 0, 5},                               // 0.25 s: only the prepended tween
      {60, 5, 0, 0, 10},                              // 1.0 s
      {75, 7.5f, 0, 2.5f, 10}, {120, 10, 5, 10, 10},  // 2.0 s
      {150, 10, 10, 10, 10},                          // 2.5 s: the end
  };
  // Counts the frames already run, so that each row steps only the difference: going from row 15
  // to row 60 runs 45 frames.
  int at = 0;
  for (const Row& r : rows) {
    Frames(rt, r.frame - at);
    at = r.frame;
    EXPECT_NEAR(a.transform().position().x, r.a, 1e-3) << "frame " << r.frame;
    EXPECT_NEAR(b.transform().position().x, r.b, 1e-3) << "frame " << r.frame;
    EXPECT_NEAR(c.transform().position().x, r.c, 1e-3) << "frame " << r.frame;
    EXPECT_NEAR(d.transform().position().x, r.d, 1e-3) << "frame " << r.frame;
  }
  EXPECT_FALSE(s.IsActive());
}

// The rescue flight: fly in, ladder down, lift the rescued up while shrinking them, ladder up, fly
// off while tilting.
TEST(Sequence, RescueTimelineJoinsAfterIntervalsAndCallbacks) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  auto& heli = GameObject::Create("Helicopter");
  auto& hero1 = GameObject::Create("Hero1");
  auto& hero2 = GameObject::Create("Hero2");
  heli.transform().set_position({20, 10, 0});
  hero1.transform().set_position({1, 0, 0});
  hero2.transform().set_position({-1, 0, 0});
  std::vector<std::string> log;
  Sequence s = Sequence::Create();
  // The ease set here is the sequence's own. The helicopter's moves are not wrapped in Linear,
  // which is why its position is checked only at moments when a move has ended.
  s.SetEase(Ease::Linear).SetLink(heli);
  s.Append(engine::DOMove(heli.transform(), {0, 10, 0}, 2.0f))
      .AppendCallback(
          [&] { log.push_back("LadderDown@" + std::to_string(engine::Runtime::Current().time().frameCount)); })
      .AppendInterval(2.0f);
  // Join starts a tween where the last appended item starts, and joining does not shift that
  // point. The interval runs from 2 to 4 s, so all four hero tweens do too, instead of following
  // one another.
  for (GameObject* hero : {&hero1, &hero2}) {
    s.Join(Linear(engine::DOMove(hero->transform(), {0, 11, 0}, 2.0f)));
    s.Join(Linear(engine::DOScale(hero->transform(), 0.0f, 2.0f)));
  }
  // The callback sits at 4 s and takes no time. The flight away is appended after it, from 4 to 8
  // s, and the tilt joins that flight, not the callback, and ends at 4.5 s. The total is 2 + 2 + 4
  // = 8 s.
  s.AppendCallback([&] { log.push_back("LadderUp@" + std::to_string(engine::Runtime::Current().time().frameCount)); })
      .Append(engine::DOMove(heli.transform(), {-30, 10, 30}, 4.0f))
      .Join(engine::DORotate(heli.transform(), {20, 0, 0}, 0.5f));
  EXPECT_FLOAT_EQ(s.Duration(), 8.0f);

  Frames(rt, 120);  // 2 s
  EXPECT_EQ(heli.transform().position(), (Vector3{0, 10, 0}));
  EXPECT_NEAR(hero1.transform().position().y, 0.0f, 1e-4);  // not lifted before the ladder is down
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], "LadderDown@120");

  Frames(rt, 60);  // 3 s: both rescued half way, at once
  for (GameObject* hero : {&hero1, &hero2}) {
    // One second into the two-second lift: half of the height 11 is 5.5, and half of the starting
    // scale 1 is 0.5.
    EXPECT_NEAR(hero->transform().position().y, 5.5f, 1e-3);
    EXPECT_NEAR(hero->transform().localScale().x, 0.5f, 1e-3);
  }
  Frames(rt, 90);  // 4.5 s: ladder up at 4, tilt done
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1], "LadderUp@240");
  EXPECT_EQ(hero1.transform().localScale(), Vector3::zero());
  EXPECT_LT(engine::Quaternion::Angle(heli.transform().rotation(), engine::Quaternion::Euler(20, 0, 0)), 1e-3f);
  Frames(rt, 210);  // 8 s
  EXPECT_EQ(heli.transform().position(), (Vector3{-30, 10, 30}));
  EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, OneLongFrameStillRunsEverythingInTimelineOrder) {
  engine::RuntimeConfig config;
  config.fixedFrameStep = 10.0;  // one frame passes over the whole sequence
  test_support::World world(config);
  engine::Runtime& rt = world.runtime;
  float value = 0;
  std::vector<std::string> order;
  Sequence s = Sequence::Create();
  s.AppendCallback([&] { order.push_back("start"); })
      .Append(Tween::Float(0, 1, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear).OnComplete([&] {
        order.push_back("tween");
      }))
      .InsertCallback(0.5f, [&] { order.push_back("mid=" + std::to_string(value)); })
      .AppendCallback([&] { order.push_back("end"); })
      .OnComplete([&] { order.push_back("sequence"); });
  rt.Frame();
  // The "mid" callback is inserted after the tween in the code but lies at 0.5 s on the timeline.
  // It must read 0.5 and not 1, so even within a single frame the tween has to be brought to 0.5 s
  // before the callback fires, and only then to its end. std::to_string writes six decimals, hence
  // the long form.
  EXPECT_EQ(order, (std::vector<std::string>{"start", "mid=0.500000", "tween", "end", "sequence"}));
}

TEST(Sequence, LoopsRewindChildrenAndReplayCallbacks) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  auto& go = GameObject::Create("Pulse");
  int beats = 0;
  Sequence s = Sequence::Create();
  // One loop lasts 0.5 s, so three end at 1.5 s. The callback lies at the start of the loop and
  // fires at 0, 0.5 and 1 s, which makes two beats by 0.75 s.
  s.AppendCallback([&] { ++beats; }).Append(Linear(engine::DOLocalMove(go.transform(), {0, 1, 0}, 0.5f))).SetLoops(3);
  Frames(rt, 45);  // 0.75 s: second loop, half way up again from the start value
  EXPECT_EQ(beats, 2);
  EXPECT_NEAR(go.transform().localPosition().y, 0.5f, 1e-3);
  // Frame 105 is well past the end at frame 90, so a fourth beat or a rewind after the last loop
  // would show below.
  Frames(rt, 60);
  EXPECT_EQ(beats, 3);
  EXPECT_EQ(go.transform().localPosition().y, 1.0f);
  EXPECT_FALSE(s.IsActive());
}

TEST(Sequence, RefusesChangesOncePlayingAndTweensThatAlreadyPlay) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  std::vector<std::string> warnings;
  // The hook writes to a local vector by reference, so it has to be removed by its id before this
  // test returns.
  int hook = engine::Debug::AddHook([&](const std::string& m, const std::string&, engine::LogType type) {
    if (type == engine::LogType::Warning) warnings.push_back(m);
  });
  auto& go = GameObject::Create("A");
  Tween playing = engine::DOMove(go.transform(), {1, 0, 0}, 1.0f);
  Sequence s = Sequence::Create();
  s.AppendInterval(1.0f);
  // This frame sets both s and the loose tween playing, which is what makes the first two appends
  // below come too late.
  rt.Frame();
  s.Append(engine::DOScale(go.transform(), 2.0f, 1.0f));  // too late: the sequence plays
  Sequence other = Sequence::Create();
  other.Append(playing);  // the tween plays on its own already
  other.Append(other);    // a sequence is not its own child
  engine::Debug::RemoveHook(hook);

  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  EXPECT_FLOAT_EQ(other.Duration(), 0.0f);
  // Three appends are refused but two warnings are expected, so a refusal does not have to log
  // one.
  EXPECT_EQ(warnings.size(), 2u);
  Frames(rt, 60);
  // Refused tweens go on playing by themselves.
  EXPECT_EQ(go.transform().position(), (Vector3{1, 0, 0}));
  // The scale tween was made after the first frame, so the 60 frames just run are exactly its one
  // second.
  EXPECT_EQ(go.transform().localScale(), (Vector3{2, 2, 2}));
}

TEST(Sequence, KillingASequenceStopsItsChildren) {
  test_support::World world;
  engine::Runtime& rt = world.runtime;
  auto& go = GameObject::Create("A");
  Tween child = Linear(engine::DOMove(go.transform(), {1, 0, 0}, 1.0f));
  Sequence s = Sequence::Create();
  s.Append(child);
  Frames(rt, 30);
  child.Kill();  // nested: controlled through its sequence only
  EXPECT_TRUE(child.IsActive());
  s.Kill();
  EXPECT_FALSE(child.IsActive());
  // Read after the kill and half way through the move, so that any later write by the child would
  // show as a difference.
  const Vector3 at = go.transform().position();
  Frames(rt, 60);
  EXPECT_EQ(go.transform().position(), at);
}

}  // namespace
