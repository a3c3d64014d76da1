// MeshRenderer: draws its object's MeshFilter mesh with a material, on the object's layer, for every
// camera whose culling mask has that layer. Disabled renderers and inactive objects draw nothing.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Geometry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"

namespace engine {

class MeshFilter;

class MeshRenderer final : public Component {
 public:
  MeshRenderer();
  ~MeshRenderer() override;

  // Shared with whoever else holds it; null draws in the error colour (magenta).
  std::shared_ptr<Material> sharedMaterial;
  // Whether it throws a shadow from the light (opaque materials only) and shows the shadows of others.
  bool castShadows = true;
  bool receiveShadows = true;
  // This renderer's own copy, made from the shared one on first use, so that changing it leaves
  // other objects alone (as game code expects of `material`).
  Material& material();
  void set_material(std::shared_ptr<Material> m) {
    sharedMaterial = std::move(m);
    ownsCopy_ = false;
  }

  // A scale for the drawing alone, about `drawPivot` (a point in the object's own space), applied
  // before the object's transform: squash and stretch that leaves colliders, carving and
  // everything else that reads the transform as it is. Not written to scene files.
  Vector3 drawScale = Vector3::one();
  Vector3 drawPivot;
  // The matrix the mesh is drawn with: the object's local-to-world with drawScale in it.
  Matrix4x4 drawMatrix() const;

  // The mesh's bounds in world space as drawn (empty when there is no mesh).
  Bounds bounds() const;
  MeshFilter* meshFilter() const;

  // Enabled renderers on active objects, in enabling order.
  static const std::vector<MeshRenderer*>& All();

  void Describe(FieldVisitor& v) override;  // "material": an inline material record
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool ownsCopy_ = false;
};

// Axis-aligned bounds of `local` after `m`.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& m);

}  // namespace engine
