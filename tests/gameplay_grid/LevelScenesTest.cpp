// The three level scenes as puzzles: each loads with everything a level needs, and on the baked
// navigation mesh the chasers reach the protagonists from every spawn area until the intended
// blocks stand in the gaps — and not when a wrong block is put in a gap.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshObstacle.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/TiledNavMesh.h"
#include "engine/render/Camera.h"
#include "engine/vcam/BlendListCamera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"
#include "game/gameplay/CameraControl.h"
#include "game/gameplay/Destination.h"
#include "game/gameplay/DragObject.h"
#include "game/gameplay/EnemySpawner.h"
#include "game/gameplay/Finger.h"
#include "game/gameplay/GameHandler.h"
#include "game/gameplay/GridRenderer.h"
#include "game/gameplay/Protagonist.h"
#include "tests/support/game/HeadlessGame.h"

using engine::GameObject;
using engine::Vector3;

namespace {

struct Placement {
  std::string block;  // object path under Blocks
  float x, z;         // resting centre
};

struct LevelCase {
  std::string scene;
  std::vector<Placement> solution;
  std::vector<Placement> wrong;  // the solution with these moves instead: a gap stays open
};

const LevelCase kLevels[] = {
    {"Level_01",
     {{"Block_2x1", 0, 4.5f}},
     // The 1x1 alone is one cell short of the gap.
     {{"Block_2x1", -4, -9.5f}, {"Block_1x1", 0.5f, 4.5f}}},
    {"Level_02",
     {{"Block_2x2", 4, 1}, {"Block_2x1", 0, 4.5f}},
     // The 2x1 is one cell short of the east gap; the 2x2 then covers the north one.
     {{"Block_2x1", 5, 0.5f}, {"Block_2x2", 0, 5}}},
    {"Level_03",
     {{"Block_3x1", -0.5f, 4.5f}, {"Block_2x2", -4, 0}, {"Block_2x1", 2, -2.5f}},
     // The 3x1 closes the south gap from outside; the 2x1 is one cell short of the north gap.
     {{"Block_3x1", 1.5f, -3.5f}, {"Block_2x1", -1, 4.5f}}},
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.scene; }

class LevelScenes : public test_support::HeadlessGame, public ::testing::WithParamInterface<LevelCase> {
 protected:
  DragObject& BlockNamed(const std::string& name) {
    GameObject* go = GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go->GetComponent<DragObject>();
  }
  void Place(const std::vector<Placement>& moves) {
    for (const Placement& p : moves) {
      DragObject& b = BlockNamed(p.block);
      b.transform().set_position({p.x, b.transform().position().y, p.z});
    }
    Frames(3);  // carving follows in the navigation's LateUpdate
  }
  // For every spawn area and protagonist: the status of a full path from the area's centre.
  std::vector<engine::NavMeshPathStatus> Paths() {
    std::vector<engine::NavMeshPathStatus> out;
    engine::TiledNavMesh* mesh = engine::Runtime::Get<engine::NavMeshWorld>().mesh();
    if (!mesh) return out;
    for (const auto& area : engine::FindObjectOfType<EnemySpawner>()->areas) {
      for (Protagonist* p : engine::FindObjectsOfType<Protagonist>(true)) {
        engine::NavMeshPath path;
        mesh->CalculatePath(Vector3{area.position.x, 0, area.position.z}, p->transform().position(), path);
        out.push_back(path.status());
      }
    }
    return out;
  }
  static bool All(const std::vector<engine::NavMeshPathStatus>& s, engine::NavMeshPathStatus want) {
    if (s.empty()) return false;
    for (auto v : s)
      if (v != want) return false;
    return true;
  }
};

TEST_P(LevelScenes, HoldsEverythingALevelNeeds) {
  ASSERT_TRUE(Boot(GetParam().scene));
  Frames(2);
  std::vector<GridRenderer*> grids = engine::FindObjectsOfType<GridRenderer>();
  ASSERT_EQ(grids.size(), 1u);
  EXPECT_EQ(grids[0]->transform().position(), Vector3::zero());  // snapping works from the origin
  EXPECT_EQ(GameHandler::GridRenderer.get(), grids[0]);
  ASSERT_TRUE(grids[0]->grid);

  ASSERT_NE(GameHandler::Finger.get(), nullptr);
  EXPECT_EQ(GameHandler::Finger->mask, 1 << 8);
  ASSERT_NE(GameHandler::Destination.get(), nullptr);
  EXPECT_GE(GameHandler::Protagonists().size(), 1u);
  ASSERT_NE(engine::Camera::main(), nullptr);
  EXPECT_NE(engine::Camera::main()->gameObject().GetComponent<engine::CameraBrain>(), nullptr);
  CameraControl* cams = engine::FindObjectOfType<CameraControl>();
  ASSERT_NE(cams, nullptr);
  EXPECT_TRUE(cams->brain && cams->cm_Prepare && cams->cm_Start && cams->cm_Win && cams->cm_Lose);
  EnemySpawner* spawner = engine::FindObjectOfType<EnemySpawner>(true);
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->source.name, "Enemy");
  EXPECT_FALSE(spawner->areas.empty());
  EXPECT_GT(spawner->spawnSetting.count, 0);
  ASSERT_NE(engine::Runtime::Get<engine::NavMeshWorld>().mesh(), nullptr);

