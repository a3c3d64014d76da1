// Lines, planes and rectangles of MathFunction.
#include <cmath>

#include "game/util/MathFunction.h"

using engine::Vector3;

bool MathFunction::PlanePlaneIntersection(Vector3& linePoint, Vector3& lineVec, Vector3 plane1Normal,
                                          Vector3 plane1Position, Vector3 plane2Normal, Vector3 plane2Position) {
  linePoint = Vector3::zero();
  // Not normalised: for unit normals its length is the sine of the angle between the planes.
  lineVec = Vector3::Cross(plane1Normal, plane2Normal);
  // A direction inside plane 2 that leads towards plane 1.
  const Vector3 ldir = Vector3::Cross(plane2Normal, lineVec);
  const float denominator = Vector3::Dot(plane1Normal, ldir);
  if (std::fabs(denominator) <= 0.006f) return false;
  const float t = Vector3::Dot(plane1Normal, plane1Position - plane2Position) / denominator;
  linePoint = plane2Position + ldir * t;
  return true;
}

bool MathFunction::LinePlaneIntersection(Vector3& intersection, Vector3 linePoint, Vector3 lineVec, Vector3 planeNormal,
                                         Vector3 planePoint) {
  intersection = Vector3::zero();
  // The normal's length cancels out in t, so it need not be a unit vector. A negative t is
  // accepted, since the line runs both ways from linePoint.
  const float denominator = Vector3::Dot(lineVec, planeNormal);
  if (denominator == 0.0f) return false;
  // t is measured in lengths of lineVec, so step along lineVec itself: stepping along its unit
  // vector would miss the plane for any lineVec that is not of length 1.
  const float t = Vector3::Dot(planePoint - linePoint, planeNormal) / denominator;
  intersection = linePoint + lineVec * t;
  return true;
}

// Both lines are endless. They meet when w has no part along the common perpendicular c1
// (planarFactor near zero) and they are not parallel (c1 not near zero). Both limits are absolute,
// so longer direction vectors make the planar test stricter and the parallel test looser.
bool MathFunction::LineLineIntersection(Vector3& intersection, Vector3 linePoint1, Vector3 lineVec1, Vector3 linePoint2,
                                        Vector3 lineVec2) {
  const Vector3 w = linePoint2 - linePoint1;
  const Vector3 c1 = Vector3::Cross(lineVec1, lineVec2);
  const Vector3 c2 = Vector3::Cross(w, lineVec2);
  const float planarFactor = Vector3::Dot(w, c1);
  if (std::fabs(planarFactor) < 0.0001f && c1.sqrMagnitude() > 0.0001f) {
    intersection = linePoint1 + lineVec1 * (Vector3::Dot(c2, c1) / c1.sqrMagnitude());
    return true;
  }
  intersection = Vector3::zero();
  return false;
}

// Solves for the s and t at which the link between the two points is perpendicular to both lines.
// For the x axis and a line through (3,4,5) along y, d is 1, s is 3 and t is -4, which gives
// (3,0,0) and (3,0,5).
bool MathFunction::ClosestPointsOnTwoLines(Vector3& closestPointLine1, Vector3& closestPointLine2, Vector3 linePoint1,
                                           Vector3 lineVec1, Vector3 linePoint2, Vector3 lineVec2) {
  closestPointLine1 = Vector3::zero();
  closestPointLine2 = Vector3::zero();
  const float a = Vector3::Dot(lineVec1, lineVec1);
  const float b = Vector3::Dot(lineVec1, lineVec2);
  const float e = Vector3::Dot(lineVec2, lineVec2);
  const float d = a * e - b * b;
  // d is the squared length of the cross product of the directions, zero for parallel lines. Only
  // an exact zero is refused, so nearly parallel lines can give points far away.
  if (d == 0.0f) return false;
  const Vector3 r = linePoint1 - linePoint2;
  const float c = Vector3::Dot(lineVec1, r);
  const float f = Vector3::Dot(lineVec2, r);
  const float s = (b * f - c * e) / d;
  const float t = (a * f - c * b) / d;
  closestPointLine1 = linePoint1 + lineVec1 * s;
  closestPointLine2 = linePoint2 + lineVec2 * t;
  return true;
}

// lineVec must have length 1: the dot product is used as a distance and then multiplied by lineVec
// again, so a length of 2 would move the result four times as far.
Vector3 MathFunction::ProjectPointOnLine(Vector3 linePoint, Vector3 lineVec, Vector3 point) {
  return linePoint + lineVec * Vector3::Dot(point - linePoint, lineVec);
}

// Projects on the endless line, then falls back to the end that was passed. If both ends coincide,
// the side test answers 1 and linePoint1 is returned.
Vector3 MathFunction::ProjectPointOnLineSegment(Vector3 linePoint1, Vector3 linePoint2, Vector3 point) {
  const Vector3 projected = ProjectPointOnLine(linePoint1, (linePoint2 - linePoint1).normalized(), point);
  switch (PointOnWhichSideOfLineSegment(linePoint1, linePoint2, projected)) {
    case 0:
      return projected;
    case 1:
      return linePoint1;
    default:
      return linePoint2;
  }
}

