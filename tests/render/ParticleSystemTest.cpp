// The particle emitter: what it emits, how particles age and die, that a seed replays them, and
// that a scene file sets every field.
#include <yaml-cpp/yaml.h>

#include <cmath>

#include "RenderTestSupport.h"
#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/SceneFile.h"

namespace render_test {
namespace {

// Hands out emitters with playOnAwake off, so a test can set the fields first and start the
// emission itself with Play.
struct ParticleSystemTest : RuntimeFixture {
  ParticleSystem& Make(const std::string& name = "Emitter") {
    GameObject& go = GameObject::Create(name);
    auto& ps = go.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    return ps;
  }
};

// Play only arms the emitter. The burst comes out in the first Simulate, and that same step
// already ages the new particles, so their age is 0.1 and not 0.
TEST_F(ParticleSystemTest, BurstLeavesOnTheFirstStepAgesAndDies) {
  ParticleSystem& ps = Make();
  ps.transform().set_position({1, 2, 3});
  ps.burst = 12;
  ps.lifetime = 0.5f;
  ps.startSize = 0.4f;
  ps.endSize = 0;
  ps.startColor = {1, 0, 0, 1};
  ps.endColor = {1, 0, 0, 0};
  ps.Play();
  EXPECT_TRUE(ps.particles().empty());
  ps.Simulate(0.1f);
  ASSERT_EQ(ps.particles().size(), 12u);
  // At age 0.1 of 0.5 a particle is 0.2 through its life: size goes from 0.4 towards 0 and reaches
  // 0.4 * 0.8 = 0.32, and alpha goes from 1 towards 0 and reaches 0.8.
  for (const auto& p : ps.particles()) {
    EXPECT_FLOAT_EQ(p.age, 0.1f);
    EXPECT_NEAR(ps.SizeOf(p), 0.32f, 1e-4f);
    EXPECT_NEAR(ps.ColorOf(p).a, 0.8f, 1e-4f);
  }
  EXPECT_FALSE(ps.isDone()) << "particles still live";
  // The age becomes 0.1 + 0.45 = 0.55, past the lifetime of 0.5, so the whole burst dies in one
  // step.
  ps.Simulate(0.45f);
  EXPECT_TRUE(ps.particles().empty());
  EXPECT_TRUE(ps.isDone());
}

TEST_F(ParticleSystemTest, RateEmitsForItsDurationWithinTheCapAndTheCone) {
  struct Case {
    float rate, duration;
    int maxParticles;
    size_t expected;
  };
  // The expected count is rate times duration, limited by maxParticles: 20 * 1 = 20, 20 * 0.5 =
  // 10, and 100 * 1 = 100 cut to 30.
  const Case cases[] = {{20, 1, 200, 20}, {20, 0.5f, 200, 10}, {100, 1, 30, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rate);
    ParticleSystem& ps = Make();
    ps.transform().set_rotation(Quaternion::AngleAxis(90, Vector3::right()));  // up turns to +z
    ps.rate = c.rate;
    ps.duration = c.duration;
    ps.maxParticles = c.maxParticles;
    ps.lifetime = 10;
    ps.gravity = 0;
    ps.spread = 20;
    ps.Play();
    // 120 steps make two seconds, past the longest duration of one second, while a lifetime of 10
    // keeps the emitted particles alive to be counted.
    for (int i = 0; i < 120; ++i) ps.Simulate(1.0f / 60);
    EXPECT_EQ(ps.particles().size(), c.expected);
    EXPECT_FALSE(ps.isPlaying());
    for (const auto& p : ps.particles()) {
      // The cone's axis is world +z here, so the z of the unit velocity is the cosine of the angle
      // to it. The clamp keeps rounding from pushing acos out of its domain. Gravity is 0 so that
      // it cannot bend the directions.
      float angle = std::acos(std::clamp(p.velocity.normalized().z, -1.0f, 1.0f)) * Mathf::Rad2Deg;
      EXPECT_LE(angle, 20.01f);
    }
  }
}

TEST_F(ParticleSystemTest, GravityPullsParticlesDown) {
  ParticleSystem& ps = Make();
  ps.burst = 1;
  ps.spread = 0;
  ps.speed = 5;
  ps.gravity = 10;
  ps.lifetime = 5;
  ps.Play();
  // A step of zero length releases the burst without ageing it, so the loop below covers exactly
  // one second of flight.
  ps.Simulate(0.0f);
  for (int i = 0; i < 100; ++i) ps.Simulate(0.01f);
  ASSERT_EQ(ps.particles().size(), 1u);
  // After one second the velocity is 5 - 10 * 1 = -5, and the height is 5 * 1 - 10 / 2 = 0. The
  // wider tolerance on the height leaves room for the error of stepping.
  EXPECT_NEAR(ps.particles()[0].velocity.y, -5.0f, 1e-3f);
  EXPECT_NEAR(ps.particles()[0].position.y, 0.0f, 0.1f);  // up and back down in one second
}

TEST_F(ParticleSystemTest, ASeedReplaysTheSameParticles) {
  // Flattens the particles into plain floats, so two runs compare with one vector equality. Green
  // alone is enough to tell a green palette pick from a red or blue one.
  auto run = [&](int seed, uint64_t engineSeed) {
    Random::InitState(engineSeed);
    ParticleSystem& ps = Make();
    ps.seed = seed;
    ps.burst = 8;
    ps.speedRandomness = 1;
    ps.lifetimeRandomness = 0.5f;
    ps.palette = {Color::red(), Color::green(), Color::blue()};
    ps.Play();
    ps.Simulate(0.2f);
    std::vector<float> out;
    for (const auto& p : ps.particles())
      out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.lifetime, p.startColor.g});
    return out;
  };
  EXPECT_EQ(run(7, 1), run(7, 2)) << "its own seed wins over the engine's";
  EXPECT_NE(run(7, 1), run(8, 1));
  EXPECT_EQ(run(0, 5), run(0, 5)) << "seed 0 follows the engine's seed";
  EXPECT_NE(run(0, 5), run(0, 6));

