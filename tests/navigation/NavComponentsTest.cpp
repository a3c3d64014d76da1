// The navigation components in a running engine: a surface baking a level built from colliders,
// agents walking it, carving obstacles switched, moved and destroyed.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/TiledNavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "tests/navigation/GapLevel.h"
#include "tests/support/engine/LogCapture.h"
#include "tests/support/engine/World.h"

using namespace engine;
using navtest::kEast;
using navtest::kIsland;
using navtest::kWest;

namespace {

// Distance on the ground plane. Height is left out, so a small difference between the mesh and the
// floor does not count.
float Flat(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The default layer 0 is the one that `BuildLevel` lets the surface bake; any other layer keeps
// the box out of that mesh.
GameObject& Box(const std::string& name, Vector3 center, Vector3 size, int layer = 0) {
  GameObject& go = GameObject::Create(name);
  go.set_layer(layer);
  go.transform().set_position(center);
  go.AddComponent<BoxCollider>().set_size(size);
  return go;
}

class NavComponents : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  // A new runtime (a fresh scene) for each case of a table.
  void Fresh(RuntimeConfig config = {}) {
    // The old world goes before the new one is made, so two runtimes never exist side by side.
    // References to objects and components from before this call are dangling afterwards.
    rt = nullptr;
    world_.reset();
    world_.emplace(std::move(config));
    rt = &world_->runtime;
  }

  // The gap level as static colliders on layer 0 and a surface baking layer 0 only.
  NavMeshSurface& BuildLevel() {
    for (const navtest::LevelBox& b : navtest::GapLevelBoxes()) Box("Level", b.center, b.size);
    NavMeshSurface& s = GameObject::Create("Surface").AddComponent<NavMeshSurface>();
    // A bit mask with one bit for each layer: 1 << 0 is 1, layer 0 alone. Nothing is baked yet,
    // since that waits for the surface's Start in the first frame, so a test can still add
    // colliders after this call.
    s.layerMask = 1 << 0;
    return s;
  }
  NavMeshAgent& Agent(Vector3 at) {
    GameObject& go = GameObject::Create("Agent");
    // Placed before the component is added, so the agent never sees its object at the origin.
    go.transform().set_position(at);
    return go.AddComponent<NavMeshAgent>();
  }
  NavMeshObstacle& Obstacle(Vector3 at, Vector3 size, bool carving) {
    GameObject& go = GameObject::Create("Obstacle");
    go.transform().set_position(at);
    auto& o = go.AddComponent<NavMeshObstacle>();
    o.set_size(size);
    o.set_carving(carving);
    return o;
  }
  // Asks the mesh directly, so the answer does not depend on where an agent stands. No mesh at all
  // gives PathInvalid, the same as a path without a start.
  NavMeshPathStatus Status(Vector3 from, Vector3 to) {
    NavMeshPath path;
    TiledNavMesh* mesh = Runtime::Get<NavMeshWorld>().mesh();
    return mesh ? mesh->CalculatePath(from, to, path) : NavMeshPathStatus::PathInvalid;
  }
  // Frames until `done` (at most `seconds` of game time); false on timeout.
  template <class F>
  bool RunUntil(F done, float seconds = 20.0f) {
    // Counts frames at 60 a second, so 20 seconds are 1200 frames. The condition is tested after
    // each frame, never before the first.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      rt->Frame();
      if (done()) return true;
    }
    return false;
  }

  test_support::LogCapture log_;
  std::optional<test_support::World> world_;
  Runtime* rt = nullptr;
};

}  // namespace

TEST_F(NavComponents, ComponentsAreRegisteredForSceneFiles) {
  for (const char* name : {"NavMeshSurface", "NavMeshAgent", "NavMeshObstacle"})
    EXPECT_NE(ComponentRegistry::Find(name), nullptr) << name;
}

