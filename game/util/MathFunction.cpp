/*
 * Stateless vector, rotation and 2D functions that compute their results from the arguments alone.
 * The rotation helpers build on each other: RotateVectorFromTo goes through SubtractRotation and
 * the two direction transforms. Divisors are not checked, so callers must keep the ranges and
 * points they pass distinct where noted below.
 */
#include "game/util/MathFunction.h"

#include <cmath>

#include "engine/math/Mathf.h"

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kDegreeToRadian = 0.017453292f;
}  // namespace

Vector3 MathFunction::GetVectorTF(Vector3 beginPoint, float distance, float degree) {
  const float a = degree * kDegreeToRadian;
  // The angle starts at +z, so sine drives x and cosine drives z, the reverse of the usual x-axis
  // convention.
  return beginPoint + Vector3(std::sin(a) * distance, 0.0f, std::cos(a) * distance);
}

Vector2 MathFunction::Rotate(Vector2 vector, float rad) {
  const float c = std::cos(rad), s = std::sin(rad);
  // Turning (0, 1) by pi/2 gives about (1, 0), which is clockwise.
  return {vector.x * c + vector.y * s, vector.y * c - vector.x * s};
}

float MathFunction::Remap(float f, float fromMin, float fromMax, float toMin, float toMax) {
  // Remap(5, 0, 10, 100, 200) is 100 + 100 * 5 / 10 = 150. fromMin and fromMax must differ, as
  // their difference is the divisor.
  return toMin + (toMax - toMin) * (f - fromMin) / (fromMax - fromMin);
}

bool MathFunction::ContainsPoint(std::span<const Vector2> polyPoints, Vector2 p) {
  bool inside = false;
  const size_t n = polyPoints.size();
  // For an empty polygon n - 1 wraps around, but the loop body never runs, so j is not used as an
  // index.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vector2 a = polyPoints[i], b = polyPoints[j];
    // The y range includes its lower end and excludes its upper one, so a ray through a shared
    // vertex is not counted twice. Horizontal edges fail this test, which keeps the division by
    // b.y - a.y from being reached with zero.
    if (((a.y <= p.y && p.y < b.y) || (b.y <= p.y && p.y < a.y)) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
      inside = !inside;
  }
  return inside;
}

bool MathFunction::IsPointInPolygon(std::span<const Vector2> polygon, Vector2 point) {
  bool inside = false;
  if (polygon.empty()) return false;
  Vector2 prev = polygon.back();
  for (const Vector2 cur : polygon) {
    // The two comparisons differ only when the edge spans point.y, so prev.y and cur.y are unequal
    // before the division.
    if ((point.y < prev.y) != (point.y < cur.y) &&
        point.x - cur.x < (prev.x - cur.x) * (point.y - cur.y) / (prev.y - cur.y))
      inside = !inside;
    prev = cur;
  }
  return inside;
}

float MathFunction::LinearFunction2DBasic(float x, float Qx, float Qy) { return (Qy / Qx) * x; }

float MathFunction::LinearFunction2DFull(float x, float Px, float Py, float Qx, float Qy) {
  // The line through P and Q evaluated at x; Px and Qx must differ.
  return (x - Px) * (Qy - Py) / (Qx - Px) + Py;
}

Vector3 MathFunction::AddVectorLength(Vector3 vector, float size) {
  // A negative `size` beyond the length flips the direction: (3, 0, 0) with -5 gives (-2, 0, 0).
  return vector.normalized() * (vector.magnitude() + size);
}

Vector3 MathFunction::SetVectorLength(Vector3 vector, float size) { return vector.normalized() * size; }

// The order matters: AddRotation(A, SubtractRotation(B, A)) gives B again.
Quaternion MathFunction::SubtractRotation(Quaternion B, Quaternion A) { return Quaternion::Inverse(A) * B; }

Quaternion MathFunction::AddRotation(Quaternion A, Quaternion B) { return A * B; }

Vector3 MathFunction::TransformDirectionMath(Quaternion rotation, Vector3 vector) { return rotation * vector; }

Vector3 MathFunction::InverseTransformDirectionMath(Quaternion rotation, Vector3 vector) {
  return Quaternion::Inverse(rotation) * vector;
}

Vector3 MathFunction::RotateVectorFromTo(Quaternion from, Quaternion to, Vector3 vector) {
  const Quaternion q = SubtractRotation(to, from);
  // Multiplied out, this is to * inverse(from) * vector: a vector fixed to the `from` frame is
  // carried along to `to`.
  return TransformDirectionMath(from, q * InverseTransformDirectionMath(from, vector));
}

float MathFunction::SignedDotProduct(Vector3 vectorA, Vector3 vectorB, Vector3 normal) {
  // Equals dot(normal, cross(vectorA, vectorB)), so swapping the two vectors flips the sign.
  return Vector3::Dot(vectorB, Vector3::Cross(normal, vectorA));
}

float MathFunction::SignedVectorAngle(Vector3 referenceVector, Vector3 otherVector, Vector3 normal) {
  const Vector3 perpendicular = Vector3::Cross(normal, referenceVector);
  return Vector3::Angle(referenceVector, otherVector) * engine::Mathf::Sign(Vector3::Dot(perpendicular, otherVector));
}

float MathFunction::AngleVectorPlane(Vector3 vector, Vector3 normal) {
  // Unit vectors can still have a float dot product a hair above 1; acos would give NaN there.
  return 1.5707964f - std::acos(engine::Mathf::Clamp(Vector3::Dot(vector, normal), -1.0f, 1.0f));
}

float MathFunction::DotProductAngle(Vector3 vec1, Vector3 vec2) {
  return std::acos(engine::Mathf::Clamp(Vector3::Dot(vec1, vec2), -1.0f, 1.0f));
}

Vector3 MathFunction::GetForwardVector(Quaternion q) { return q * Vector3::forward(); }
Vector3 MathFunction::GetUpVector(Quaternion q) { return q * Vector3::up(); }
Vector3 MathFunction::GetRightVector(Quaternion q) { return q * Vector3::right(); }

Quaternion MathFunction::QuaternionFromMatrix(const engine::Matrix4x4& m) {
  // Column 2 holds the forward axis and column 1 the up axis.
  return Quaternion::LookRotation({m(0, 2), m(1, 2), m(2, 2)}, {m(0, 1), m(1, 1), m(2, 1)});
}

// Column 3 holds the translation.
Vector3 MathFunction::PositionFromMatrix(const engine::Matrix4x4& m) { return {m(0, 3), m(1, 3), m(2, 3)}; }
