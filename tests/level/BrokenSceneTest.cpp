// Scene files that do not load, over a small assets folder of the test's own: a broken file is
// refused before anything is unloaded, and a file that breaks while the change already runs ends
// the change without its finish callback instead of holding the game behind the loading screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/EngineSystems.h"
#include "engine/scene/ParsedFileCache.h"
#include "engine/scene/SceneManager.h"
#include "game/level/SceneChangeController.h"
#include "game/logging/Debugger.h"
#include "tests/level/LevelFixture.h"
#include "tests/support/engine/TempDir.h"
#include "tests/support/game/FreshGameState.h"

namespace level_test {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

constexpr const char* kBroken = "objects:\n  - name: Oops\n    components:\n      - type: NoSuchThing\n";

// Files that break in different layers: what the engine knows of components, and the shape of YAML.
struct BrokenFile {
  const char* text;
  const char* says;
} const kBrokenFiles[] = {
    {kBroken, ".yaml:4: component of object 'Oops': unknown component 'NoSuchThing'"},
    {"objects:\n  - ? [a]\n    : 1\n", ".yaml:2: a key of an object: expected a field name"},
};

class BrokenScene : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "assets/scenes");
    fs::create_directories(dir / "data");
    fs::copy_file(fs::path(BR_ASSETS_DIR) / "scenes/GameLoading.yaml", dir / "assets/scenes/GameLoading.yaml");
    Write("GameUI", "objects:\n  - name: Screens\n");
    Write("Start", "objects:\n  - name: Keep\n");
    Write("Broken", kBroken);
    engine::Debug::SetConsoleEcho(false);
    hook = engine::Debug::AddHook(
        [this](const std::string& m, const std::string&, engine::LogType) { lines.push_back(Unstamped(m)); });
    engine::RuntimeConfig cfg;
    cfg.dataDir = (dir / "data").string();
    cfg.assetsDir = (dir / "assets").string();
    rt = std::make_unique<engine::Runtime>(cfg);
    engine::AddEngineSystems(*rt);
    Tov::Debugger::SetSwitches(true, true);
    ASSERT_TRUE(engine::SceneManager::LoadScene("Start"));
  }
  void TearDown() override {
    rt.reset();
    engine::Debug::RemoveHook(hook);
  }
  void Write(const std::string& scene, const std::string& text) {
    std::ofstream(dir / "assets/scenes" / (scene + ".yaml")) << text;
  }
  bool Has(const std::string& prefix) const {
    for (auto& l : lines)
      if (l.rfind(prefix, 0) == 0) return true;
    return false;
  }
  bool RunUntilSettled() {
    for (int i = 0; i < 300 && SceneChangeController::Instance().IsChanging(); ++i) rt->Frame();
    return !SceneChangeController::Instance().IsChanging();
  }

  test_support::TempDir dir{"br_level_assets"};
  test_support::FreshGameState fresh;  // reset again once the runtime is gone, before the folder goes
  std::unique_ptr<engine::Runtime> rt;
  std::vector<std::string> lines;
  int hook = 0;
};

TEST_F(BrokenScene, IsRefusedBeforeAnythingIsUnloadedAndLeavesNothingBehind) {
  engine::Ref<engine::GameObject> keep(engine::GameObject::Find("Keep"));
  SceneChangeController& change = SceneChangeController::Instance();
  for (const BrokenFile& broken : kBrokenFiles) {
    lines.clear();
    Write("Broken", broken.text);
    change.m_finish = [] { FAIL() << "a refused change finished"; };
    EXPECT_FALSE(change.StartChange({"Broken", "GameUI"}));
    EXPECT_TRUE(Has("[tam]切换场景失败,当前场景保持不变:"));
    bool named = false;
    for (auto& l : lines) named = named || l.find(std::string("Broken") + broken.says) != std::string::npos;
    EXPECT_TRUE(named) << broken.says;
    EXPECT_EQ(rt->stagingScene().rootCount(), 0);
    for (int i = 0; i < 10; ++i) rt->Frame();
    EXPECT_TRUE(keep.alive());
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Start");
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
    EXPECT_FALSE(Has("[tam]开始切换场景"));
  }

  // A later change does not run the refused request's callback.
  ASSERT_TRUE(change.StartChange({"GameUI"}));
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "GameUI");
}

// The check keeps what it parsed for the run: a file refused again still names its line, and a
// file edited between two changes (to the same size, at once) is checked and loaded as it now is.
TEST_F(BrokenScene, ChecksOfAFileParsedBeforeNameTheLineAndSeeEveryEdit) {
  SceneChangeController& change = SceneChangeController::Instance();
  for (const BrokenFile& broken : kBrokenFiles) {
    Write("Broken", broken.text);
    for (int attempt = 0; attempt < 2; ++attempt) {
      lines.clear();
      EXPECT_FALSE(change.StartChange({"Broken", "GameUI"}));
      bool named = false;
      for (auto& l : lines) named = named || l.find(std::string("Broken") + broken.says) != std::string::npos;
      EXPECT_TRUE(named) << broken.says << ", attempt " << attempt;
      EXPECT_EQ(rt->stagingScene().rootCount(), 0);
    }
  }

  engine::ParsedFileCache& parsed = engine::Runtime::Get<engine::SceneManager>().parsedFiles();
  Write("Later", "objects:\n  - name: Fine_1\n");
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(change.StartChange({"Later", "GameUI"}));
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_NE(engine::GameObject::Find("Fine_1"), nullptr);
    ASSERT_TRUE(change.StartChange({"Start", "GameUI"}));
    ASSERT_TRUE(RunUntilSettled());
  }
  const uint64_t parses = parsed.parses();
  Write("Later", "objects:\n  - name: Fine_2\n");
  ASSERT_TRUE(change.StartChange({"Later", "GameUI"}));
  ASSERT_TRUE(RunUntilSettled());
  EXPECT_EQ(parsed.parses(), parses + 1) << "only the edited file is parsed again";
  EXPECT_NE(engine::GameObject::Find("Fine_2"), nullptr);
  EXPECT_EQ(engine::GameObject::Find("Fine_1"), nullptr);
  Write("Later", kBroken);
  lines.clear();
  EXPECT_FALSE(change.StartChange({"Later", "GameUI"}));
  EXPECT_TRUE(Has("[tam]切换场景失败,当前场景保持不变:"));
}

TEST_F(BrokenScene, ThatBreaksDuringTheChangeEndsItWithoutTheFinishCallback) {
  SceneChangeController& change = SceneChangeController::Instance();
  for (const BrokenFile& broken : kBrokenFiles) {
    lines.clear();
    Write("Later", "objects:\n  - name: Fine\n");
    int finished = 0;
    change.m_finish = [&] { ++finished; };
    ASSERT_TRUE(change.StartChange({"Later", "GameUI"}));
    Write("Later", broken.text);
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_TRUE(Has("[tam]场景Later加载失败:"));
    bool named = false;
    for (auto& l : lines) named = named || l.find(std::string("Later") + broken.says) != std::string::npos;
    EXPECT_TRUE(named) << broken.says;
    EXPECT_TRUE(Has("[tam]切换场景没有完成,不调用结束回调"));
    EXPECT_TRUE(Has("[tam]切换场景完成"));
    EXPECT_EQ(finished, 0);
    ASSERT_EQ(engine::SceneManager::sceneCount(), 1);  // the loading scene went away too
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "GameUI");

    ASSERT_TRUE(change.StartChange({"Start", "GameUI"}));
    ASSERT_TRUE(RunUntilSettled());
    EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Start");
  }
}

}  // namespace
}  // namespace level_test