TEST_F(NavComponents, SurfaceBakesOnlyStaticSolidCollidersOnItsLayers) {
  struct Case {
    const char* what;
    int layer;
    bool body, trigger;
    NavMeshPathStatus status;  // of the path through the gap once a plug fills it
  } cases[] = {
      {"static plug on the surface's layer", 0, false, false, NavMeshPathStatus::PathPartial},
      {"plug on another layer", 3, false, false, NavMeshPathStatus::PathComplete},
      {"plug with a rigid body", 0, true, false, NavMeshPathStatus::PathComplete},
      {"trigger plug", 0, false, true, NavMeshPathStatus::PathComplete},
  };
  for (const Case& c : cases) {
    // Each case needs an empty scene, or the plug of the case before would still stand in the gap.
    Fresh();
    for (const navtest::LevelBox& b : navtest::GapLevelBoxes()) Box("Level", b.center, b.size);
    // 2.2 m long around z = 0, the plug reaches from -1.1 to 1.1 and overlaps both wall ends at -1
    // and 1. If it is baked, no way through is left.
    GameObject& plug = Box("Plug", {0, 1, 0}, {0.5f, 2, 2.2f}, c.layer);
    // Kinematic, so that the plug does not fall or get pushed out of the gap; having a body is all
    // that sets this case apart.
    if (c.body) plug.AddComponent<Rigidbody>().set_isKinematic(true);
    if (c.trigger) plug.GetComponent<BoxCollider>()->set_isTrigger(true);
    NavMeshSurface& s = GameObject::Create("Surface").AddComponent<NavMeshSurface>();
    s.layerMask = 1 << 0;
    // Adding the component bakes nothing. The data appears with the first frame.
    EXPECT_FALSE(s.hasData());
    rt->Frame();  // Start bakes
    EXPECT_TRUE(s.hasData()) << c.what << ": " << s.lastError();
    EXPECT_EQ(Status(kWest, kEast), c.status) << c.what;
  }
}

TEST_F(NavComponents, AgentWalksThroughTheGapToItsDestination) {
  BuildLevel();
  NavMeshAgent& agent = Agent(kWest);
  rt->Frame();
  ASSERT_TRUE(agent.isOnNavMesh());
  ASSERT_TRUE(agent.SetDestination(kEast));
  EXPECT_EQ(agent.destination(), kEast);
  bool crossedInGap = false, facedItsWay = false;
  float lastX = agent.transform().position().x;
  const bool arrived = RunUntil([&] {
    const Vector3 p = agent.transform().position();
    // A change of sign in x between two frames is a crossing of the wall line. The result is
    // assigned, not accumulated, so the last crossing decides.
    if ((lastX < 0) != (p.x < 0)) crossedInGap = std::fabs(p.z) < 1.0f;
    lastX = p.x;
    const Vector3 v = agent.velocity();
    // Slow frames are skipped, where the direction of the velocity says little. A dot product
    // above 0.9 means within about 26 degrees of the way it walks; one such frame is enough.
    if (v.magnitude() > 1.0f) facedItsWay |= Vector3::Dot(agent.transform().forward(), v.normalized()) > 0.9f;
    // Both parts are needed: being near the goal alone would also hold for an agent that runs past
    // it.
    return Flat(p, kEast) < 0.05f && agent.velocity().magnitude() < 0.01f;
  });
  EXPECT_TRUE(arrived) << ToString(agent.transform().position());
  EXPECT_TRUE(crossedInGap);
  EXPECT_TRUE(facedItsWay) << "the agent turns to face where it walks";
  EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.05f) << "it stands on the floor";
  EXPECT_LT(agent.remainingDistance(), 0.05f);
}

TEST_F(NavComponents, AnAgentAskingBeforeTheSurfaceStartedStillFindsTheMesh) {
  // The agent's object comes first, so its user's Start runs before the surface's Start.
  struct Walker : Component {
    bool accepted = false;
    // The result is kept from inside Start, so a request that succeeds later cannot hide a refusal
    // at this moment.
    void Start() override { accepted = gameObject().GetComponent<NavMeshAgent>()->SetDestination(kEast); }
  };
  NavMeshAgent& agent = Agent(kWest);
  Walker& walker = agent.gameObject().AddComponent<Walker>();
  BuildLevel();
  rt->Frame();
  EXPECT_TRUE(walker.accepted);
  EXPECT_TRUE(agent.isOnNavMesh());
}

