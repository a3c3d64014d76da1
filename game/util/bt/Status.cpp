/*
 * Maps a status to a string literal, so the returned view never dangles.
 */
#include "game/util/bt/Status.h"

namespace AI::BT {

std::string_view ToString(Status status) {
  switch (status) {
    case Status::Failure:
      return "Failure";
    case Status::Success:
      return "Success";
    case Status::Running:
      return "Running";
    case Status::Aborted:
      return "Aborted";
  }
  // Reached by an integer cast to no enumerator.
  return "?";
}

}  // namespace AI::BT
