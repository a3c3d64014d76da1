// LoadingData: one scene operation of a scene change in progress — the scene's name, the scene that
// name found when the record was made, and the load or unload operation.
//
// The scene is kept by its handle, not by pointer: a load that fails removes its scene and an
// unload frees it, so scene() answers nullptr from then on instead of pointing at a freed scene.
#pragma once
#include <memory>
#include <string>

#include "engine/scene/SceneManager.h"

namespace engine {
class Scene;
}

class LoadingData {
 public:
  LoadingData(std::string sceneName, std::shared_ptr<engine::AsyncOperation> async);

  std::string m_sceneName;
  int m_scene = 0;  // handle of the scene looked up by name when the record was made; 0: none
  std::shared_ptr<engine::AsyncOperation> m_async;  // null when there was nothing to unload

  // The scene while it is still there.
  engine::Scene* scene() const;
  // Finished, successfully or not (nothing to unload counts as finished).
  bool done() const { return !m_async || m_async->isDone(); }
  bool failed() const { return m_async && !m_async->error().empty(); }
};