TEST_F(NavComponents, CarvingSwitchesThePathBetweenCompleteAndPartial) {
  BuildLevel();
  NavMeshAgent& agent = Agent(kWest);
  // Starts without carving. The size is a full extent, so 2.4 m reaches 1.2 m to each side and
  // covers the whole gap once carving is on.
  NavMeshObstacle& block = Obstacle({0, 0.5f, 0}, {1, 1, 2.4f}, false);
  rt->Frame();
  NavMeshPath path;
  EXPECT_TRUE(agent.CalculatePath(kEast, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);

  block.set_carving(true);
  // Switching carving only takes effect on the mesh in a frame, so every change in this test is
  // followed by one before the path is asked for.
  rt->Frame();
  EXPECT_TRUE(block.isCarved());
  EXPECT_TRUE(agent.CalculatePath(kEast, path)) << "a partial path is still a path";
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathPartial);

  block.set_carving(false);
  rt->Frame();
  agent.CalculatePath(kEast, path);
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);

  block.set_carving(true);
  rt->Frame();
  block.set_enabled(false);  // a disabled obstacle gives the mesh back
  rt->Frame();
  agent.CalculatePath(kEast, path);
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);

  block.set_enabled(true);
  rt->Frame();
  EXPECT_EQ(Status(kWest, kEast), NavMeshPathStatus::PathPartial);
  Object::Destroy(&block.gameObject());  // and so does a destroyed one
  // Two frames are allowed, so the test does not depend on which of them fills the hole.
  rt->Frame();
  rt->Frame();
  EXPECT_EQ(Status(kWest, kEast), NavMeshPathStatus::PathComplete);
}

