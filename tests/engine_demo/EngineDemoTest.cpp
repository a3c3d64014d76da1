// The engine demo played headless by an input script: dropping the box into the gap leaves every
// agent's path partial; lifting it out makes them complete again.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/platform/DemoDraggable.h"
#include "engine/platform/InputScript.h"
#include "engine/scene/SceneManager.h"

using namespace engine;

namespace {

class EngineDemo : public ::testing::Test {
 protected:
  void SetUp() override {
    Debug::SetConsoleEcho(false);
    RuntimeConfig cfg;
    cfg.assetsDir = DefaultAssetsDir();
    rt = std::make_unique<Runtime>(cfg);
    script = &rt->AddSystem<InputScript>();
    rt->AddSystem<InputSystem>();
    ASSERT_TRUE(SceneManager::LoadScene("EngineDemo"));
  }
  std::string Play(const std::string& text) {
    std::string error;
    if (!script->LoadText(text, "demo", error)) return error;
    for (int i = 0; i < 2000 && !script->finished() && !script->failed(); ++i) rt->Frame();
    return script->failed() ? script->failure() : std::string();
  }
  // Status of every agent's path to the target.
  std::vector<NavMeshPathStatus> Statuses() {
    std::vector<NavMeshPathStatus> out;
    for (NavMeshAgent* a : FindObjectsOfType<NavMeshAgent>()) {
      NavMeshPath path;
      a->CalculatePath({0, 0, 7}, path);
      out.push_back(path.status());
    }
    return out;
  }
  std::unique_ptr<Runtime> rt;
  InputScript* script = nullptr;
};

bool All(const std::vector<NavMeshPathStatus>& s, NavMeshPathStatus want) {
  if (s.empty()) return false;
  for (auto v : s)
    if (v != want) return false;
  return true;
}

}  // namespace

TEST_F(EngineDemo, TheBoxInTheGapCutsEveryPathAndLiftingItRestoresThem) {
  ASSERT_EQ(Play("frames 5\n"), "");
  EXPECT_TRUE(All(Statuses(), NavMeshPathStatus::PathComplete));

  ASSERT_EQ(Play("press-world 6 1 -4\nmove-world 0 0 0 0.5\nrelease\nframes 3\n"), "");
  EXPECT_FALSE(FindObjectOfType<DemoDraggable>()->held());
  EXPECT_TRUE(All(Statuses(), NavMeshPathStatus::PathPartial));

  ASSERT_EQ(Play("press-world 0 1 0\nmove-world -6 0 -4 0.5\nrelease\nframes 3\n"), "");
  EXPECT_TRUE(All(Statuses(), NavMeshPathStatus::PathComplete));
}

TEST_F(EngineDemo, AgentsWalkThroughTheGapToTheTarget) {
  ASSERT_EQ(Play("wait 12\n"), "");
  for (NavMeshAgent* a : FindObjectsOfType<NavMeshAgent>())
    EXPECT_GT(a->transform().position().z, 4.0f) << a->gameObject().name();
}
