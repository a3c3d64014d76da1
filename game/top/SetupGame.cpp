/*
 * Runs the game's start-up as one fixed sequence in Awake: find and keep the application object,
 * set the frame rate, start analytics and advertising, then load the current level. A missing
 * application object ends the sequence before any service is touched.
 */
#include "game/top/SetupGame.h"

#include "engine/core/Application.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "game/level/GameLevelManager.h"
#include "game/logging/Debugger.h"
#include "game/monetization/Advertising.h"
#include "game/monetization/AnalyticsSDKManager.h"
#include "game/monetization/PindleInterface.h"
#include "game/singletons/TestReset.h"

BR_REGISTER_COMPONENT(SetupGame);

namespace {
// The comma expression yields true whatever the call returns, which lets a static initialiser do
// the registration.
[[maybe_unused]] const bool resetRegistered = (Tov::TestReset::RegisterLast(&SetupGame::ResetForTests), true);
}  // namespace

void SetupGame::Awake() {
  m_gameObj = engine::Ref<engine::GameObject>(engine::GameObject::Find(m_gameObjName));
  if (!m_gameObj.alive()) {
    Tov::Debugger::LogError("[Tovka] Game Obj {0} is not exist! Exit this game", m_gameObjName);
    return;
  }
  engine::Runtime::Current().DontDestroyOnLoad(*m_gameObj);
  engine::Application::set_targetFrameRate(kTargetFrameRate);
  // Analytics and advertising before the level, in this order.
  AnalyticsSDKManager::Instance().SetAccount("", "", "Tovka", "None");
  AnalyticsSDKManager::Instance().GameStart();
  Advertising::Instance().Init();
  PindleInterface::Init();
  // Comes last because entering play reports the level start to the analytics started above.
  GameLevelManager::Instance().LoadCurrentLevel();
}