  // Blocks of different footprints, each resting on its own Red starting cells.
  std::set<std::pair<int, int>> footprints;
  for (DragObject* b : engine::FindObjectsOfType<DragObject>(true)) {
    footprints.insert({b->width, b->height});
    EXPECT_EQ(b->gameObject().layer(), 9);
    EXPECT_TRUE(b->CheckIsInside()) << b->gameObject().name();
    int red = 0;
    grids[0]->grid->TriggerGridObjectsChanged(b->transform().position(), b->width, b->height,
                                              [&](Tile& t) { red += t.defalutType == Tile::Type::Red; });
    EXPECT_EQ(red, b->width * b->height) << b->gameObject().name();
  }
  EXPECT_GE(footprints.size(), 2u);
}

TEST_P(LevelScenes, TheChasersGetInUntilTheRightBlocksCloseEveryGap) {
  ASSERT_TRUE(Boot(GetParam().scene));
  Frames(2);
  EXPECT_TRUE(All(Paths(), engine::NavMeshPathStatus::PathComplete)) << "the pen must be open at the start";

  Place(GetParam().solution);
  for (const Placement& p : GetParam().solution) EXPECT_TRUE(BlockNamed(p.block).CheckIsInside()) << p.block;
  EXPECT_TRUE(All(Paths(), engine::NavMeshPathStatus::PathPartial)) << "the solution must close the pen";

  Place(GetParam().wrong);
  for (const Placement& p : GetParam().wrong) EXPECT_TRUE(BlockNamed(p.block).CheckIsInside()) << p.block;
  const auto open = Paths();
  bool someComplete = false;
  for (auto s : open) someComplete = someComplete || s == engine::NavMeshPathStatus::PathComplete;
  EXPECT_TRUE(someComplete) << "a wrong choice of blocks must leave a way in";
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelScenes, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return info.param.scene; });

TEST(LevelFootprints, TheLevelsTogetherUseEveryBlockSize) {
  // 1×1, 2×1, 3×1 and 2×2 all appear across the three levels (checked on the scene files).
  std::set<std::string> names;
  for (const LevelCase& l : kLevels) {
    for (const Placement& p : l.solution) names.insert(p.block);
    for (const Placement& p : l.wrong) names.insert(p.block);
  }
  EXPECT_EQ(names, (std::set<std::string>{"Block_1x1", "Block_2x1", "Block_3x1", "Block_2x2"}));
}

}  // namespace
