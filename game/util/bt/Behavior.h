// Behavior: the base of every behaviour-tree node and its tick protocol. Leaves are the user's own
// subclasses; they supply Update() and may hook initialisation and termination.
//
// Lifecycle: a node is fresh (new, or finished with any status other than Running) or running. A
// tick on a fresh node initialises it first; a tick that ends in anything but Running terminates it
// with that result. Abort() terminates it with Aborted at once; the next tick initialises it again.
// A new node reads Failure, so "finished" and "never ticked" look alike from outside.
//
// Not thread-safe: a tree is ticked from one thread.
#pragma once
#include "game/util/bt/Status.h"

namespace AI::BT {

class Behavior {
 public:
  Behavior() = default;
  Behavior(const Behavior&) = delete;
  Behavior& operator=(const Behavior&) = delete;
  virtual ~Behavior() = default;

  // One step of the node's logic: initialise if fresh, update, terminate if finished.
  Status Tick();

  // The work of one step. Decorators such as Inverter call it directly, bypassing the lifecycle.
  virtual Status Update() = 0;
  virtual void OnInitialize() {}
  virtual void OnTerminate(Status /*status*/) {}
  // Restarts counters below this node; never touches any node's status.
  virtual void Reset() {}
  // Terminates the node with Aborted (composites and decorators also abort what they hold).
  virtual void Abort();

  // Success or Failure; an aborted node is not terminated in this sense.
  bool IsTerminated() const { return status == Status::Success || status == Status::Failure; }
  bool IsRunning() const { return status == Status::Running; }
  Status GetStatus() const { return status; }

 protected:
  Status status = Status::Failure;
};

}  // namespace AI::BT
