// MeshFilter: the mesh a MeshRenderer on the same object draws.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter final : public Component {
 public:
  // Shared: changing it changes every filter that holds it.
  std::shared_ptr<Mesh> sharedMesh;
  // This filter's own copy, made on first use (as game code expects of `mesh`).
  Mesh& mesh();
  void set_mesh(std::shared_ptr<Mesh> m) {
    sharedMesh = std::move(m);
    ownsCopy_ = false;
  }

  void Describe(FieldVisitor& v) override;  // "mesh": a built-in's name

 private:
  bool ownsCopy_ = false;
};

}  // namespace engine
