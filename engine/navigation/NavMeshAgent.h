// NavMeshAgent: a character that walks the navigation mesh. The crowd moves it towards its
// destination with local avoidance of other agents and writes its position (and, with
// updateRotation, its facing, turning at angularSpeed) to the transform each frame. Moving the
// transform sideways from game code warps the agent there (height is the mesh's). A destination off the mesh or cut off
// leads the agent to the nearest point it can reach; an agent whose ground is carved away under it steps to the nearest
// valid point. Disabling the component takes the agent off the mesh and forgets its path.
#pragma once
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/navigation/NavAgentParams.h"
#include "engine/navigation/NavMeshPath.h"

namespace engine {

class NavMeshAgent final : public Component {
 public:
  float speed() const { return params_.speed; }
  void set_speed(float v) { params_.speed = v < 0 ? 0 : v; }
  float acceleration() const { return params_.acceleration; }
  void set_acceleration(float v) { params_.acceleration = v < 0 ? 0 : v; }
  float angularSpeed() const { return angularSpeed_; }  // degrees per second
  void set_angularSpeed(float v) { angularSpeed_ = v < 0 ? 0 : v; }
  float radius() const { return params_.radius; }
  void set_radius(float v) { params_.radius = v; }
  float height() const { return params_.height; }
  void set_height(float v) { params_.height = v; }
  float stoppingDistance() const { return params_.stoppingDistance; }
  void set_stoppingDistance(float v) { params_.stoppingDistance = v < 0 ? 0 : v; }
  bool updateRotation() const { return updateRotation_; }
  void set_updateRotation(bool on) { updateRotation_ = on; }

  // Heads for `target` (or the nearest point it can reach). False when the agent is not on the
  // mesh; the destination is still kept and used once it is.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }  // as last set
  void set_destination(Vector3 target) { SetDestination(target); }
  bool hasPath() const;
  bool pathPending() const;
  float remainingDistance() const;
  void ResetPath();

  // Moves the agent at once to the mesh point nearest `position` (no path walked); a destination is
  // kept and planned again from there. False when no mesh point is near `position`: an agent on
  // the mesh then stays where it is, one not yet on it is moved there and stays off the mesh.
  bool Warp(Vector3 position);
  bool isOnNavMesh() const;
  Vector3 velocity() const;

  // A full path from the agent's position to `target`, at once (see NavMeshPath for the status).
  // True when a path was found, complete or partial.
  bool CalculatePath(Vector3 target, NavMeshPath& path);

  void Describe(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMeshWorld;
  NavAgentParams params_;
  NavAgentParams applied_;
  float angularSpeed_ = 120.0f;
  bool updateRotation_ = true;
  Vector3 destination_;
  bool hasDestination_ = false;
  int crowdIndex_ = -1;
  uint64_t crowdGeneration_ = 0;
  Vector3 lastWritten_;
};

}  // namespace engine