TEST_F(NavComponents, CalculatePathStatusFromTheAgent) {
  BuildLevel();
  NavMeshAgent& agent = Agent(kEast);
  rt->Frame();
  // `found` is what the call returns and `status` what it writes into the path. They are listed
  // apart because a partial path also returns true.
  struct Case {
    const char* what;
    Vector3 target;
    NavMeshPathStatus status;
    bool found;
  } cases[] = {
      {"through the gap", kWest, NavMeshPathStatus::PathComplete, true},
      {"into the closed room", kIsland, NavMeshPathStatus::PathPartial, true},
      {"just off the floor", {5, 0, 10.8f}, NavMeshPathStatus::PathPartial, true},
      {"far off the floor", {5, 0, 40}, NavMeshPathStatus::PathInvalid, false},
  };
  for (const Case& c : cases) {
    // A new path for each case, so a status left from the case before cannot pass for the answer.
    NavMeshPath path;
    EXPECT_EQ(agent.CalculatePath(c.target, path), c.found) << c.what;
    EXPECT_EQ(path.status(), c.status) << c.what;
  }
  // An agent off the mesh has no start.
  NavMeshAgent& lost = Agent({5, 0, 40});
  // The new agent lies 30 m beyond the floor's edge at z = 10, and even after a frame it has not
  // been placed on the mesh.
  rt->Frame();
  EXPECT_FALSE(lost.isOnNavMesh());
  NavMeshPath path;
  EXPECT_FALSE(lost.CalculatePath(kEast, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
}

TEST_F(NavComponents, MovingACarvingObstacleBeyondItsThresholdCarvesAgain) {
  BuildLevel();
  NavMeshObstacle& block = Obstacle({-5, 0.5f, -3}, {1, 1, 1}, true);
  rt->Frame();
  TiledNavMesh& mesh = *Runtime::Get<NavMeshWorld>().mesh();
  // Searches only 5 cm sideways. A wider search could find the ground beside the hole and report a
  // carved point as walkable.
  auto carvedAt = [&](Vector3 p) { return !mesh.Sample(p, {0.05f, 1, 0.05f}).valid(); };
  ASSERT_TRUE(carvedAt({-5, 0, -3}));
  // The revision grows when the mesh is rebuilt, so an equal value shows that no work was done,
  // which the shape alone could not tell.
  const uint64_t revision = mesh.revision();

  block.transform().set_position({-5.05f, 0.5f, -3});  // within the 0.1 threshold: nothing is rebuilt
  rt->Frame();
  EXPECT_EQ(mesh.revision(), revision);

  block.transform().set_position({-5, 0.5f, 3});
  rt->Frame();
  EXPECT_GT(mesh.revision(), revision);
  EXPECT_FALSE(carvedAt({-5, 0, -3})) << "the old hole is filled";
  EXPECT_TRUE(carvedAt({-5, 0, 3})) << "the new place is carved";

  block.set_carvingMoveThreshold(2.0f);
  const uint64_t before = mesh.revision();
  // This moves it 1.5 m, from z = 3 to 4.5: far beyond the threshold used before, but under the
  // new one of 2.
  block.transform().set_position({-5, 0.5f, 4.5f});
  rt->Frame();
  EXPECT_EQ(mesh.revision(), before) << "a larger threshold lets it move further before carving again";
}

TEST_F(NavComponents, ObstacleBoxFollowsItsTransform) {
  struct Case {
    const char* what;
    Vector3 euler, scale, size;
    // A hole reaches 0.5 m beyond its box. Scaled, the half length is 2 * 2 / 2 = 2, so 2.3 lies
    // in the hole up to 2.5; unscaled it would end at 1.5. Turned, the 4 m side lies along z, and
    // 1.0 along x is open because the hole ends at 0.1 + 0.5 = 0.6 there.
    Vector3 carved, open;  // offsets from the obstacle on the floor
  } cases[] = {
      {"scaled along x", {0, 0, 0}, {2, 1, 1}, {2, 1, 0.2f}, {2.3f, 0, 0}, {0, 0, 1.0f}},
      {"turned a quarter", {0, 90, 0}, {1, 1, 1}, {4, 1, 0.2f}, {0, 0, 2.3f}, {1.0f, 0, 0}},
  };
  for (const Case& c : cases) {
    Fresh();
    for (const navtest::LevelBox& b : navtest::GapLevelBoxes()) Box("Level", b.center, b.size);
    GameObject::Create("Surface").AddComponent<NavMeshSurface>();
    const Vector3 at{-5, 0.5f, -3};
    NavMeshObstacle& o = Obstacle(at, c.size, true);
    o.transform().set_localEulerAngles(c.euler);
    o.transform().set_localScale(c.scale);
    rt->Frame();
    TiledNavMesh& mesh = *Runtime::Get<NavMeshWorld>().mesh();
    // The obstacle's centre is half a metre up, so its position is brought down to the floor
    // before the offsets are added.
    const Vector3 ground{at.x, 0, at.z};
    EXPECT_FALSE(mesh.Sample(ground + c.carved, {0.05f, 1, 0.05f}).valid()) << c.what;
    EXPECT_TRUE(mesh.Sample(ground + c.open, {0.05f, 1, 0.05f}).valid()) << c.what;
  }
}

TEST_F(NavComponents, AgentInsideANewlyCarvedObstacleIsRecovered) {
  BuildLevel();
  NavMeshAgent& agent = Agent({-5, 0, -5});
  NavMeshObstacle& block = Obstacle({-5, 0.5f, -5}, {2, 1, 2}, false);
  rt->Frame();
  ASSERT_TRUE(agent.isOnNavMesh());
  // The agent stands at the centre of the block, so the hole opens right under it.
  block.set_carving(true);
  rt->Frame();
  EXPECT_TRUE(agent.isOnNavMesh());
  const Vector3 p = agent.transform().position();
  // The larger of the two axis distances tells whether a point is outside a square. The hole
  // reaches 1 + 0.5 = 1.5 m from the centre, and 0.15 m is allowed for the rounding of its edge.
  EXPECT_GT(std::max(std::fabs(p.x + 5), std::fabs(p.z + 5)), 1.5f - 0.15f) << ToString(p);
  EXPECT_TRUE(agent.SetDestination(kWest));
  EXPECT_TRUE(RunUntil([&] { return Flat(agent.transform().position(), kWest) < 0.1f; }));
}

TEST_F(NavComponents, WarpAndTransformMovesPlaceTheAgentOnTheMesh) {
  BuildLevel();
  NavMeshAgent& agent = Agent(kWest);
  rt->Frame();
  // A warp moves the transform within the call; no frame runs before the check.
  EXPECT_TRUE(agent.Warp(kEast));
  EXPECT_LT(Flat(agent.transform().position(), kEast), 0.01f);
  EXPECT_FALSE(agent.Warp({5, 0, 40}));
  EXPECT_LT(Flat(agent.transform().position(), kEast), 0.01f) << "a failed warp leaves the agent where it was";

  agent.transform().set_position({-5, 0, -5});  // moved by game code
  // Unlike a warp, a transform set by hand is only picked up by the agent in the next frame.
  rt->Frame();
  EXPECT_LT(Flat(agent.transform().position(), {-5, 0, -5}), 0.01f);
  NavMeshPath path;
  agent.CalculatePath({-5, 0, -2}, path);
  ASSERT_FALSE(path.corners().empty());
  EXPECT_LT(Flat(path.corners().front(), {-5, 0, -5}), 0.01f) << "paths start where the agent was moved to";
}

TEST_F(NavComponents, DisabledAgentsLeaveTheMeshAndTheMeshGoesWithItsSurface) {
  NavMeshSurface& surface = BuildLevel();
  NavMeshAgent& agent = Agent(kWest);
  rt->Frame();
  ASSERT_TRUE(agent.isOnNavMesh());
  agent.set_enabled(false);
  // Enabling and disabling act at once, so there is no frame between these steps.
  EXPECT_FALSE(agent.isOnNavMesh());
  EXPECT_FALSE(agent.SetDestination(kEast));
  agent.set_enabled(true);
  EXPECT_TRUE(agent.isOnNavMesh());

  EXPECT_FALSE(Runtime::Get<NavMeshWorld>().DebugTriangles().empty());
  // From here on the agent has no mesh to ask. Its queries have to fail with false and
  // PathInvalid.
  Object::Destroy(&surface.gameObject());
  rt->Frame();
  EXPECT_EQ(Runtime::Get<NavMeshWorld>().mesh(), nullptr);
  EXPECT_FALSE(agent.isOnNavMesh());
  NavMeshPath path;
  EXPECT_FALSE(agent.CalculatePath(kEast, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
}

TEST_F(NavComponents, AgentSpeedChangesApplyWhileWalking) {
  BuildLevel();
  NavMeshAgent& agent = Agent({-9, 0, 5});
  rt->Frame();
  agent.SetDestination({-2, 0, 5});
  // The condition is never true, so this simply runs 90 frames, and the result of false is
  // expected. The goal is 7 m off so that the agent is still walking when its speed is measured.
  RunUntil([] { return false; }, 1.5f);
  EXPECT_NEAR(agent.velocity().magnitude(), agent.speed(), 0.3f);
  agent.set_speed(1.0f);
  RunUntil([] { return false; }, 1);
  // No new destination was set: the changed speed has to reach the walk already under way.
  EXPECT_NEAR(agent.velocity().magnitude(), 1.0f, 0.1f);
}

TEST_F(NavComponents, TheMeshIsDrawnOnlyWhenSwitchedOnInDevelopmentRunsToo) {
  EXPECT_FALSE(Runtime::Get<NavMeshWorld>().drawDebug);
  Fresh(RuntimeConfig{.developmentRun = true});
  BuildLevel();
  // Fetched after `Fresh`, because the world object of the runtime before is gone.
  NavMeshWorld& w = Runtime::Get<NavMeshWorld>();
  EXPECT_FALSE(w.drawDebug) << "the debug panel's switch turns it on";
  w.drawDebug = true;
  rt->Frame();
  rt->Frame();
  EXPECT_FALSE(w.DebugTriangles().empty());
}
