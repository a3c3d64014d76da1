// The test level: a square floor with its top at y = 0, a wall across it along x = 0 with a 2 m gap
// around z = 0, and a closed room on the east side whose inside is a walkable island nobody can
// reach.
#pragma once
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/navigation/NavMeshGeometry.h"

namespace navtest {

struct LevelBox {
  engine::Vector3 center, size;
};

inline constexpr engine::Vector3 kWest{-5, 0, 5};
inline constexpr engine::Vector3 kEast{5, 0, 5};
inline constexpr engine::Vector3 kIsland{7, 0, -7};

inline std::vector<LevelBox> GapLevelBoxes(float side = 20.0f) {
  const float h = side / 2;
  return {
      {{0, -0.5f, 0}, {side, 1, side}},          // floor
      {{0, 1, -(h + 1) / 2}, {0.5f, 2, h - 1}},  // wall south of the gap
      {{0, 1, (h + 1) / 2}, {0.5f, 2, h - 1}},   // wall north of the gap
      {{7, 1, -8.25f}, {3, 2, 0.5f}},            // the closed room
      {{7, 1, -5.75f}, {3, 2, 0.5f}},           {{5.75f, 1, -7}, {0.5f, 2, 3}}, {{8.25f, 1, -7}, {0.5f, 2, 3}},
  };
}

inline engine::NavMeshGeometry GapLevel(float side = 20.0f) {
  engine::NavMeshGeometry g;
  for (const LevelBox& b : GapLevelBoxes(side)) g.AddBox(engine::Matrix4x4::identity(), b.center, b.size);
  return g;
}

}  // namespace navtest
