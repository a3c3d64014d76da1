// NavMeshSurface: bakes the level's walkable surface from the static colliders (no Rigidbody on
// the object or a parent, not triggers) on the layers of `layerMask`, for an agent of the given
// radius, height, climb and slope. Boxes are baked as they are (turned and scaled); spheres and
// capsules as the boxes around them.
// It bakes when the scene activates: in its Start, or earlier in that frame when an agent asks the
// navigation first. BuildNavMesh() bakes again on demand. The mesh goes with the surface when it is
// disabled or destroyed (the level unloads).
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace engine {

class NavMeshSurface final : public Component {
 public:
  int layerMask = ~0;
  NavMeshBuildSettings settings;

  // Collects the geometry and bakes; false (with lastError) when nothing walkable was found.
  bool BuildNavMesh();
  void RemoveData();
  bool hasData() const { return hasData_; }
  bool bakePending() const { return !hasData_ && !bakeTried_; }
  const std::string& lastError() const { return lastError_; }
  double lastBakeMilliseconds() const { return lastBakeMs_; }

  // The static collider geometry on `layerMask` in the loaded scenes.
  NavMeshGeometry CollectGeometry() const;

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  friend class NavMeshWorld;
  bool hasData_ = false;
  bool bakeTried_ = false;
  std::string lastError_;
  double lastBakeMs_ = 0;
};

}  // namespace engine
