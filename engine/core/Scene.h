// Scene: a loaded set of root objects. The runtime keeps the loaded scenes; the scene module
// fills them from files. One extra scene, "DontDestroyOnLoad", holds the persistent objects.
#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  Scene(std::string name, std::string path, int handle);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  int handle() const { return handle_; }
  // False while the loader is still filling it (its objects are not yet awake).
  bool isLoaded() const { return loaded_; }
  void set_loaded(bool loaded) { loaded_ = loaded; }
  bool isPersistent() const { return persistent_; }

  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class GameObject;
  friend class Transform;
  friend class Runtime;
  std::string name_;
  std::string path_;
  int handle_;
  bool loaded_ = false;
  bool persistent_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
