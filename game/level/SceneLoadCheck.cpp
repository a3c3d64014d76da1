#include "game/level/SceneLoadCheck.h"

#include <exception>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"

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
    const YAML::Node doc = engine::SceneFile::Parse(file);
    // The change loads it next: parsed once for both. The load gets a copy taken before this build
    // (see KeepParsed); the check builds from the parsed document, whose marks name the lines.
    YAML::Node copy = YAML::Clone(doc);
    engine::SceneFile::BuildScene(doc, file, staging);
    engine::SceneManager::KeepParsed(file, copy);
  } catch (const std::exception& e) {
    why = e.what();
  }
  auto roots = staging.GetRootGameObjects();
  for (size_t i = roots.size(); i > staged; --i) rt.DestroyNow(*roots[i - 1]);
  return why;
}

}  // namespace SceneLoadCheck