  // Effects draw from their own stream: the gameplay draws go on as if no particle was made.
  Random::InitState(9);
  // The first draw after seeding with 9 is the reference. The run below seeds with 9 again before
  // it emits, so a single draw taken from the gameplay stream would change the next value.
  const float untouched = Random::value();
  Random::InitState(9);
  run(0, 9);
  EXPECT_EQ(Random::value(), untouched);
}

TEST_F(ParticleSystemTest, PlaysOnAwakeDrawsEachParticleAndDestroysItsObjectWhenDone) {
  // The count of immediate draws is read without any pixels being drawn, so the renderer has to be
  // told to keep its draw lists.
  rt.Get<Renderer>().KeepDrawListsWithoutPixels(true);
  MakeCamera({0, 0, -10}, {0, 0, 0});
  GameObject& go = GameObject::Create("Puff");
  auto& ps = go.AddComponent<ParticleSystem>();
  ps.burst = 5;
  ps.lifetime = 0.2f;
  ps.destroyWhenDone = true;
  // A Ref turns false once its object is destroyed, so it can still be tested then, unlike the
  // plain reference.
  Ref<GameObject> puff(&go);
  engineWorld.Frames(2);
  EXPECT_EQ(rt.Get<Renderer>().lastFrame().immediate, 5);
  engineWorld.Frames(20);
  EXPECT_FALSE(puff);
}

TEST_F(ParticleSystemTest, EveryFieldReadsFromASceneFile) {
  Scene& scene = rt.CreateScene("Fields");
  // Collects references to other objects for a later pass. This YAML names none, so nothing is
  // resolved here.
  std::vector<PendingRef> refs;
  GameObject& go = SceneFile::BuildObject(YAML::Load(R"(
name: Confetti
components:
  - type: ParticleSystem
    playOnAwake: false
    burst: 60
    rate: 5
    duration: 2
    lifetime: 1.5
    lifetimeRandomness: 0.3
    speed: 7
    speedRandomness: 0.4
    spread: 35
    gravity: 4
    drag: 0.5
    startSize: 0.25
    endSize: 0.1
    spinSpeed: 400
    startColor: "#FFFFFFFF"
    endColor: "#FFFFFF00"
    palette: ["#E74C3CFF", "#F1C40FFF"]
    lit: false
    maxParticles: 90
    seed: 3
    destroyWhenDone: true
)"),
                                          "test.yaml", scene, nullptr, refs);
  auto* ps = go.GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_FALSE(ps->playOnAwake);
  EXPECT_EQ(ps->burst, 60);
  EXPECT_EQ(ps->rate, 5);
  EXPECT_EQ(ps->duration, 2);
  EXPECT_EQ(ps->lifetime, 1.5f);
  EXPECT_EQ(ps->lifetimeRandomness, 0.3f);
  EXPECT_EQ(ps->speed, 7);
  EXPECT_EQ(ps->speedRandomness, 0.4f);
  EXPECT_EQ(ps->spread, 35);
  EXPECT_EQ(ps->gravity, 4);
  EXPECT_EQ(ps->drag, 0.5f);
  EXPECT_EQ(ps->startSize, 0.25f);
  EXPECT_EQ(ps->endSize, 0.1f);
  EXPECT_EQ(ps->spinSpeed, 400);
  // The last pair of hex digits is alpha: "#FFFFFF00" reads as white with alpha 0.
  EXPECT_EQ(ps->endColor, (Color{1, 1, 1, 0}));
  ASSERT_EQ(ps->palette.size(), 2u);
  EXPECT_FALSE(ps->lit);
  EXPECT_EQ(ps->maxParticles, 90);
  EXPECT_EQ(ps->seed, 3);
  EXPECT_TRUE(ps->destroyWhenDone);
}

}  // namespace
}  // namespace render_test
