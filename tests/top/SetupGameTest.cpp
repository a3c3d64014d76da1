/*
 * Adds SetupGame to objects and checks its effects straight after AddComponent, before a frame has
 * run. With an active object called _AppObject present, that object's scene becomes persistent and
 * the target frame rate 60; without one, a single error is logged and the rate reads -1.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "game/top/SetupGame.h"
#include "tests/support/game/GameWorld.h"

namespace {

using test_support::GameWorld;

class SetupGameTest : public GameWorld {};

TEST_F(SetupGameTest, MakesTheApplicationObjectPersistentAndSetsTheFrameRateBeforeTheFirstFrame) {
  auto& app = engine::GameObject::Create("_AppObject");
  app.AddComponent<SetupGame>();
  EXPECT_TRUE(app.scene().isPersistent());
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_EQ(SetupGame::m_gameObj.get(), &app);
  // The fixture's scene goes away here, but the object no longer belongs to it, so the static
  // m_gameObj must still point to something alive.
  rt.UnloadScene(*scene);
  EXPECT_TRUE(SetupGame::m_gameObj);
  EXPECT_EQ(log.CountOfType(engine::LogType::Error), 0);
}

TEST_F(SetupGameTest, WithoutTheApplicationObjectLogsTheErrorAndStops) {
  auto& boot = engine::GameObject::Create("Boot");
  boot.AddComponent<SetupGame>();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].type, engine::LogType::Error);
  const std::string& m = log[0].message;
  EXPECT_EQ(m.substr(m.find("]: ") + 3), "[Tovka] Game Obj _AppObject is not exist! Exit this game");
  EXPECT_EQ(engine::Application::targetFrameRate(), -1);
  EXPECT_FALSE(boot.scene().isPersistent());
  rt.Frame();
  EXPECT_FALSE(rt.quitRequested());  // the game keeps running in the first scene
}

TEST_F(SetupGameTest, AnInactiveApplicationObjectCountsAsMissing) {
  auto& app = engine::GameObject::Create("_AppObject");
  app.SetActive(false);
  // Boot itself is active, so only the inactive state of _AppObject can lead to the error.
  engine::GameObject::Create("Boot").AddComponent<SetupGame>();
  EXPECT_EQ(log.Count("Game Obj _AppObject is not exist!"), 1);
}

TEST_F(SetupGameTest, SceneFilesCanNameIt) {
  auto& go = engine::GameObject::Create("_AppObject");
  EXPECT_NE(go.AddComponent("SetupGame"), nullptr);
}

}  // namespace
