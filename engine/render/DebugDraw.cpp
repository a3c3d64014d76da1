/*
 * Reduces rays and boxes to single lines and hands them to the Renderer's queue, so nothing is
 * drawn during the call itself.
 */
#include "engine/render/DebugDraw.h"

#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace engine {

void DebugDraw::Line(Vector3 from, Vector3 to, Color color, float duration) {
  Runtime::Get<Renderer>().QueueLine(from, to, color, duration);
}

void DebugDraw::Ray(Vector3 origin, Vector3 direction, Color color, float duration) {
  Line(origin, origin + direction, color, duration);
}

void DebugDraw::WireBox(Vector3 center, Vector3 size, Color color, Quaternion rotation, float duration) {
  Vector3 h = size * 0.5f;
  Vector3 c[8];
  // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is +x, -y, +z before the
  // rotation.
  for (int i = 0; i < 8; ++i)
    c[i] = center + rotation * Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
  // Corners differing in exactly one bit share an edge.
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if (!(i & bit)) Line(c[i], c[i | bit], color, duration);
}

void DebugDraw::WireBox(const Bounds& b, Color color, float duration) {
  WireBox(b.center, b.size(), color, Quaternion::identity(), duration);
}

}  // namespace engine
