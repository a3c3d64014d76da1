// Agents on the plain crowd: walking, destinations they cannot reach, and what carving does to
// agents that stand or walk where a hole appears.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/navigation/NavCrowd.h"
#include "tests/navigation/GapLevel.h"

using namespace engine;
using navtest::kEast;
using navtest::kIsland;
using navtest::kWest;

namespace {

constexpr float kStep = 1.0f / 60.0f;

class Crowd : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    mesh = TiledNavMesh::Build(navtest::GapLevel(), {}, &error);
    ASSERT_TRUE(mesh) << error;
    crowd = std::make_unique<NavCrowd>(*mesh, 16);
  }
  // Steps the crowd (and carving) until `done` or the time runs out; false on timeout.
  template <class F>
  bool RunUntil(F done, float seconds = 20.0f) {
    for (float t = 0; t < seconds; t += kStep) {
      if (mesh->Update() > 0) crowd->OnMeshChanged();
      crowd->Update(kStep);
      if (done()) return true;
    }
    return false;
  }
  void Carve(const CarveBox& box) {
    mesh->AddObstacle(box);
    if (mesh->Update() > 0) crowd->OnMeshChanged();
  }
  std::unique_ptr<TiledNavMesh> mesh;
  std::unique_ptr<NavCrowd> crowd;
};

float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

TEST_F(Crowd, AgentWalksThroughTheGapToItsDestinationAndStops) {
  const int a = crowd->Add(kWest, {});
  ASSERT_GE(a, 0);
  ASSERT_TRUE(crowd->SetDestination(a, kEast));
  bool crossedInGap = false, crossedElsewhere = false;
  float lastX = crowd->position(a).x;
  const bool arrived = RunUntil([&] {
    const Vector3 p = crowd->position(a);
    if ((lastX < 0) != (p.x < 0)) (std::fabs(p.z) < 1.0f ? crossedInGap : crossedElsewhere) = true;
    lastX = p.x;
    return Flat(p, kEast) < 0.05f && crowd->velocity(a).magnitude() < 0.01f;
  });
  EXPECT_TRUE(arrived) << ToString(crowd->position(a));
  EXPECT_TRUE(crossedInGap);
  EXPECT_FALSE(crossedElsewhere);
  EXPECT_NEAR(crowd->remainingDistance(a), 0.0f, 0.05f);
}

TEST_F(Crowd, SettingTheSameDestinationEveryFrameStillArrives) {
  const int a = crowd->Add(kWest, {});
  ASSERT_GE(a, 0);
  EXPECT_TRUE(RunUntil([&] {
    crowd->SetDestination(a, kEast);
    return Flat(crowd->position(a), kEast) < 0.05f;
  }));
}

