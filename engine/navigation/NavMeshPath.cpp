/*
 * Names path statuses and resets a path to its never-calculated state.
 */
#include "engine/navigation/NavMeshPath.h"

namespace engine {

const char* ToString(NavMeshPathStatus status) {
  switch (status) {
    case NavMeshPathStatus::PathComplete:
      return "PathComplete";
    case NavMeshPathStatus::PathPartial:
      return "PathPartial";
    case NavMeshPathStatus::PathInvalid:
      return "PathInvalid";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

void NavMeshPath::ClearCorners() {
  corners_.clear();
  status_ = NavMeshPathStatus::PathInvalid;
  flags_ = 0;
}

}  // namespace engine
