// SceneManager: loads scene files additively over several frames, unloads by name, keeps the active
// scene. A load shows progress (held at 0.9 while activation is not allowed), then wakes the scene's
// objects when activation is allowed. A load that fails logs one line (file, line, field) and leaves
// nothing behind; its operation is done with an error.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/System.h"

namespace YAML {
class Node;
}

namespace engine {

class ParsedFileCache;
class Scene;

enum class LoadSceneMode { Single, Additive };

class AsyncOperation {
 public:
  AsyncOperation();
  ~AsyncOperation();
  AsyncOperation(const AsyncOperation&) = delete;
  AsyncOperation& operator=(const AsyncOperation&) = delete;

  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  // Empty unless the operation failed.
  const std::string& error() const { return error_; }
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class SceneManager;
  enum class Kind { Load, Unload };
  enum class Step { Parse, Build, Activate, Done };
  Kind kind_ = Kind::Load;
  Step step_ = Step::Parse;
  LoadSceneMode mode_ = LoadSceneMode::Additive;
  std::string sceneName_;
  std::string file_;
  int sceneHandle_ = 0;
  std::unique_ptr<YAML::Node> doc_;  // the parsed file, between the parse and the build steps
  float progress_ = 0;
  bool done_ = false;
  std::string error_;
};

class SceneManager final : public System {
 public:
  // Starts a load. A name that is not a plain name, or without a scene file, is refused at once:
  // the returned operation is done with an error (and the error is logged).
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Additive);
  // Loads and activates at once (first scene, tools, tests). False (and one error line) on failure.
  static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Unloads the first loaded scene of that name; nullptr when there is none.
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  // Loaded and loading scenes, not counting the persistent one.
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* GetSceneByName(const std::string& name);

  // Called after a scene has been activated (its objects awake).
  static void AddSceneLoadedListener(std::function<void(Scene&)> listener);

  // A scene file parsed ahead of its load (a check before a scene change): the next load of that
  // file takes the document instead of reading and parsing it again, while the file's size and
  // modification time are those it had when parsed. A few are kept, the oldest dropped first.
  // Hand over a document nothing has built from: a build leaves yaml-cpp's shared nodes of the
  // document it read unusable (keep a YAML::Clone taken before the build).
  static void KeepParsed(const std::string& file, const YAML::Node& doc);
  static size_t keptDocuments();
  // The scene and prefab files parsed in this run, by their text: prefab instances in scene files
  // and the checks before scene changes take their documents from here.
  ParsedFileCache& parsedFiles() { return *parsedFiles_; }

  SceneManager();
  ~SceneManager() override;

  void EndFrame() override;

 private:
  bool Advance(AsyncOperation& op);  // true when finished this call
  std::unique_ptr<YAML::Node> TakeKept(const std::string& file);
  void Fail(AsyncOperation& op, const std::string& message);
  Scene* SceneOf(const AsyncOperation& op) const;
  std::vector<std::shared_ptr<AsyncOperation>> ops_;
  std::vector<std::function<void(Scene&)>> loadedListeners_;
  struct KeptDocument;
  std::vector<std::unique_ptr<KeptDocument>> kept_;
  std::unique_ptr<ParsedFileCache> parsedFiles_;
  static constexpr size_t kKeptDocuments = 8;
};

}  // namespace engine