TEST_F(Crowd, DestinationsThatCannotBeReachedLeadToTheNearestReachablePoint) {
  struct Case {
    const char* what;
    Vector3 destination;
    Vector3 expected;  // where the agent should come to rest
    float tolerance;
  } cases[] = {
      {"beyond the floor's edge", {5, 0, 14}, {5, 0, 9.5f}, 0.2f},
      // The island lies inside a room; the closest reachable ground is just outside its east wall
      // (x = 8.5 + the agent radius) or its north wall (z = -5.5 + radius); both are 2 m away.
      {"inside the closed room", kIsland, {0, 0, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    SetUp();
    const int a = crowd->Add(kEast, {});
    ASSERT_GE(a, 0);
    ASSERT_TRUE(crowd->SetDestination(a, c.destination)) << c.what;
    EXPECT_TRUE(RunUntil([&] { return !crowd->pathPending(a) && crowd->remainingDistance(a) < 0.01f; })) << c.what;
    const Vector3 p = crowd->position(a);
    EXPECT_TRUE(crowd->isOnMesh(a)) << c.what;
    if (c.tolerance > 0) {
      EXPECT_LT(Flat(p, c.expected), c.tolerance) << c.what << ": " << ToString(p);
    } else {
      EXPECT_NEAR(Flat(p, c.destination), 2.0f, 0.2f) << c.what << ": " << ToString(p);
    }
    EXPECT_EQ(crowd->destination(a), c.destination) << c.what;
  }
}

TEST_F(Crowd, AgentStrandedInsideANewHoleStepsToTheNearestValidPoint) {
  struct Case {
    const char* what;
    Vector3 at;
    Vector3 halfExtents;  // of the obstacle centred on the agent; the hole adds 0.5 all round
    Vector3 then;         // a destination it can walk to afterwards
  } cases[] = {
      {"a block", {-5, 0, -5}, {0.5f, 0.5f, 0.5f}, kWest},
      // Every edge of the hole 4.2 m away: beyond the crowd's own search for a place to stand.
      {"a hole wider than the crowd searches", {5, 0, 3}, {3.7f, 0.5f, 3.7f}, {5, 0, -5}},
  };
  for (const Case& c : cases) {
    SetUp();
    const int a = crowd->Add(c.at, {});
    ASSERT_GE(a, 0);
    Carve({{c.at.x, 0.5f, c.at.z}, c.halfExtents, 0});
    EXPECT_TRUE(crowd->isOnMesh(a)) << c.what;
    const Vector3 p = crowd->position(a);
    const float outX = std::fabs(p.x - c.at.x) - (c.halfExtents.x + 0.5f);
    const float outZ = std::fabs(p.z - c.at.z) - (c.halfExtents.z + 0.5f);
    EXPECT_GT(std::max(outX, outZ), -0.15f) << c.what << ": still in the hole at " << ToString(p);
    EXPECT_LT(std::max(outX, outZ), 0.3f) << c.what << ": not the nearest point, " << ToString(p);
    EXPECT_TRUE(crowd->SetDestination(a, c.then)) << c.what;
    EXPECT_TRUE(RunUntil([&] { return Flat(crowd->position(a), c.then) < 0.1f; })) << c.what;
  }
}

TEST_F(Crowd, CarvingAcrossAWalkersPathMakesItStopShortAndRemovingTheHoleLetsItOn) {
  const int a = crowd->Add(kWest, {});
  ASSERT_GE(a, 0);
  ASSERT_TRUE(crowd->SetDestination(a, kEast));
  RunUntil([&] { return crowd->position(a).x > -3.0f; });
  mesh->AddObstacle({{0, 0.5f, 0}, {0.5f, 0.5f, 1.2f}, 0});  // closes the gap
  float maxX = -100;
  EXPECT_TRUE(RunUntil([&] {
    maxX = std::max(maxX, crowd->position(a).x);
    return !crowd->pathPending(a) && crowd->velocity(a).magnitude() < 0.01f;
  }));
  EXPECT_LT(maxX, -0.5f) << "the agent must not walk through the carved gap";
  EXPECT_LT(Flat(crowd->position(a), {-0.75f, 0, 5}), 0.2f)
      << "it waits at the reachable point closest to its destination, across the wall from it";

  // Destinations are planned again when the hole goes.
  mesh->RemoveObstacle(1);
  EXPECT_TRUE(RunUntil([&] { return Flat(crowd->position(a), kEast) < 0.1f; }));
}

TEST_F(Crowd, WarpMovesAtOnceOnlyOntoTheMesh) {
  const int a = crowd->Add(kWest, {});
  ASSERT_GE(a, 0);
  EXPECT_TRUE(crowd->Warp(a, kEast));
  EXPECT_LT(Flat(crowd->position(a), kEast), 0.01f);
  EXPECT_FALSE(crowd->Warp(a, {5, 0, 40}));
  EXPECT_LT(Flat(crowd->position(a), kEast), 0.01f) << "a failed warp leaves the agent where it was";
  EXPECT_EQ(crowd->Add({5, 0, 40}, {}), -1) << "an agent far from the mesh is not placed";
}

TEST_F(Crowd, ADestinationIsSearchedOnceAndAgainOnlyWhenItMovesFarOrTheMeshChanges) {
  const int a = crowd->Add(kWest, {});
  ASSERT_GE(a, 0);
  ASSERT_TRUE(crowd->SetDestination(a, kEast));
  // The one search gave the corridor: nothing is left for the crowd to search.
  EXPECT_FALSE(crowd->pathPending(a));
  crowd->Update(kStep);
  EXPECT_GT(crowd->remainingDistance(a), Flat(kWest, kEast) + 1.0f) << "round by the gap, not through the wall";
  struct Case {
    const char* what;
    Vector3 set;
    bool carve;
    Vector3 heading;
  };
  const Vector3 drifted = kEast + Vector3{0.05f, 0, 0};
  const Vector3 moved = kEast + Vector3{0, 0, 1};
  const Vector3 carvedNear = kEast + Vector3{0, 0, 1.05f};
  const Case cases[] = {
      {"a drift within a tenth of a metre keeps the plan", drifted, false, kEast},
      {"a move beyond it plans again", moved, false, moved},
      {"a drift after the mesh changed plans again", carvedNear, true, carvedNear},
  };
  for (const Case& c : cases) {
    if (c.carve) {
      // Far from its way, and the crowd not told: the plan is stale all the same.
      mesh->AddObstacle({{-5, 1, -5}, {0.5f, 1, 0.5f}, 0});
      ASSERT_GT(mesh->Update(), 0);
    }
    crowd->SetDestination(a, c.set);
    EXPECT_LT(Flat(crowd->steeringTarget(a), c.heading), 1e-3f) << c.what;
    EXPECT_FALSE(crowd->pathPending(a)) << c.what;
  }
  EXPECT_TRUE(RunUntil([&] { return Flat(crowd->position(a), carvedNear) < 0.05f; }));
}

TEST_F(Crowd, AFullCrowdGrowsAndItsAgentsWalkOn) {
  std::vector<std::string> lines;
  const int hook = Debug::AddHook([&](const std::string& m, const std::string&, LogType) { lines.push_back(m); });
  const int capacity = crowd->capacity();
  std::vector<int> agents;
  for (int i = 0; i <= capacity; ++i) {
    agents.push_back(crowd->Add(kWest + Vector3{static_cast<float>(i % 4) - 1.5f, 0, static_cast<float>(i / 4)}, {}));
    ASSERT_EQ(agents.back(), i);
    if (i == 0) {
      crowd->SetDestination(agents[0], kEast);
      RunUntil([] { return false; }, 0.5f);  // the first is under way when the crowd grows
    }
  }
  Debug::RemoveHook(hook);
  EXPECT_EQ(crowd->capacity(), 2 * capacity);
  EXPECT_EQ(crowd->agentCount(), capacity + 1);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("crowd") != l.npos; }),
            1)
      << "said once";
  EXPECT_TRUE(crowd->hasDestination(agents[0]));
  EXPECT_FALSE(crowd->hasDestination(agents.back()));
  crowd->SetDestination(agents.back(), kEast + Vector3{0, 0, -2});
  EXPECT_TRUE(RunUntil([&] {
    return Flat(crowd->position(agents[0]), kEast) < 0.3f &&
           Flat(crowd->position(agents.back()), kEast + Vector3{0, 0, -2}) < 0.3f;
  }));
}

