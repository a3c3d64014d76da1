/*
 * Gives a filter its private mesh copy on first request and stores the mesh by name.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"

namespace engine {

Mesh& MeshFilter::mesh() {
  if (!ownsCopy_) {
    sharedMesh = sharedMesh ? std::make_shared<Mesh>(*sharedMesh) : std::make_shared<Mesh>();
    ownsCopy_ = true;
  }
  return *sharedMesh;
}

void MeshFilter::Describe(FieldVisitor& v) {
  Component::Describe(v);
  DescribeMesh(v, "mesh", sharedMesh);
  // The pointer may now be a shared built-in, so mesh() must copy again.
  if (v.reading()) ownsCopy_ = false;
}

BR_REGISTER_COMPONENT(MeshFilter);

}  // namespace engine
