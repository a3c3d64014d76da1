// NavMeshPath: the result of a full path calculation: its status, the corner points an agent would
// walk through, and flags saying why a path is partial or invalid.
//   PathInvalid   the start or the target could not be mapped onto the mesh, or the search failed
//   PathPartial   the path stops short of the target: the search gave a partial result or ran out
//                 of nodes, it ends on another polygon than the target's, or the target lies off the
//                 mesh farther than a small tolerance from the point it maps to
//   PathComplete  otherwise
// A path that was never calculated is invalid.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

const char* ToString(NavMeshPathStatus status);

// Why a path is what it is; several may be set.
enum NavMeshPathFlags : uint32_t {
  kPathStartOffMesh = 1u << 0,        // no polygon near the start
  kPathTargetOffMesh = 1u << 1,       // no polygon near the target
  kPathSearchFailed = 1u << 2,        // Detour refused the query
  kPathSearchPartial = 1u << 3,       // the target polygon was not reached
  kPathOutOfNodes = 1u << 4,          // the search ran out of nodes
  kPathEndsElsewhere = 1u << 5,       // the last polygon is not the target's
  kPathTargetAwayFromMesh = 1u << 6,  // the target is farther than the tolerance from its mesh point
  kPathTargetUnreachable = 1u << 7,   // the target's ground is not connected to the start's
};

class NavMeshPath {
 public:
  NavMeshPathStatus status() const { return status_; }
  const std::vector<Vector3>& corners() const { return corners_; }
  uint32_t flags() const { return flags_; }
  void ClearCorners();

  // Written by the query.
  void Set(NavMeshPathStatus status, uint32_t flags) {
    status_ = status;
    flags_ = flags;
  }
  std::vector<Vector3>& mutableCorners() { return corners_; }

 private:
  NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
  uint32_t flags_ = 0;
  std::vector<Vector3> corners_;
};

}  // namespace engine
