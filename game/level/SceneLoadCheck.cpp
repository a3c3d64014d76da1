#include "game/level/SceneLoadCheck.h"

#include <exception>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneFile.h"

namespace SceneLoadCheck {

std::string WhyNotLoadable(const std::string& sceneName) {
  if (!engine::SceneFile::IsPlainName(sceneName)) return "'" + sceneName + "' is not a plain scene name";
  const std::string file = engine::SceneFile::ScenePath(sceneName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return "scene '" + sceneName + "' has no file " + file;

  engine::Runtime& rt = engine::Runtime::Current();
  engine::Scene& staging = rt.stagingScene();
  const size_t staged = staging.GetRootGameObjects().size();
  std::string why;
  try {
    engine::SceneFile::BuildScene(engine::SceneFile::Parse(file), file, staging);
  } catch (const std::exception& e) {
    why = e.what();
  }
  auto roots = staging.GetRootGameObjects();
  for (size_t i = roots.size(); i > staged; --i) rt.DestroyNow(*roots[i - 1]);
  return why;
}

}  // namespace SceneLoadCheck
