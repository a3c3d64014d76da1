/*
 * Ties a scene operation to a scene found by name once and by handle ever after.
 */
#include "game/level/LoadingData.h"

#include "engine/core/Scene.h"

LoadingData::LoadingData(std::string sceneName, std::shared_ptr<engine::AsyncOperation> async)
    : m_sceneName(std::move(sceneName)), m_async(std::move(async)) {
  // Reads the member, because the parameter has already been moved from.
  if (engine::Scene* s = engine::SceneManager::GetSceneByName(m_sceneName)) m_scene = s->handle();
}

engine::Scene* LoadingData::scene() const {
  if (m_scene == 0) return nullptr;
  for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
    if (engine::Scene* s = engine::SceneManager::GetSceneAt(i); s->handle() == m_scene) return s;
  return nullptr;
}
