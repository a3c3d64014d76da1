// NavMeshObstacle: a box (`center`, `size`, in the object's local space) that, with `carving` on,
// cuts its footprint out of the navigation mesh; switching carving off gives the mesh back. A
// carving obstacle that moves (or turns) more than `carvingMoveThreshold` from where it last carved
// carves again where it now stands. The hole keeps agents an agent radius away, as walls do.
// A box turned about y by other than quarter turns carves the upright box around it (the tile
// cache cannot cut diagonal holes). Changes take effect in the navigation's LateUpdate of the same
// frame. Without carving the obstacle has no effect on agents.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/navigation/CarveBox.h"
#include "engine/navigation/ObstacleQueue.h"

namespace engine {

class NavMeshObstacle final : public Component {
 public:
  Vector3 center() const { return center_; }
  void set_center(Vector3 c) { center_ = c; }
  Vector3 size() const { return size_; }
  void set_size(Vector3 s) { size_ = s; }
  bool carving() const { return carving_; }
  void set_carving(bool on) { carving_ = on; }
  float carvingMoveThreshold() const { return carvingMoveThreshold_; }
  void set_carvingMoveThreshold(float t) { carvingMoveThreshold_ = t < 0 ? 0 : t; }

  // The obstacle's box in the world, upright: a tilted object carves the upright box around it.
  CarveBox WorldBox() const;
  // True while the navigation mesh has (or is about to have) this obstacle's hole.
  bool isCarved() const { return carvedId_ != 0; }

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMeshWorld;
  Vector3 center_;
  Vector3 size_ = Vector3::one();
  bool carving_ = false;
  float carvingMoveThreshold_ = 0.1f;
  NavObstacleId carvedId_ = 0;
  uint64_t carvedGeneration_ = 0;
  CarveBox carvedBox_;
};

}  // namespace engine
