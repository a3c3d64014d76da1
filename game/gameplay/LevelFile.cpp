/*
 * Turns a level drawn as text into the object list a scene loader takes. Read checks the document
 * and gathers rectangles, blocks and spawn areas into a Level; Expand calls Read first and builds
 * YAML nodes from the result, so it works on a grid that has already been checked. Bad input
 * leaves through an exception at the first problem, without a partial result. Rows are stored from
 * the north down while cell coordinates count up from the south, and the two meet in Char and in
 * Read. A static initializer registers Expand for documents of the kind "level".
 */
#include "game/gameplay/LevelFile.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <type_traits>

#include "engine/core/AssetFile.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/YamlFields.h"

namespace LevelFile {
namespace {

constexpr const char* kProtagonists = "PQRS";

[[noreturn]] void Fail(const std::string& file, int line, int column, const std::string& message) {
  engine::SceneError e;
  e.file = file;
  e.line = line;
  e.column = column;
  e.message = message;
  throw engine::SceneLoadException(e);
}

// yaml-cpp marks count lines and columns from 0, while messages count from 1.
[[noreturn]] void FailAt(const std::string& file, const YAML::Node& at, const std::string& message) {
  Fail(file, at.Mark().line + 1, at.Mark().column + 1, message);
}

template <class T>
T Get(const std::string& file, const YAML::Node& n, const char* what) {
  T value{};
  try {
    // A list or map is thrown into the same catch as a failed conversion, so both end in one
    // message with a position.
    if (!n.IsScalar()) throw YAML::Exception(n.Mark(), "");
    value = n.as<T>();
  } catch (const YAML::Exception&) {
    FailAt(file, n, std::string("expected ") + what);
  }
  // yaml-cpp reads .inf and .nan as valid floats, so they pass the conversion and have to be
  // turned away here, before they reach positions or timers.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(value)) FailAt(file, n, std::string("expected ") + what + " (a finite number)");
  return value;
}

// A key as text: `? [a]` is valid YAML, but nothing in a level is named by a list.
std::string KeyOf(const std::string& file, const YAML::Node& key) {
  if (!key.IsScalar()) FailAt(file, key, "expected a name as the key, not a list, a map or nothing");
  return key.Scalar();
}

// Rejects unknown keys so that a misspelt one is reported instead of silently leaving a default in
// force. It doesn't require a key to be present; callers test that themselves. The set is sorted,
// so the message lists the known keys alphabetically.
void OnlyKeys(const std::string& file, const YAML::Node& map, const std::set<std::string>& keys, const char* of) {
  if (!map.IsMap()) FailAt(file, map, std::string("expected a map (") + of + ")");
  for (auto it : map) {
    std::string key = KeyOf(file, it.first);
    if (!keys.count(key)) {
      std::string known;
      for (auto& k : keys) known += (known.empty() ? "" : ", ") + k;
      FailAt(file, it.first, "unknown key '" + key + "' of " + of + " (known: " + known + ")");
    }
  }
}

// Any character outside the listed ones comes back as Protagonist, so a character must pass Known
// before its result means anything. Read does this for the whole grid; later calls through At and
// Expand rely on it. A new symbol has to be added to both functions.
Cell CellOf(char c) {
  if (c == '.') return Cell::Field;
  if (c == '+') return Cell::Gap;
  if (c == '_') return Cell::Pen;
  if (c == '#') return Cell::Wall;
  if (c >= 'a' && c <= 'z') return Cell::Block;
  if (c == 'D') return Cell::Destination;
  if (c >= '1' && c <= '9') return Cell::Spawn;
  return Cell::Protagonist;  // checked by the caller: P, Q, R, S
}

bool Known(char c) {
  return c == '.' || c == '+' || c == '_' || c == '#' || (c >= 'a' && c <= 'z') || c == 'D' || (c >= '1' && c <= '9') ||
         std::string(kProtagonists).find(c) != std::string::npos;
}

// The grid as written, with the file position of each row's first cell.
struct Rows {
  std::vector<std::string> text;
  std::vector<int> line, column;  // 1-based
};

// Splits the grid into rows and works out where each one starts in the file, since YAML strips the
// indentation that error columns need. Trailing empty rows are dropped; an empty row between
// others stays and fails the width check in Read.
Rows ReadRows(const std::string& file, const YAML::Node& grid) {
  if (!grid.IsScalar()) FailAt(file, grid, "expected the grid as a block of text (grid: |)");
  Rows r;
  std::string all = grid.as<std::string>();
  std::stringstream in(all);
  for (std::string row; std::getline(in, row);) r.text.push_back(row);
  while (!r.text.empty() && r.text.back().empty()) r.text.pop_back();
  // A literal block starts on the line after its indicator; the columns come from the file itself.
  std::vector<std::string> lines;
  // If the file can't be read, the rows are still used and their columns are simply reported from
  // 1.
  if (std::string text; engine::AssetFile::ReadAll(file, text)) {
    std::istringstream f(text);
    for (std::string l; std::getline(f, l);) lines.push_back(l);
  }
  int first = grid.Mark().line + 1;  // 0-based line of the first row
  for (size_t i = 0; i < r.text.size(); ++i) {
    size_t li = static_cast<size_t>(first) + i;
    int indent = 0;
    // For a line without anything but spaces the search gives npos, which becomes -1 here and is
    // raised to 0 below.
    if (li < lines.size()) indent = static_cast<int>(lines[li].find_first_not_of(' '));
    r.line.push_back(static_cast<int>(li) + 1);
    r.column.push_back(std::max(indent, 0) + 1);
  }
  if (r.text.empty()) FailAt(file, grid, "the grid has no rows");
  return r;
}

YAML::Node Vec(float x, float y, float z) {
  YAML::Node v(YAML::NodeType::Sequence);
  v.SetStyle(YAML::EmitterStyle::Flow);
  v.push_back(x);
  v.push_back(y);
  v.push_back(z);
  return v;
}

// Node variables are handles to shared data, so callers can go on filling the returned map; an
// empty name leaves the `name` key out.
YAML::Node Instance(const std::string& prefab, const std::string& name) {
  YAML::Node n(YAML::NodeType::Map);
  n["prefab"] = prefab;
  if (!name.empty()) n["name"] = name;
  return n;
}

YAML::Node Component(const std::string& type) {
  YAML::Node c(YAML::NodeType::Map);
  c["type"] = type;
  return c;
}

YAML::Node Colored(const std::string& color) {
  YAML::Node c = Component("MeshRenderer");
  c["material"]["color"] = color;
  return c;
}

// Wall cells merged into boxes: the longest run along a row from the north-west, grown south while
// the row below is wall under all of it.
struct Box {
  // Inclusive cell coordinates with y counted from the south: y0 is the south edge, y1 the north
  // edge.
  int x0, y0, x1, y1;
};
// Each wall cell ends up in exactly one box, because `used` takes it out of later runs. A 3x3 ring
// with an open middle gives four boxes: the whole north row, the west and east columns two cells
// high, and the single south cell left between them.
std::vector<Box> WallBoxes(const Level& level) {
  std::vector<std::vector<bool>> used(static_cast<size_t>(level.width),
                                      std::vector<bool>(static_cast<size_t>(level.height), false));
  auto wall = [&](int x, int y) { return level.At(x, y) == Cell::Wall && !used[size_t(x)][size_t(y)]; };
  std::vector<Box> boxes;
  for (int y = level.height - 1; y >= 0; --y) {
    for (int x = 0; x < level.width; ++x) {
      if (!wall(x, y)) continue;
      int x1 = x;
      while (x1 + 1 < level.width && wall(x1 + 1, y)) ++x1;
      int y0 = y;
      while (y0 - 1 >= 0) {
        bool full = true;
        // One cell that is open or already taken anywhere under the run stops the growth, so the
        // box stays a filled rectangle.
        for (int i = x; i <= x1 && full; ++i) full = wall(i, y0 - 1);
        if (!full) break;
        --y0;
      }
      for (int i = x; i <= x1; ++i)
        for (int j = y0; j <= y; ++j) used[size_t(i)][size_t(j)] = true;
      boxes.push_back({x, y0, x1, y});
      // Continues after the run just boxed; the loop's own ++x takes the next step.
      x = x1;
    }
  }
  return boxes;
}

}  // namespace

// Neither this nor Char checks bounds: x must be in 0..width-1 and y in 0..height-1.
Cell Level::At(int x, int y) const { return CellOf(Char(x, y)); }

engine::Vector3 Level::CellCentre(int x, int y) const {
  return {(static_cast<float>(x) + 0.5f - width * 0.5f) * cellSize, 0,
          (static_cast<float>(y) + 0.5f - height * 0.5f) * cellSize};
}

// Works in passes that build on each other: the rows are scanned into one bounding rectangle per
// symbol, the rectangles are checked, and only then are blocks, protagonists, destination and
// areas picked out of `marks`. The map is ordered by character, which gives blocks their letter
// order and areas their digit order. Optional settings that are absent keep the defaults in Level.
Level Read(const YAML::Node& doc, const std::string& file) {
  Level level;
  level.file = file;
  OnlyKeys(file, doc, {"level", "objects"}, "a level file");
  const YAML::Node l = doc["level"];
  OnlyKeys(file, l, {"camera", "floor", "grid", "blocks", "spawn"}, "level");
  if (l["camera"]) level.camera = Get<std::string>(file, l["camera"], "a prefab name");
  if (!engine::SceneFile::IsPlainName(level.camera))
    FailAt(file, l["camera"], "'" + level.camera + "' is not a prefab name");
  if (l["floor"]) level.floorColor = Get<std::string>(file, l["floor"], "a colour like '#7DBB6AFF'");
  if (!l["grid"]) FailAt(file, l, "a level needs a grid");
  Rows rows = ReadRows(file, l["grid"]);
  level.rows = rows.text;
  level.height = static_cast<int>(rows.text.size());
  level.width = static_cast<int>(rows.text[0].size());
  std::map<char, Mark> marks;
  std::map<char, int> counts;
  std::map<char, std::pair<int, int>> firstAt;  // symbol -> (line, column)
  for (size_t r = 0; r < rows.text.size(); ++r) {
    const std::string& row = rows.text[r];
    // The column points at the first extra cell of a long row or just past the end of a short one.
    // With width 5 and rows starting at column 5, a row of 7 cells is reported at column 10, a row
    // of 3 at column 8.
    if (static_cast<int>(row.size()) != level.width)
      Fail(file, rows.line[r], rows.column[r] + std::min<int>(static_cast<int>(row.size()), level.width),
           "this row has " + std::to_string(row.size()) + " cells, the first row " + std::to_string(level.width));
    for (size_t x = 0; x < row.size(); ++x) {
      char c = row[x];
      if (!Known(c))
        Fail(file, rows.line[r], rows.column[r] + static_cast<int>(x),
             std::string("'") + c +
                 "' is no cell (. field, + gap, _ pen floor, # wall, a-z block, P Q R S protagonist, D "
                 "destination, 1-9 spawn area)");
      Cell cell = CellOf(c);
      // These cells may form any shape and repeat freely, so they get no mark.
      if (cell == Cell::Field || cell == Cell::Gap || cell == Cell::Pen || cell == Cell::Wall) continue;
      // Flips the row order: in a grid 10 high, the first row written is y 9 and the last is y 0.
      int gx = static_cast<int>(x), gy = level.height - 1 - static_cast<int>(r);
      auto [it, fresh] = marks.try_emplace(c);
      Mark& m = it->second;
      if (fresh) {
        // The rectangle starts at the symbol's first cell; left at zero, the minimums below would
        // stay 0 and stretch it to the grid's south-west corner.
        m = {c, gx, gy, gx, gy, {}};
        firstAt[c] = {rows.line[r], rows.column[r] + static_cast<int>(x)};
      }
      m.x0 = std::min(m.x0, gx);
      m.x1 = std::max(m.x1, gx);
      m.y0 = std::min(m.y0, gy);
      m.y1 = std::max(m.y1, gy);
      ++counts[c];
    }
  }
  for (auto& [c, m] : marks) {
    // All of a symbol's cells lie inside its bounding rectangle, so equal counts mean it is
    // filled. An L of 3 cells spans 2x2 and fails with 3 against 4; so does a letter used in two
    // separate places.
    if (counts[c] != m.width() * m.height())
      Fail(file, firstAt[c].first, firstAt[c].second,
           std::string("the cells of '") + c + "' do not form one filled rectangle");
    engine::Vector3 a = level.CellCentre(m.x0, m.y0), b = level.CellCentre(m.x1, m.y1);
    m.centre = {(a.x + b.x) * 0.5f, 0, (a.z + b.z) * 0.5f};
  }
  // The symbols' meaning.
  YAML::Node blocks = l["blocks"];
  if (blocks && !blocks.IsMap()) FailAt(file, blocks, "expected a map from a block's letter to its name and colour");
  std::set<std::string> names;
  for (auto& [c, m] : marks) {
    if (c < 'a' || c > 'z') continue;
    Block b;
    b.mark = m;
    b.name = "Block_" + std::to_string(m.width()) + "x" + std::to_string(m.height());
    b.color = "#48C9B0FF";
    if (blocks && blocks[std::string(1, c)]) {
      YAML::Node given = blocks[std::string(1, c)];
      OnlyKeys(file, given, {"name", "color", "size"}, "a block");
      if (given["name"]) b.name = Get<std::string>(file, given["name"], "a name");
      if (given["color"]) b.color = Get<std::string>(file, given["color"], "a colour like '#E67E22FF'");
      // The size is a cross-check on the drawing and doesn't change it. It is compared as text, so
      // a block 2 wide and 1 high must be written exactly 2x1.
      if (given["size"]) {
        std::string want = Get<std::string>(file, given["size"], "a size like 2x1");
        std::string drawn = std::to_string(m.width()) + "x" + std::to_string(m.height());
        if (want != drawn) FailAt(file, given["size"], "block '" + std::string(1, c) + "' is drawn " + drawn);
      }
    }
    // Keeps block names unique within the level. A second unnamed 2x1 block becomes Block_2x1_2, a
    // third Block_2x1_3; the replacement is built from the size whatever name clashed.
    for (int i = 2; names.count(b.name); ++i)
      b.name = "Block_" + std::to_string(m.width()) + "x" + std::to_string(m.height()) + "_" + std::to_string(i);
    names.insert(b.name);
    level.blocks.push_back(b);
  }
  // The loop above visits only drawn letters, so entries for letters missing from the grid are
  // caught here. The range test is needed because `marks` also holds P, D and the digits.
  if (blocks) {
    for (auto it : blocks) {
      std::string key = KeyOf(file, it.first);
      if (key.size() != 1 || !marks.count(key[0]) || key[0] < 'a' || key[0] > 'z')
        FailAt(file, it.first, "no block '" + key + "' in the grid (blocks are drawn with the letters a-z)");
    }
  }
  for (const char* p = kProtagonists; *p; ++p)
    if (marks.count(*p)) level.protagonists.push_back(marks[*p]);
  if (level.protagonists.empty()) FailAt(file, l["grid"], "the grid has no protagonist (P)");
  if (!marks.count('D')) FailAt(file, l["grid"], "the grid has no destination (D)");
  level.destination = marks['D'];

  YAML::Node spawn = l["spawn"];
  if (spawn) OnlyKeys(file, spawn, {"areas", "delay", "interval", "count", "enableDelay"}, "spawn");
  const bool hasAreas = spawn && spawn["areas"];
  // An empty map stands in for missing areas, so both loops below work unchanged and each drawn
  // digit keeps the SpawnArea defaults.
  const YAML::Node areas = hasAreas ? spawn["areas"] : YAML::Node(YAML::NodeType::Map);
  if (!areas.IsMap()) FailAt(file, areas, "expected a map from an area's digit to its range");
  for (auto& [c, m] : marks) {
    if (c < '1' || c > '9') continue;
    SpawnArea a;
    a.mark = m;
    if (areas[std::string(1, c)]) {
      YAML::Node given = areas[std::string(1, c)];
      OnlyKeys(file, given, {"range", "tolerance", "inside"}, "a spawn area");
      if (given["range"]) a.range = Get<float>(file, given["range"], "a number");
      if (given["tolerance"]) a.tolerance = Get<float>(file, given["tolerance"], "a number");
      if (given["inside"]) a.inside = Get<bool>(file, given["inside"], "true or false");
    }
    level.areas.push_back(a);
  }
  {
    for (auto it : areas) {
      std::string key = KeyOf(file, it.first);
      if (key.size() != 1 || !marks.count(key[0]) || key[0] < '1' || key[0] > '9')
        FailAt(file, it.first, "no spawn area '" + key + "' in the grid (areas are drawn with the digits 1-9)");
    }
  }
  if (level.areas.empty()) FailAt(file, l["grid"], "the grid has no spawn area (1-9)");
  if (spawn) {
    if (spawn["delay"]) level.delay = Get<float>(file, spawn["delay"], "seconds");
    if (spawn["interval"]) level.interval = Get<float>(file, spawn["interval"], "seconds");
    if (spawn["count"]) level.count = Get<int>(file, spawn["count"], "a whole number");
    if (spawn["enableDelay"]) level.enableDelay = Get<float>(file, spawn["enableDelay"], "seconds");
  }
  // Only the outer form is checked; the entries are handed on by Expand as they are.
  if (doc["objects"] && !doc["objects"].IsSequence()) FailAt(file, doc["objects"], "expected a list of objects");
  return level;
}

// Builds the list in a fixed order, with the document's own objects at the end. Sizes in cells are
// multiplied by the cell size wherever they become world scale. The returned map holds `objects`
// alone, without `level`.
YAML::Node Expand(const YAML::Node& doc, const std::string& file) {
  const Level level = Read(doc, file);
  const float cs = level.cellSize;
  const float w = static_cast<float>(level.width) * cs, h = static_cast<float>(level.height) * cs;
  YAML::Node objects(YAML::NodeType::Sequence);
  objects.push_back(Instance(level.camera, ""));
  objects.push_back(Instance("Sun", ""));

  YAML::Node floor = Instance("Floor", "");
  floor["scale"] = Vec(w, 1, h);
  floor["components"].push_back(Colored(level.floorColor));
  objects.push_back(floor);

  YAML::Node walls(YAML::NodeType::Map);
  walls["name"] = "Walls";
  int n = 0;
  for (const Box& b : WallBoxes(level)) {
    engine::Vector3 a = level.CellCentre(b.x0, b.y0), c = level.CellCentre(b.x1, b.y1);
    YAML::Node wall = Instance("Wall", "Wall" + std::to_string(n++));
    // The middle lies halfway between the centres of the two corner cells, while the scale needs
    // the + 1 because both ends count: cells 2 to 4 are 3 wide, centred on cell 3.
    wall["position"] = Vec((a.x + c.x) * 0.5f, 0.59f, (a.z + c.z) * 0.5f);
    wall["scale"] = Vec(static_cast<float>(b.x1 - b.x0 + 1) * cs, 1.22f, static_cast<float>(b.y1 - b.y0 + 1) * cs);
    walls["children"].push_back(wall);
  }
  objects.push_back(walls);

  YAML::Node bounds(YAML::NodeType::Map);
  bounds["name"] = "Bounds";
  struct Side {
    const char* name;
    float x, z, sx, sz;
  };
  // Each side is 1 thick and centred half a unit beyond the grid's edge, so its inner face meets
  // the edge. North and South are 2 longer to close the corners: for a 10x12 grid North sits at z
  // 6.5 with length 12, and East at x 5.5 with length 12.
  for (const Side& s : {Side{"North", 0, h * 0.5f + 0.5f, w + 2, 1}, Side{"South", 0, -h * 0.5f - 0.5f, w + 2, 1},
                        Side{"West", -w * 0.5f - 0.5f, 0, 1, h}, Side{"East", w * 0.5f + 0.5f, 0, 1, h}}) {
    YAML::Node b = Instance("Bound", s.name);
    b["position"] = Vec(s.x, 1.49f, s.z);
    b["scale"] = Vec(s.sx, 3.02f, s.sz);
    bounds["children"].push_back(b);
  }
  objects.push_back(bounds);

  YAML::Node grid = Instance("Grid", "");
  YAML::Node renderer = Component("GridRenderer");
  for (const std::string& row : level.rows) {
    std::string cells = row;
    for (char& c : cells) {
      Cell k = CellOf(c);
      // Reduces the symbols to three: open cells, block start cells and everything else. The row
      // `#.a+P` becomes `_.r._`. The work is done on a copy, so level.rows keeps the drawing.
      c = k == Cell::Field || k == Cell::Gap ? '.' : k == Cell::Block ? 'r' : '_';
    }
    renderer["rows"].push_back(cells);
  }
  renderer["cellSize"] = cs;
  grid["components"].push_back(renderer);
  objects.push_back(grid);
  objects.push_back(Instance("Finger", ""));

  YAML::Node blocks(YAML::NodeType::Map);
  blocks["name"] = "Blocks";
  for (const Block& b : level.blocks) {
    YAML::Node block = Instance("Block", b.name);
    // Half the block's height of 1, so that its unit cube rests on the floor at y 0.
    block["position"] = Vec(b.mark.centre.x, 0.5f, b.mark.centre.z);
    block["scale"] = Vec(static_cast<float>(b.mark.width()) * cs, 1, static_cast<float>(b.mark.height()) * cs);
    YAML::Node drag = Component("DragObject");
    // DragObject gets its size in cells, unlike the scale above, which is in world units.
    drag["width"] = b.mark.width();
    drag["height"] = b.mark.height();
    block["components"].push_back(drag);
    block["components"].push_back(Colored(b.color));
    blocks["children"].push_back(block);
  }
  objects.push_back(blocks);

  YAML::Node destination = Instance("Destination", "");
  destination["position"] = Vec(level.destination.centre.x, 0, level.destination.centre.z);
  objects.push_back(destination);

  YAML::Node protagonists(YAML::NodeType::Map);
  protagonists["name"] = "Protagonists";
  // The counter is shared with the walls, so it is reset; protagonists count from 1, walls from 0.
  n = 1;
  for (const Mark& m : level.protagonists) {
    YAML::Node p = Instance("Protagonist", "Protagonist" + std::to_string(n++));
    p["position"] = Vec(m.centre.x, 0, m.centre.z);
    // A wider touch volume than the agent: a chaser that reaches the protagonist catches it.
    YAML::Node capsule = Component("CapsuleCollider");
    capsule["radius"] = 0.6f;
    p["components"].push_back(capsule);
    protagonists["children"].push_back(p);
  }
  objects.push_back(protagonists);

  // The rescue plays inside the win shot: in from behind the pen on the right, away to the north.
  YAML::Node heli = Instance("Helicopter", "");
  heli["position"] = Vec(30, 10, 0);
  YAML::Node flight = Component("Helicopter");
  // These offsets are added to the destination, unlike the parking position above. With the
  // destination at (2, 0, 3) the flight enters at (8, 10, 15), hovers at (2, 10, 3) and leaves
  // towards (-4, 11, 33).
  flight["originOffset"] = Vec(6, 10, 12);
  flight["targetOffset"] = Vec(0, 10, 0);
  flight["endOffset"] = Vec(-6, 11, 30);
  heli["components"].push_back(flight);
  objects.push_back(heli);

  YAML::Node spawner = Instance("EnemySpawner", "");
  YAML::Node s = Component("EnemySpawner");
  for (const SpawnArea& a : level.areas) {
    YAML::Node area(YAML::NodeType::Map);
    area["position"] = Vec(a.mark.centre.x, 0, a.mark.centre.z);
    area["range"] = a.range;
    area["tolerance"] = a.tolerance;
    area["inside"] = a.inside;
    s["areas"].push_back(area);
  }
  s["spawnSetting"]["delay"] = level.delay;
  s["spawnSetting"]["interval"] = level.interval;
  s["spawnSetting"]["count"] = level.count;
  s["enableDelay"] = level.enableDelay;
  spawner["components"].push_back(s);
  objects.push_back(spawner);

  if (doc["objects"])
    for (auto o : doc["objects"]) objects.push_back(o);
  YAML::Node out(YAML::NodeType::Map);
  out["objects"] = objects;
  return out;
}

namespace {
// The variable exists for its initializer, which registers the kind during static initialization;
// nothing reads its value, hence maybe_unused.
[[maybe_unused]] const bool registered = [] {
  engine::SceneFile::RegisterDocumentKind("level", &Expand);
  return true;
}();
}  // namespace

}  // namespace LevelFile
