/*
 * Runs scene loads and unloads as small state machines. The static calls create an operation and
 * queue it in ops_, EndFrame moves the queued ones on by one Advance step, and LoadScene runs the
 * same steps in a loop without waiting for frames. A load parses, builds into a scene that is not
 * loaded yet, then activates it; the document travels in the operation between the first two
 * steps. Between steps an operation knows its scene only by handle, and failures end in Fail.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/scene/ParsedFileCache.h"
#include "engine/scene/SceneFile.h"

namespace engine {

// Defined here because the header only forward-declares YAML::Node, and destroying the unique_ptr
// to it needs the complete type.
AsyncOperation::AsyncOperation() = default;
AsyncOperation::~AsyncOperation() = default;

namespace {

// What a file looked like when it was parsed; a kept document of a file that changed since is stale.
struct FileStamp {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type time;
  bool operator==(const FileStamp&) const = default;
};

// Uses the error_code overloads, so a missing or unreadable file gives false instead of an
// exception; `out` may then be half filled.
bool StampOf(const std::string& file, FileStamp& out) {
  std::error_code ec;
  out.size = std::filesystem::file_size(file, ec);
  if (ec) return false;
  out.time = std::filesystem::last_write_time(file, ec);
  return !ec;
}

}  // namespace

struct SceneManager::KeptDocument {
  std::string file;
  FileStamp stamp;
  YAML::Node doc;
};

SceneManager::SceneManager() : parsedFiles_(std::make_unique<ParsedFileCache>()) {}
SceneManager::~SceneManager() = default;

void SceneManager::KeepParsed(const std::string& file, const YAML::Node& doc) {
  FileStamp stamp;
  if (!StampOf(file, stamp)) return;
  auto kept = std::make_unique<KeptDocument>(KeptDocument{file, stamp, doc});
  auto& list = Runtime::Get<SceneManager>().kept_;
  // Dropping the file's earlier entry first keeps one document per file, and replacing it in a
  // full list pushes no other file out.
  std::erase_if(list, [&](const auto& k) { return k->file == file; });
  // New entries go to the back, so the front is the oldest: with 8 files kept, a ninth drops the
  // first.
  if (list.size() >= kKeptDocuments) list.erase(list.begin());
  list.push_back(std::move(kept));
}

size_t SceneManager::keptDocuments() { return Runtime::Get<SceneManager>().kept_.size(); }

// progress_ stays where the load stopped, so a caller waiting for the end must test isDone(), not
// progress.
void SceneManager::Fail(AsyncOperation& op, const std::string& message) {
  op.error_ = message;
  op.done_ = true;
  op.step_ = AsyncOperation::Step::Done;
  op.doc_.reset();
  Debug::LogError(message);
  if (Scene* s = SceneOf(op)) Runtime::Current().UnloadScene(*s);  // nothing half-loaded stays
}

// Looking the handle up each time means a scene unloaded between two steps gives nullptr rather
// than a dangling pointer.
Scene* SceneManager::SceneOf(const AsyncOperation& op) const {
  for (Scene* s : Runtime::Current().scenes())
    if (s->handle() == op.sceneHandle_) return s;
  return nullptr;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  SceneManager& sm = Runtime::Get<SceneManager>();
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = name;
  op->mode_ = mode;
  if (!SceneFile::IsPlainName(name)) {
    // Checked before any path is built from it: a name can never point outside assets/scenes/.
    sm.Fail(*op, "Scene '" + name + "' is not a plain name (letters, digits, '_' and '-' only)");
    return op;
  }
  op->file_ = SceneFile::ScenePath(name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(op->file_, ec)) {
    sm.Fail(*op, "Scene '" + name + "' couldn't be loaded: " + op->file_ + " does not exist");
    return op;
  }
  // The scene exists from this call on, before its file is read, and so already counts as a
  // loading scene.
  Scene& scene = Runtime::Current().CreateScene(name, op->file_);
  scene.set_loaded(false);
  op->sceneHandle_ = scene.handle();
  sm.ops_.push_back(op);
  return op;
}

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto op = LoadSceneAsync(name, mode);
  SceneManager& sm = Runtime::Get<SceneManager>();
  while (!op->isDone()) sm.Advance(*op);
  // LoadSceneAsync queued the operation; it is finished now, so EndFrame need not see it.
  std::erase(sm.ops_, op);
  return op->error().empty();
}

// Only queues the request: the scene stays until the operation's step in EndFrame.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  Scene* scene = GetSceneByName(name);
  if (!scene) return nullptr;
  auto op = std::make_shared<AsyncOperation>();
  op->kind_ = AsyncOperation::Kind::Unload;
  op->sceneName_ = name;
  op->sceneHandle_ = scene->handle();
  Runtime::Get<SceneManager>().ops_.push_back(op);
  return op;
}

std::unique_ptr<YAML::Node> SceneManager::TakeKept(const std::string& file) {
  auto it = std::find_if(kept_.begin(), kept_.end(), [&](const auto& k) { return k->file == file; });
  if (it == kept_.end()) return nullptr;
  std::unique_ptr<KeptDocument> kept = std::move(*it);
  // The entry goes before the stamp is compared, so a stale document is dropped too and a good one
  // is handed out only once.
  kept_.erase(it);
  FileStamp now;
  if (!StampOf(file, now) || !(now == kept->stamp)) return nullptr;
  return std::make_unique<YAML::Node>(std::move(kept->doc));
}

bool SceneManager::Advance(AsyncOperation& op) {
  Runtime& rt = Runtime::Current();
  if (op.kind_ == AsyncOperation::Kind::Unload) {
    // A scene that is already gone still counts as a successful unload.
    if (Scene* s = SceneOf(op)) rt.UnloadScene(*s);
    op.progress_ = 1;
    op.done_ = true;
    op.step_ = AsyncOperation::Step::Done;
    return true;
  }
  Scene* scene = SceneOf(op);
  if (!scene && op.step_ != AsyncOperation::Step::Done) {
    Fail(op, "Scene '" + op.sceneName_ + "' was unloaded while it was loading");
    return true;
  }
  try {
    switch (op.step_) {
      case AsyncOperation::Step::Parse:
        op.doc_ = TakeKept(op.file_);
        if (!op.doc_) op.doc_ = std::make_unique<YAML::Node>(SceneFile::Parse(op.file_));
        op.step_ = AsyncOperation::Step::Build;
        op.progress_ = 0.45f;
        return false;
      case AsyncOperation::Step::Build:
        SceneFile::BuildScene(*op.doc_, op.file_, *scene);
        op.doc_.reset();
        op.step_ = AsyncOperation::Step::Activate;
        op.progress_ = 0.9f;
        return false;
      case AsyncOperation::Step::Activate: {
        // The step stays Activate, so every later EndFrame asks again until activation is allowed.
        if (!op.allowSceneActivation) return false;
        // The other scenes go only now, so a load that fails in parsing or building leaves them in
        // place. Scenes still loading go as well, and their operations then fail on their next
        // step.
        if (op.mode_ == LoadSceneMode::Single) {
          for (Scene* other : rt.scenes())
            if (other != scene) rt.UnloadScene(*other);
          rt.SetActiveScene(*scene);
        }
        // An additive load takes over as active scene only when there is none or the current one
        // is not loaded. This comes before MarkSceneLoaded, so waking objects already find a
        // settled active scene.
        if (!rt.activeScene() || !rt.activeScene()->isLoaded()) rt.SetActiveScene(*scene);
        rt.MarkSceneLoaded(*scene);
        op.progress_ = 1;
        op.done_ = true;
        op.step_ = AsyncOperation::Step::Done;
        for (auto& l : loadedListeners_) l(*scene);
        return true;
      }
      case AsyncOperation::Step::Done:
        return true;
    }
  } catch (const SceneLoadException& e) {
    Fail(op, e.what());
    return true;
  } catch (const std::exception& e) {
    // While the file is read, a component's own field code may refuse a value in its own way: the
    // load fails as a load, never as the end of the game. Callbacks after activation are not ours.
    if (op.step_ != AsyncOperation::Step::Parse && op.step_ != AsyncOperation::Step::Build) throw;
    Fail(op, op.file_ + ": " + e.what());
    return true;
  }
  return true;
}

void SceneManager::EndFrame() {
  // One step per operation and frame; an operation started during a frame takes its first step at
  // that frame's end.
  auto ops = ops_;
  for (auto& op : ops) Advance(*op);
  std::erase_if(ops_, [](const std::shared_ptr<AsyncOperation>& o) { return o->isDone(); });
}

Scene* SceneManager::GetActiveScene() { return Runtime::Current().activeScene(); }

// Refuses null and scenes still loading; those become active only through their own activation
// step.
bool SceneManager::SetActiveScene(Scene* scene) {
  if (!scene || !scene->isLoaded()) return false;
  Runtime::Current().SetActiveScene(*scene);
  return true;
}

int SceneManager::sceneCount() { return static_cast<int>(Runtime::Current().scenes().size()); }

Scene* SceneManager::GetSceneAt(int index) {
  auto s = Runtime::Current().scenes();
  if (index < 0 || index >= static_cast<int>(s.size())) return nullptr;
  return s[static_cast<size_t>(index)];
}

Scene* SceneManager::GetSceneByName(const std::string& name) { return Runtime::Current().FindScene(name); }

void SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
  Runtime::Get<SceneManager>().loadedListeners_.push_back(std::move(listener));
}

}  // namespace engine
