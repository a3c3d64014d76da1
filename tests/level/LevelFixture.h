// The level suites' fixture: the shared headless game with every log line printed (the change logs
// its steps as plain lines, which are off by default), each captured line kept with the frame it
// was logged in, and what the loading screen's progress bar showed.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Slider.h"
#include "game/level/ChangeSceneLoading.h"
#include "game/logging/Debugger.h"
#include "game/top/GameController.h"
#include "tests/support/game/HeadlessGame.h"

namespace level_test {

// A captured line without the log façade's "[HH:mm:ss.fff]: " stamp.
inline std::string Unstamped(const std::string& line) {
  auto at = line.find("]: ");
  return line.rfind("[", 0) == 0 && at != std::string::npos ? line.substr(at + 3) : line;
}

class LevelGame : public test_support::HeadlessGame {
 protected:
  struct Stamped {
    std::string text;
    int frame;
    engine::LogType type;
  };
  struct Progress {
    float value;
    int frame;
  };

  void SetUp() override {
    HeadlessGame::SetUp();
    Tov::Debugger::SetSwitches(true, true);
    hook_ = engine::Debug::AddHook([this](const std::string& m, const std::string&, engine::LogType t) {
      lines.push_back({Unstamped(m), engine::Time::frameCount(), t});
    });
    engine::SceneManager::AddSceneLoadedListener([this](engine::Scene& scene) {
      if (scene.name() != "GameLoading") return;
      for (engine::GameObject* root : scene.GetRootGameObjects())
        if (auto* screen = root->GetComponentInChildren<ChangeSceneLoading>(); screen && screen->m_loadSlider)
          screen->m_loadSlider->onValueChanged.AddListener([this](float v) {
            progress.push_back({v, engine::Time::frameCount()});
          });
    });
  }
  void TearDown() override {
    engine::Debug::RemoveHook(hook_);
    HeadlessGame::TearDown();
  }

  EGameState State() { return GameController::Instance().GameState(); }
  bool BootToPrepare() {
    return Boot() && RunUntil([this] { return State() == EGameState::GamePrepare; });
  }
  // Runs until the game controller enters GamePrepare again (counted by its entry line).
  bool RunToNextPrepare() {
    int before = CountExact("[Tovka] GameController.GamePrepare()  游戏准备");
    return RunUntil([&] { return CountExact("[Tovka] GameController.GamePrepare()  游戏准备") > before; });
  }

  static std::vector<std::string> LoadedScenes() {
    std::vector<std::string> names;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
      names.push_back(engine::SceneManager::GetSceneAt(i)->name());
    return names;
  }
  static std::string ActiveScene() {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : "";
  }

  int CountExact(const std::string& text) const {
    int n = 0;
    for (auto& l : lines) n += l.text == text;
    return n;
  }
  // The first line that begins with `prefix` from index `from` on, or nullptr.
  const Stamped* FindLine(const std::string& prefix, size_t from = 0) const {
    for (size_t i = from; i < lines.size(); ++i)
      if (lines[i].text.rfind(prefix, 0) == 0) return &lines[i];
    return nullptr;
  }

  std::vector<Stamped> lines;
  std::vector<Progress> progress;

 private:
  int hook_ = 0;
};

}  // namespace level_test
