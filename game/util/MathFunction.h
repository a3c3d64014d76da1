// MathFunction: static geometry helpers over the scene's single-precision vectors (y up, ground in
// the x-z plane). The enemy spawner places its spawns with GetVectorTF; the rest is a toolbox of
// vector, line, plane and rotation functions. Angles are radians unless a name or comment says
// degrees. Out parameters are references, as the callers keep their own variables.
//
// Implementation files: MathFunction.cpp (vectors, rotations, 2D), MathFunctionLines.cpp (lines,
// planes, rectangles), MathFunctionNodes.cpp (scene objects, helper nodes, pointer distances),
// MathFunctionAcceleration.cpp (the sample registers).
#pragma once
#include <span>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class MathFunction {
 public:
  MathFunction() = delete;

  // Hidden helper nodes of TransformWithParent ("Math3d_TempChild" under "Math3d_TempParent").
  static inline engine::Ref<engine::Transform> tempChild;
  static inline engine::Ref<engine::Transform> tempParent;
  // Sample registers of LinearAcceleration / AngularAcceleration; empty until their first call.
  static inline std::vector<engine::Vector3> positionRegister;
  static inline std::vector<float> posTimeRegister;
  static inline int positionSamplesTaken = 0;
  static inline std::vector<engine::Quaternion> rotationRegister;
  static inline std::vector<float> rotTimeRegister;
  static inline int rotationSamplesTaken = 0;

  // The point `distance` away from `beginPoint` in the horizontal plane, `degree` clockwise from +z
  // seen from above (0 along +z, 90 along +x); the height of `beginPoint` is kept. Everything runs
  // in single precision, with the float value of pi/180, so that results match the level data to
  // the last bit (90 degrees leaves a z offset of about -2.2e-7, not 0).
  static engine::Vector3 GetVectorTF(engine::Vector3 beginPoint, float distance, float degree);

  // Makes the helper nodes (persistent) in the current runtime; keeps them if they still exist.
  static void Init();

  // --- 2D and scalar ---
  // The vector turned clockwise by `rad`.
  static engine::Vector2 Rotate(engine::Vector2 vector, float rad);
  // Linear map of `f` from [fromMin, fromMax] to [toMin, toMax], not clamped.
  static float Remap(float f, float fromMin, float fromMax, float toMin, float toMax);
  // Even-odd point-in-polygon tests (two formulations of the same rule; a point on a left or
  // bottom edge counts as inside, on a right or top edge as outside). Empty polygons contain nothing.
  static bool ContainsPoint(std::span<const engine::Vector2> polyPoints, engine::Vector2 p);
  static bool IsPointInPolygon(std::span<const engine::Vector2> polygon, engine::Vector2 point);
  static float LinearFunction2DBasic(float x, float Qx, float Qy);
  static float LinearFunction2DFull(float x, float Px, float Py, float Qx, float Qy);

  // --- vectors and rotations ---
  // `vector` with its length grown by `size` (a zero vector stays zero).
  static engine::Vector3 AddVectorLength(engine::Vector3 vector, float size);
  // The direction of `vector` with length `size` (a zero vector stays zero).
  static engine::Vector3 SetVectorLength(engine::Vector3 vector, float size);
  // inverse(A) * B: the rotation that takes A to B.
  static engine::Quaternion SubtractRotation(engine::Quaternion B, engine::Quaternion A);
  static engine::Quaternion AddRotation(engine::Quaternion A, engine::Quaternion B);
  static engine::Vector3 TransformDirectionMath(engine::Quaternion rotation, engine::Vector3 vector);
  static engine::Vector3 InverseTransformDirectionMath(engine::Quaternion rotation, engine::Vector3 vector);
  // Turns `vector` by the rotation from `from` to `to`, measured in `from`'s frame.
  static engine::Vector3 RotateVectorFromTo(engine::Quaternion from, engine::Quaternion to, engine::Vector3 vector);
  static float SignedDotProduct(engine::Vector3 vectorA, engine::Vector3 vectorB, engine::Vector3 normal);
  // Degrees; negative when `otherVector` lies on the negative side of cross(normal, reference).
  static float SignedVectorAngle(engine::Vector3 referenceVector, engine::Vector3 otherVector, engine::Vector3 normal);
  // Angle between a unit vector and a plane given by its unit normal: pi/2 along the normal, 0 in the plane.
  static float AngleVectorPlane(engine::Vector3 vector, engine::Vector3 normal);
  // Angle between two unit vectors.
  static float DotProductAngle(engine::Vector3 vec1, engine::Vector3 vec2);
  static engine::Vector3 GetForwardVector(engine::Quaternion q);
  static engine::Vector3 GetUpVector(engine::Quaternion q);
  static engine::Vector3 GetRightVector(engine::Quaternion q);
  static engine::Quaternion QuaternionFromMatrix(const engine::Matrix4x4& m);
  static engine::Vector3 PositionFromMatrix(const engine::Matrix4x4& m);

  // --- lines and planes ---
  // False (linePoint zero, lineVec the cross product) when the planes are (nearly) parallel.
  static bool PlanePlaneIntersection(engine::Vector3& linePoint, engine::Vector3& lineVec, engine::Vector3 plane1Normal,
                                     engine::Vector3 plane1Position, engine::Vector3 plane2Normal,
                                     engine::Vector3 plane2Position);
  // False and zero when the line is parallel to the plane. Any non-zero `lineVec` length works.
  static bool LinePlaneIntersection(engine::Vector3& intersection, engine::Vector3 linePoint, engine::Vector3 lineVec,
                                    engine::Vector3 planeNormal, engine::Vector3 planePoint);
  // False and zero for skew or parallel lines.
  static bool LineLineIntersection(engine::Vector3& intersection, engine::Vector3 linePoint1, engine::Vector3 lineVec1,
                                   engine::Vector3 linePoint2, engine::Vector3 lineVec2);
  // False and both zero for parallel lines.
  static bool ClosestPointsOnTwoLines(engine::Vector3& closestPointLine1, engine::Vector3& closestPointLine2,
                                      engine::Vector3 linePoint1, engine::Vector3 lineVec1, engine::Vector3 linePoint2,
                                      engine::Vector3 lineVec2);
  // `lineVec` must be a unit vector.
  static engine::Vector3 ProjectPointOnLine(engine::Vector3 linePoint, engine::Vector3 lineVec, engine::Vector3 point);
  static engine::Vector3 ProjectPointOnLineSegment(engine::Vector3 linePoint1, engine::Vector3 linePoint2,
                                                   engine::Vector3 point);
  // For a point on the line: 0 on the segment (p2 included), 1 before it (p1 included), 2 beyond p2.
  static int PointOnWhichSideOfLineSegment(engine::Vector3 linePoint1, engine::Vector3 linePoint2,
                                           engine::Vector3 point);
  static engine::Vector3 ProjectPointOnPlane(engine::Vector3 planeNormal, engine::Vector3 planePoint,
                                             engine::Vector3 point);
  // `planeNormal` must be a unit vector.
  static engine::Vector3 ProjectVectorOnPlane(engine::Vector3 planeNormal, engine::Vector3 vector);
  static float SignedDistancePlanePoint(engine::Vector3 planeNormal, engine::Vector3 planePoint, engine::Vector3 point);
  // Unit normal (zero for a degenerate triangle) and the centroid.
  static void PlaneFrom3Points(engine::Vector3& planeNormal, engine::Vector3& planePoint, engine::Vector3 pointA,
                               engine::Vector3 pointB, engine::Vector3 pointC);
  static bool IsLineInRectangle(engine::Vector3 linePoint1, engine::Vector3 linePoint2, engine::Vector3 rectA,
                                engine::Vector3 rectB, engine::Vector3 rectC, engine::Vector3 rectD);
  // Note the order: A and C are opposite corners, B and D the other two.
  static bool IsPointInRectangle(engine::Vector3 point, engine::Vector3 rectA, engine::Vector3 rectC,
                                 engine::Vector3 rectB, engine::Vector3 rectD);
  // For segments in one plane: true when they cross (an end on the other segment counts, except
  // the first ends pointA1 / pointB1). False for parallel segments.
  static bool AreLineSegmentsCrossing(engine::Vector3 pointA1, engine::Vector3 pointA2, engine::Vector3 pointB1,
                                      engine::Vector3 pointB2);

  // --- scene objects ---
  static void LookRotationExtended(engine::GameObject& gameObjectInOut, engine::Vector3 alignWithVector,
                                   engine::Vector3 alignWithNormal, engine::Vector3 customForward,
                                   engine::Vector3 customUp);
  // Where a child ends up when its parent moves from the start pose to the new one (unit scales).
  // Makes the helper nodes first when Init has not run in this runtime.
  static void TransformWithParent(engine::Quaternion& childRotation, engine::Vector3& childPosition,
                                  engine::Quaternion parentRotation, engine::Vector3 parentPosition,
                                  engine::Quaternion startParentRotation, engine::Vector3 startParentPosition,
                                  engine::Quaternion startChildRotation, engine::Vector3 startChildPosition);
  static void PreciseAlign(engine::GameObject& gameObjectInOut, engine::Vector3 alignWithVector,
                           engine::Vector3 alignWithNormal, engine::Vector3 alignWithPosition,
                           engine::Vector3 triangleForward, engine::Vector3 triangleNormal,
                           engine::Vector3 trianglePosition);
  static void VectorsToTransform(engine::GameObject& gameObjectInOut, engine::Vector3 positionVector,
                                 engine::Vector3 directionVector, engine::Vector3 normalVector);
  // Pixels between the pointer and the screen image of the segment / the circle's outline, seen by
  // the main camera. Infinity when there is no main camera.
  static float MouseDistanceToLine(engine::Vector3 linePoint1, engine::Vector3 linePoint2);
  static float MouseDistanceToCircle(engine::Vector3 point, float radius);

  // --- sample registers (one each for the whole game) ---
  // The acceleration of a moving point sampled once per call at the game time; `samples` (at
  // least 3) sets the register length on the first call. False until the register is full and
  // when two samples share a time.
  static bool LinearAcceleration(engine::Vector3& vector, engine::Vector3 position, int samples);
  // The same for rotations, in degrees per second squared per Euler axis.
  static bool AngularAcceleration(engine::Vector3& vector, engine::Quaternion rotation, int samples);
  // Empties both registers (a new run or a new tracked object).
  static void ResetRegisters();

 private:
  static engine::Vector3 RotDiffToSpeedVec(engine::Quaternion rotation, float deltaTime);
};
