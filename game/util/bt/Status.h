// Status: what a behaviour-tree node reports from a tick. The values are fixed so that saved or
// logged results stay readable across versions.
#pragma once
#include <string_view>

namespace AI::BT {

enum class Status : int {
  Failure = 0,
  Success = 1,
  Running = 2,
  Aborted = 3,
};

// The member's name ("Failure", "Success", ...), for logs and test messages.
std::string_view ToString(Status status);

}  // namespace AI::BT
