// LevelFile: the compact form a designer writes a level in (docs/tools/level.md). A scene file whose map
// holds `level:` is read here and expanded into ordinary scene objects, the shared parts as prefab
// instances (camera rig, sun, floor, walls, grid, finger, blocks, destination, protagonists,
// helicopter, spawner). Every problem names the file, line and column.
#pragma once
#include <yaml-cpp/yaml.h>

#include <string>
#include <vector>

#include "engine/math/Vector.h"

namespace LevelFile {

// What one character of the grid stands for.
enum class Cell { Field, Gap, Pen, Wall, Block, Protagonist, Destination, Spawn };

// A symbol of the grid that marks a rectangle of cells: a block's start cells (a-z), a protagonist
// (P, Q, R, S), the destination (D), a spawn area (1-9). Cells in grid coordinates (x east, y north).
struct Mark {
  char symbol = 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // inclusive
  engine::Vector3 centre;              // world position on the floor (y 0)
  int width() const { return x1 - x0 + 1; }
  int height() const { return y1 - y0 + 1; }
};

struct Block {
  Mark mark;
  std::string name;
  std::string color;
};

struct SpawnArea {
  Mark mark;
  float range = 1.5f;
  float tolerance = 0;
  bool inside = true;
};

struct Level {
  std::string file;
  int width = 0, height = 0;
  float cellSize = 1;
  std::vector<std::string> rows;  // as written: the northmost first
  std::string camera = "CameraRig";
  std::string floorColor = "#7DBB6AFF";
  std::vector<Block> blocks;       // in letter order
  std::vector<Mark> protagonists;  // P, Q, R, S in that order
  Mark destination;
  std::vector<SpawnArea> areas;  // in digit order
  float delay = 1, interval = 2, enableDelay = 3;
  int count = 3;

  // The cell (x, y) of the grid, y counted from the south.
  Cell At(int x, int y) const;
  char Char(int x, int y) const { return rows[static_cast<size_t>(height - 1 - y)][static_cast<size_t>(x)]; }
  // World centre of cell (x, y).
  engine::Vector3 CellCentre(int x, int y) const;
};

// Reads the `level:` of a document; throws engine::SceneLoadException ("file:line:column: ...").
Level Read(const YAML::Node& doc, const std::string& file);
// The document in the scene form: `objects:` with the level's objects, then the document's own
// `objects:` (decoration and anything else a level adds).
YAML::Node Expand(const YAML::Node& doc, const std::string& file);

}  // namespace LevelFile
