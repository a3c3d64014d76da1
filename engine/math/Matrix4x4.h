// Column-major 4x4 matrix (m[column][row]) as OpenGL expects it.
#pragma once
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct Matrix4x4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 zero();
  static Matrix4x4 Translate(Vector3 t);
  static Matrix4x4 Scale(Vector3 s);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
  // Right-handed clip conventions of OpenGL: the view space looks down -z, depth maps to [-1, 1].
  static Matrix4x4 Perspective(float fovYDegrees, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  float operator()(int row, int col) const { return m[col][row]; }
  float& operator()(int row, int col) { return m[col][row]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector4 operator*(Vector4 v) const;
  bool operator==(const Matrix4x4& o) const;

  Vector3 MultiplyPoint(Vector3 p) const;  // with the projective divide
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Vector3 GetPosition() const { return {m[3][0], m[3][1], m[3][2]}; }
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;
  const float* data() const { return &m[0][0]; }
};

}  // namespace engine
