// Transform: position, rotation and scale of a GameObject relative to its parent, and the
// hierarchy. World values are derived from the parent chain when first asked for and kept until
// this transform or one of its ancestors changes (local values or parent): every reader in a frame
// shares one computation instead of walking the chain again.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class Transform final : public Component {
 public:
  bool IsTransform() const override { return true; }
  const char* TypeName() const override { return "Transform"; }

  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
  void set_localPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
  }
  void set_localRotation(Quaternion q) {
    localRotation_ = q.normalized();
    Touch();
  }
  void set_localScale(Vector3 s) {
    localScale_ = s;
    Touch();
  }
  void set_localEulerAngles(Vector3 e) { set_localRotation(Quaternion::Euler(e)); }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }
  void set_position(Vector3 p);
  void set_rotation(Quaternion q);
  void set_eulerAngles(Vector3 e) { set_rotation(Quaternion::Euler(e)); }
  void SetPositionAndRotation(Vector3 p, Quaternion q);

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  void set_forward(Vector3 f) { set_rotation(Quaternion::LookRotation(f)); }

  Matrix4x4 localToWorldMatrix() const { return WorldMatrix(); }
  Matrix4x4 worldToLocalMatrix() const { return WorldMatrix().inverse(); }
  Vector3 TransformPoint(Vector3 p) const { return WorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  Vector3 TransformVector(Vector3 v) const { return WorldMatrix().MultiplyVector(v); }

  void Translate(Vector3 delta, bool worldSpace = false);
  void Rotate(Vector3 eulerDegrees, bool worldSpace = false);
  void RotateAround(Vector3 point, Vector3 axis, float degrees);
  void LookAt(Vector3 worldPosition, Vector3 up = Vector3::up());

  // Hierarchy. A null parent moves the object to the root of its scene.
  Transform* parent() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform& root() const;
  int childCount() const;
  Transform& GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(childCount_max()); }
  // A direct child by name, or a path of names separated by '/'; nullptr when absent. Inactive
  // children are found too.
  Transform* Find(const std::string& path) const;
  bool IsChildOf(const Transform& parent) const;

  // Set by every change of this transform's local values; cleared by whoever reads it.
  bool hasChanged = true;
  // Bumped on every local change; world-pose consumers compare versions along the parent chain.
  uint64_t version() const { return version_; }

 private:
  int childCount_max() const;
  // The kept world matrix, brought up to date first; read in place rather than copied.
  const Matrix4x4& WorldMatrix() const;
  void Touch() {
    hasChanged = true;
    ++version_;
    if (cached_ != 0) Invalidate();
  }
  // Forgets the world values kept here and below. A value is only kept while its parent's is (it
  // is computed from it), so a transform with nothing kept has nothing kept below it either.
  void Invalidate();

  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_ = Vector3::one();
  uint64_t version_ = 0;

  enum : uint8_t { kMatrix = 1, kRotation = 2, kScale = 4 };
  mutable uint8_t cached_ = 0;  // which of the world values below are current
  mutable Matrix4x4 worldMatrix_;
  mutable Quaternion worldRotation_;
  mutable Vector3 worldScale_;
};

}  // namespace engine
