// FieldVisitors over YAML: the reader fills a component from a scene-file node and reports the first
// problem with its line; the writer turns a component into a node (Instantiate, dump).
#pragma once
#include <yaml-cpp/yaml.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

class GameObject;

// A problem found while reading a scene file: "file:line: field 'x' of Type: message"
// ("file:line:column: ..." where the column is known).
struct SceneError {
  std::string file;
  int line = 0;    // 1-based; 0 when unknown
  int column = 0;  // 1-based; 0 when unknown (then not shown)
  std::string field;
  std::string message;
  std::string ToString() const;
};

class SceneLoadException : public std::runtime_error {
 public:
  explicit SceneLoadException(SceneError e) : std::runtime_error(e.ToString()), error(std::move(e)) {}
  SceneError error;
};

// A reference read from a file, resolved once every object of the file exists.
struct PendingRef {
  RefAccess access;
  std::string path;  // "Root/Child" from the file's roots, "." or "./Child" from `from`, "@<instance id>" for clones
  SceneError where;  // for the error message
  GameObject* from = nullptr;  // the object whose component holds the reference
};

class YamlFieldReader final : public FieldVisitor {
 public:
  // `budget`, when given, is what the file may still build; every list element read takes one.
  YamlFieldReader(const YAML::Node& node, std::string file, std::string owner, std::vector<PendingRef>& refs,
                  size_t* budget = nullptr);
  // Throws SceneLoadException on an unknown key left in the node.
  void Finish();

  void Field(const char* name, bool& v) override;
  void Field(const char* name, int& v) override;
  void Field(const char* name, float& v) override;
  void Field(const char* name, double& v) override;
  void Field(const char* name, std::string& v) override;
  void Field(const char* name, Vector2& v) override;
  void Field(const char* name, Vector3& v) override;
  void Field(const char* name, Vector4& v) override;
  void Field(const char* name, Quaternion& v) override;
  void Field(const char* name, Color& v) override;
  void Field(const char* name, Rect& v) override;
  void Field(const char* name, PrefabRef& v) override;
  void Field(const char* name, SpriteRef& v) override;
  void Field(const char* name, RefAccess& v) override;
  void EnumField(const char* name, int& v, std::span<const char* const> names) override;
  bool BeginList(const char* name, size_t& count) override;
  void BeginElement(size_t index) override;
  void EndElement() override;
  void EndList() override;
  bool BeginStruct(const char* name) override;
  void EndStruct() override;
  bool reading() const override { return true; }

 private:
  struct Frame {
    YAML::Node node;
    std::set<std::string> seen;
    bool checkKeys;
    std::string label;
    std::vector<std::pair<std::string, YAML::Node>> fields = {};  // the map's entries, once looked up
    bool indexed = false;
  };
  // The node for `name` in the current frame (the frame's node itself for list elements); nullopt when absent.
  std::optional<YAML::Node> Take(const char* name);
  [[noreturn]] void Fail(const YAML::Node& at, const char* name, const std::string& message) const;
  std::vector<float> Floats(const YAML::Node& n, const char* name, size_t minCount, size_t maxCount);
  void CheckKeys(const Frame& f) const;

  std::string file_;
  std::string owner_;
  std::vector<PendingRef>& refs_;
  size_t* budget_;
  std::vector<Frame> stack_;
};

class YamlFieldWriter final : public FieldVisitor {
 public:
  // refPaths: how a referenced object is written (scene path for dumps, "@id" for clones).
  explicit YamlFieldWriter(std::function<std::string(const Object*)> refPath);
  YAML::Node result() const { return stack_.front(); }

  void Field(const char* name, bool& v) override;
  void Field(const char* name, int& v) override;
  void Field(const char* name, float& v) override;
  void Field(const char* name, double& v) override;
  void Field(const char* name, std::string& v) override;
  void Field(const char* name, Vector2& v) override;
  void Field(const char* name, Vector3& v) override;
  void Field(const char* name, Vector4& v) override;
  void Field(const char* name, Quaternion& v) override;
  void Field(const char* name, Color& v) override;
  void Field(const char* name, Rect& v) override;
  void Field(const char* name, PrefabRef& v) override;
  void Field(const char* name, SpriteRef& v) override;
  void Field(const char* name, RefAccess& v) override;
  void EnumField(const char* name, int& v, std::span<const char* const> names) override;
  bool BeginList(const char* name, size_t& count) override;
  void BeginElement(size_t index) override;
  void EndElement() override;
  void EndList() override;
  bool BeginStruct(const char* name) override;
  void EndStruct() override;
  bool reading() const override { return false; }

 private:
  void Put(const char* name, const YAML::Node& value);
  std::function<std::string(const Object*)> refPath_;
  std::vector<YAML::Node> stack_;
  std::vector<const char*> names_;
};

}  // namespace engine