// Detour weighs the nearest of the first 32 agents its grid turns up; with grid cells sized for
// agents far larger than these, a packed crowd turned up others than the nearest, and chasers
// walking at one point ended up inside each other.
TEST_F(Crowd, APackedCrowdWalkingToOnePointKeepsApart) {
  NavAgentParams params;
  params.radius = 0.4f;
  params.speed = 3.0f;
  std::vector<int> agents;
  for (int i = 0; i < 64; ++i) {
    const Vector3 at =
        kWest + Vector3{0.9f * static_cast<float>(i % 8) - 3.2f, 0, 0.9f * static_cast<float>(i / 8) - 2.0f};
    agents.push_back(crowd->Add(at, params));
    ASSERT_GE(agents.back(), 0);
  }
  for (int a : agents) crowd->SetDestination(a, kWest + Vector3{0, 0, -9});
  RunUntil([] { return false; }, 6.0f);
  int inside = 0;  // pairs whose centres are closer than one radius
  for (size_t i = 0; i < agents.size(); ++i)
    for (size_t j = i + 1; j < agents.size(); ++j)
      inside += Flat(crowd->position(agents[i]), crowd->position(agents[j])) < params.radius;
  EXPECT_EQ(inside, 0);
}

namespace {

// Two crowds on two meshes, the first stepped by our own loop where it can (with `workers` threads
// from `minWalking` walking agents on), the second only by dtCrowd::update.
void WalkTwoCrowdsSideBySide(int workers, int minWalking) {
  std::string error;
  std::unique_ptr<TiledNavMesh> meshes[2] = {TiledNavMesh::Build(navtest::GapLevel(), {}, &error),
                                             TiledNavMesh::Build(navtest::GapLevel(), {}, &error)};
  ASSERT_TRUE(meshes[0] && meshes[1]) << error;
  std::unique_ptr<NavCrowd> crowds[2] = {std::make_unique<NavCrowd>(*meshes[0], 16),
                                         std::make_unique<NavCrowd>(*meshes[1], 16)};
  crowds[1]->set_detourStepsOnly(true);
  crowds[0]->set_stepThreads(workers, minWalking);
  constexpr int kAgents = 40;  // more than the crowd first holds
  for (NavCrowd* c : {crowds[0].get(), crowds[1].get()})
    for (int i = 0; i < kAgents; ++i) {
      NavAgentParams params;
      params.radius = i % 3 == 0 ? 0.5f : 0.3f;
      params.speed = 2.0f + 0.1f * static_cast<float>(i % 5);
      const Vector3 at =
          kWest + Vector3{0.8f * static_cast<float>(i % 6) - 2.0f, 0, 0.8f * static_cast<float>(i / 6) - 3.0f};
      ASSERT_EQ(c->Add(at, params), i);
      if (i % 4 != 3) c->SetDestination(i, i % 2 ? kEast : kWest + Vector3{0, 0, -8});
    }
  auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
  int frames = 0;
  NavObstacleId hole = 0;
  for (; frames < 900; ++frames) {
    for (int k = 0; k < 2; ++k) {
      NavCrowd& c = *crowds[k];
      TiledNavMesh& m = *meshes[k];
      if (frames == 120) c.ResetPath(5);
      if (frames == 150) c.SetDestination(5, kEast + Vector3{0, 0, -2});
      if (frames == 200) hole = m.AddObstacle({{0, 0.5f, 0}, {0.5f, 0.5f, 1.2f}, 0});  // closes the gap
      if (frames == 420) m.RemoveObstacle(hole);
      if (m.Update() > 0) c.OnMeshChanged();
      c.Update(kStep);
    }
    for (int i = 0; i < kAgents; ++i) {
      const Vector3 p[2] = {crowds[0]->position(i), crowds[1]->position(i)};
      const Vector3 v[2] = {crowds[0]->velocity(i), crowds[1]->velocity(i)};
      ASSERT_TRUE(same(p[0].x, p[1].x) && same(p[0].y, p[1].y) && same(p[0].z, p[1].z))
          << "agent " << i << " at frame " << frames << ": " << ToString(p[0]) << " against " << ToString(p[1]);
      ASSERT_TRUE(same(v[0].x, v[1].x) && same(v[0].y, v[1].y) && same(v[0].z, v[1].z))
          << "agent " << i << " at frame " << frames;
    }
  }
  EXPECT_EQ(crowds[1]->detourSteps(), frames);
  EXPECT_LT(crowds[0]->detourSteps(), frames / 10) << "our own step did most frames";
  EXPECT_GT(Flat(crowds[0]->position(1), kWest), 5.0f) << "the crowd got somewhere";
}

}  // namespace

// Most frames the crowd is stepped by our own loop instead of dtCrowd::update; the two must leave
// every agent in the very same place with the very same velocity, frame after frame, through a
// packed crowd of two sizes, agents standing, stopped half-way and sent elsewhere, a hole carved
// across the way and taken away again, and a crowd that grows. So must the loop with its work
// shared by worker threads from the first walking agent on: none at all, one, and three.
TEST(CrowdStep, MovesEveryAgentBitForBitAsDetoursOwnUpdate) {
  struct Threads {
    int workers, minWalking;
  };
  const Threads cases[] = {{CrowdStep::DefaultWorkers(), CrowdStep::kMinWalkingForWorkers}, {0, 1}, {1, 1}, {3, 1}};
  for (const Threads& t : cases) {
    SCOPED_TRACE("workers " + std::to_string(t.workers) + " from " + std::to_string(t.minWalking) + " walking");
    WalkTwoCrowdsSideBySide(t.workers, t.minWalking);
  }
}
