// Where a block is let go decides nothing by itself; where it comes to rest does. Level 1 played
// as a player would up to the release, the 2x1 block let go exactly over each point of the table, on
// each of the four frames of the spawner's every-fourth-frame check. A released block glides from
// its lift height to its snapped spot for several frames; the level is won only when the spot it
// rests at leaves no chaser a complete path, and then the win comes.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/DragObject.h"
#include "game/gameplay/Enemy.h"
#include "game/gameplay/EnemySpawner.h"
#include "game/pools/PoolManager.h"
#include "game/top/GameController.h"
#include "tests/support/game/HeadlessGame.h"

using engine::Vector3;

namespace {

struct ReleasePoint {
  const char* what;
  float x, z;         // the block's centre when it is let go (lifted)
  float restZ;        // where it settles
  bool closesThePen;  // at rest
};

// The north gap of the pen is two cells wide around (0, 4.5); its walls end at z 5.
const ReleasePoint kPoints[] = {
    {"OnTheRestingSpotInTheGap", 0, 4.5f, 4.5f, true},
    {"HalfACellOffGlidingIntoTheGap", 0, 4.05f, 4.5f, true},
    // Rests on the gap's mouth, touching the walls' corners only: corner contacts seal.
    {"AWholeCellOffOnTheMouth", 0, 5.5f, 5.5f, true},
    // Let go half a cell from the walls, it glides to a cell from them: the way in stays open.
    {"HalfACellShortOfTheGap", 0, 6.0f, 6.5f, false},
    {"JustOverHalfACellShort", 0, 6.05f, 6.5f, false},
    {"AWholeCellShortOfTheGap", 0, 7.0f, 7.5f, false},
};

struct Case {
  ReleasePoint point;
  int phase;  // frame count modulo the check period at the release
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.point.what << " phase " << c.phase; }

class ReleasePoints : public test_support::HeadlessGame, public ::testing::WithParamInterface<Case> {
 protected:
  std::shared_ptr<EnemySpawner::EnemyPool> Pool() {
    std::shared_ptr<EnemySpawner::EnemyPool> pool;
    Utility::PoolManager::TryGetPool<Enemy>(EnemySpawner::kPoolName, pool);
    return pool;
  }
  int ActiveChasers() {
    int n = 0;
    if (auto pool = Pool())
      for (const auto& e : pool->ActiveList()) n += e.alive();
    return n;
  }
  // Some active chaser has a complete path to its target on the mesh as it is now.
  bool SomeChaserGetsIn() {
    auto pool = Pool();
    if (!pool) return false;
    for (const auto& e : pool->ActiveList()) {
      if (!e.alive() || !e->agent || !e->target) continue;
      engine::NavMeshPath path;
      e->agent->CalculatePath(e->target->position(), path);
      if (path.status() == engine::NavMeshPathStatus::PathComplete) return true;
    }
    return false;
  }
};

TEST_P(ReleasePoints, OnlyTheRestingSpotDecidesTheWin) {
  const Case& c = GetParam();
  ASSERT_TRUE(Boot());
  ASSERT_EQ(Play("expect-state GamePrepare 1200\nframes 30\nclick StartButton\nexpect-state GamePlaying\n"
                 "wait 3.2\npress-world -4 1 -9.5\nmove-world 0 1 7 0.3\nframes 20\n"),
            "");
  engine::GameObject* go = engine::GameObject::Find("Block_2x1");
  ASSERT_NE(go, nullptr);
  DragObject& block = *go->GetComponent<DragObject>();
  ASSERT_TRUE(block.isSelect);
  ASSERT_TRUE(RunUntil([&] { return ActiveChasers() > 0; }, 600)) << "no chaser came";
  EnemySpawner* spawner = engine::FindObjectOfType<EnemySpawner>();
  ASSERT_NE(spawner, nullptr);
  ASSERT_TRUE(spawner->enabled());
  ASSERT_TRUE(RunUntil([&] { return SomeChaserGetsIn(); }, 30)) << "the pen must be open before the release";

  // Held still, lifted, exactly over the release point, on the wanted frame of the check.
  const Vector3 at{c.point.x, block.maxPosY, c.point.z};
  while (engine::Time::frameCount() % EnemySpawner::kCheckEveryFrames != c.phase) Frames(1);
  block.transform().set_position(at);
  block.body->set_velocity(Vector3::zero());
  ASSERT_EQ(Play("release\n"), "");  // delivered with the next frame

  // A second and a half: the glide takes about seven frames, the carving follows within the frame.
  int wonAfter = -1;
  bool restingAtTheWin = false;
  for (int frame = 0; frame < 90; ++frame) {
    Frames(1);
    if (wonAfter < 0 && !spawner->enabled()) {
      wonAfter = frame;
      restingAtTheWin = block.transform().position().y == block.minPosY;
    }
  }
  EXPECT_FALSE(block.isSelect);
  EXPECT_NEAR(block.transform().position().x, 0.0f, 1e-4f);
  EXPECT_NEAR(block.transform().position().z, c.point.restZ, 1e-4f);
  EXPECT_FLOAT_EQ(block.transform().position().y, block.minPosY);
  EXPECT_TRUE(block.obstacle->carving());

  const bool open = SomeChaserGetsIn();
  EXPECT_EQ(open, !c.point.closesThePen) << "the resting spot " << c.point.restZ;
  if (c.point.closesThePen) {
    EXPECT_GE(wonAfter, 0) << "the right spot must still win";
  } else {
    EXPECT_LT(wonAfter, 0) << "won " << wonAfter << " frames after the release, with a chaser's way in open";
  }
  if (wonAfter >= 0) {
    EXPECT_TRUE(restingAtTheWin) << "a moving block won the level";
    EXPECT_FALSE(open) << "won while an active chaser's path is complete";
    EXPECT_TRUE(RunUntil([] { return GameController::Instance().GameState() == EGameState::GameWin; }, 120));
  }
}

std::vector<Case> AllCases() {
  std::vector<Case> out;
  for (const ReleasePoint& p : kPoints)
    for (int phase = 0; phase < EnemySpawner::kCheckEveryFrames; ++phase) out.push_back({p, phase});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Level01Block2x1, ReleasePoints, ::testing::ValuesIn(AllCases()), [](const auto& info) {
  return std::string(info.param.point.what) + "_Phase" + std::to_string(info.param.phase);
});

}  // namespace