// Returns 0 on the segment, 1 before linePoint1 and 2 beyond linePoint2. The point has to lie on
// the line already, as only its direction and distance from linePoint1 are compared. A point
// exactly at linePoint1 counts as 1, one at linePoint2 as 0.
int MathFunction::PointOnWhichSideOfLineSegment(Vector3 linePoint1, Vector3 linePoint2, Vector3 point) {
  const Vector3 lineVec = linePoint2 - linePoint1;
  const Vector3 pointVec = point - linePoint1;
  if (Vector3::Dot(pointVec, lineVec) > 0.0f) return pointVec.magnitude() <= lineVec.magnitude() ? 0 : 2;
  return 1;
}

Vector3 MathFunction::ProjectPointOnPlane(Vector3 planeNormal, Vector3 planePoint, Vector3 point) {
  const float distance = SignedDistancePlanePoint(planeNormal, planePoint, point);
  return point - SetVectorLength(planeNormal, distance);
}

// planeNormal must be a unit vector. With (0,1,0) the vector (3,4,0) becomes (3,0,0); with (0,2,0)
// it would become (3,-12,0).
Vector3 MathFunction::ProjectVectorOnPlane(Vector3 planeNormal, Vector3 vector) {
  return vector - planeNormal * Vector3::Dot(planeNormal, vector);
}

// Positive on the side the normal points to. It is a true distance only for a unit normal.
float MathFunction::SignedDistancePlanePoint(Vector3 planeNormal, Vector3 planePoint, Vector3 point) {
  return Vector3::Dot(planeNormal, point - planePoint);
}

// The normal follows AB x AC, so swapping pointB and pointC flips it.
void MathFunction::PlaneFrom3Points(Vector3& planeNormal, Vector3& planePoint, Vector3 pointA, Vector3 pointB,
                                    Vector3 pointC) {
  const Vector3 ab = pointB - pointA, ac = pointC - pointA;
  planeNormal = Vector3::Cross(ab, ac).normalized();
  // Two medians meet in the centroid.
  const Vector3 middleAB = pointA + ab / 2.0f, middleAC = pointA + ac / 2.0f;
  // Both medians lie in the triangle's plane and cross, so the closest point on the second is the
  // same centroid. The result is not checked: when the call finds the medians parallel, planePoint
  // is zero.
  Vector3 unused;
  ClosestPointsOnTwoLines(planePoint, unused, middleAB, pointC - middleAB, middleAC, pointB - middleAC);
}

// The corners are expected in order around the rectangle. The end points are tested first because
// a segment wholly inside crosses no edge.
bool MathFunction::IsLineInRectangle(Vector3 linePoint1, Vector3 linePoint2, Vector3 rectA, Vector3 rectB,
                                     Vector3 rectC, Vector3 rectD) {
  // The point test takes its corners as A, C, B, D, with the diagonal first.
  if (IsPointInRectangle(linePoint1, rectA, rectC, rectB, rectD) ||
      IsPointInRectangle(linePoint2, rectA, rectC, rectB, rectD))
    return true;
  return AreLineSegmentsCrossing(linePoint1, linePoint2, rectA, rectB) ||
         AreLineSegmentsCrossing(linePoint1, linePoint2, rectB, rectC) ||
         AreLineSegmentsCrossing(linePoint1, linePoint2, rectC, rectD) ||
         AreLineSegmentsCrossing(linePoint1, linePoint2, rectD, rectA);
}

bool MathFunction::IsPointInRectangle(Vector3 point, Vector3 rectA, Vector3 rectC, Vector3 rectB, Vector3 rectD) {
  const Vector3 middle = rectA + (rectC - rectA) / 2.0f;
  const Vector3 xVector = rectB - rectA, yVector = rectD - rectA;
  const float halfWidth = xVector.magnitude() / 2.0f, halfHeight = yVector.magnitude() / 2.0f;
  // The distance from the middle line along x is the offset in y, and the other way round below.
  // For a 4 by 2 rectangle from (0,0,0), the point (3,1.5,0) is 0.5 off in y and 1 off in x,
  // within the half sizes 1 and 2.
  const float yDistance = (ProjectPointOnLine(middle, xVector.normalized(), point) - point).magnitude();
  const float xDistance = (ProjectPointOnLine(middle, yVector.normalized(), point) - point).magnitude();
  return xDistance <= halfWidth && yDistance <= halfHeight;
}

// Meant for segments in one plane, as the gap between the two closest points is not measured.
// Parallel segments, even overlapping ones, do not count as crossing.
bool MathFunction::AreLineSegmentsCrossing(Vector3 pointA1, Vector3 pointA2, Vector3 pointB1, Vector3 pointB2) {
  Vector3 closestA, closestB;
  if (!ClosestPointsOnTwoLines(closestA, closestB, pointA1, (pointA2 - pointA1).normalized(), pointB1,
                               (pointB2 - pointB1).normalized()))
    return false;
  return PointOnWhichSideOfLineSegment(pointA1, pointA2, closestA) == 0 &&
         PointOnWhichSideOfLineSegment(pointB1, pointB2, closestB) == 0;
}
