#include "game/level/SceneLoadCheck.h"

#include <exception>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/ParsedFileCache.h"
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
  auto dropStaged = [&] {
    auto roots = staging.GetRootGameObjects();
    for (size_t i = roots.size(); i > staged; --i) rt.DestroyNow(*roots[i - 1]);
  };
  try {
    // Parsed once for the run while its text stays the same (every change checks the UI scene
    // again), and the change loads it next from a copy of the same document (see KeepParsed).
    // Builds read clones: a build may change the document it reads.
    const YAML::Node parsed = engine::Runtime::Get<engine::SceneManager>().parsedFiles().Document(file);
    YAML::Node copy = YAML::Clone(parsed);
    try {
      engine::SceneFile::BuildScene(YAML::Clone(parsed), file, staging);
    } catch (const engine::SceneLoadException&) {
      // A clone has no line marks: the same failure again from a fresh parse, whose marks name
      // the lines.
      dropStaged();
      engine::SceneFile::BuildScene(engine::SceneFile::Parse(file), file, staging);
    }
    engine::SceneManager::KeepParsed(file, copy);
  } catch (const std::exception& e) {
    why = e.what();
  }
  dropStaged();
  return why;
}

}  // namespace SceneLoadCheck
