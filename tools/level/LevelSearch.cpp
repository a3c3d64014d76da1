/*
 * Tries placements of a level's blocks in a live headless game and counts those that cut the
 * sampled chaser positions off from the protagonists and the destination. Search reads the level
 * file for its cells, loads the same scene, lists spots per block and then walks the choices
 * depth-first. An occupancy grid prunes overlaps, the moved scene objects carry a placement into
 * the navigation mesh, and path queries decide it. The drag objects, the block list and the choice
 * vector share one index, so their order must stay the same.
 */
#include "tools/level/LevelSearch.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/navigation/NavMeshPath.h"
#include "engine/navigation/NavMeshWorld.h"
#include "engine/navigation/TiledNavMesh.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "game/data/DICT_LEVEL.h"
#include "game/gameplay/Destination.h"
#include "game/gameplay/DragObject.h"
#include "game/gameplay/EnemySpawner.h"
#include "game/gameplay/GridRenderer.h"
#include "game/gameplay/Protagonist.h"
#include "game/top/HeadlessStart.h"

namespace level_tool {
namespace {

constexpr float kPi = 3.14159265f;

// A headless runtime as the game makes one, in a data directory of its own that goes with it.
class Headless {
 public:
  explicit Headless(const std::string& assetsDir) {
    // mkdtemp fills in the X's in place. If it fails, dataDir_ stays empty and the destructor
    // removes nothing.
    std::string pattern = (std::filesystem::temp_directory_path() / "br_level_XXXXXX").string();
    if (mkdtemp(pattern.data())) dataDir_ = pattern;
    engine::Debug::SetConsoleEcho(false);
    game::HeadlessOptions options;
    options.dataDir = dataDir_;
    options.assetsDir = assetsDir;
    runtime_ = game::StartHeadless(options);
  }
  ~Headless() {
    // The runtime stops before its data directory is deleted. The error_code overload keeps a
    // failed removal from throwing out of the destructor.
    game::StopHeadless(runtime_);
    std::error_code ec;
    if (!dataDir_.empty()) std::filesystem::remove_all(dataDir_, ec);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->Frame();
  }

 private:
  std::string dataDir_;
  std::unique_ptr<engine::Runtime> runtime_;
};

// Where the schedule may put a chaser: the centre and points towards the rim (inside areas), or
// points on the rim.
std::vector<engine::Vector3> SpawnSamples(const EnemySpawner& spawner) {
  std::vector<engine::Vector3> out;
  for (const auto& a : spawner.areas) {
    engine::Vector3 c{a.position.x, 0, a.position.z};
    // An inside area of range 2 gives its centre and four points at distance 1.5; a rim area of
    // range 2 gives eight points at distance 2. With range 0 the first gives just its centre and
    // the second nothing.
    float r = a.inside ? a.range * 0.75f : a.range;
    if (a.inside) out.push_back(c);
    int n = a.inside ? 4 : 8;
    for (int i = 0; i < n && r > 0; ++i) {
      float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
      out.push_back({c.x + std::sin(t) * r, 0, c.z + std::cos(t) * r});
    }
  }
  return out;
}

// Whether the footprint covers a gap cell or touches one (sides or corners).
bool NearGap(const LevelFile::Level& level, int x0, int y0, int w, int h) {
  // The footprint spans x0 to x0 + w - 1, so these bounds add a ring of one cell, clamped to the
  // grid. With x0 = 0 and w = 2 the columns 0 to 2 are scanned.
  for (int x = std::max(0, x0 - 1); x <= std::min(level.width - 1, x0 + w); ++x)
    for (int y = std::max(0, y0 - 1); y <= std::min(level.height - 1, y0 + h); ++y)
      if (level.At(x, y) == LevelFile::Cell::Gap) return true;
  return false;
}

// Which cells are held, stored row by row at y * width + x. There are no bounds checks: a spot's
// whole footprint must lie within the grid.
struct Cells {
  int width = 0;
  std::vector<bool> taken;
  bool Free(const BlockChoices& b, const Spot& s) const {
    for (int x = s.x; x < s.x + b.width; ++x)
      for (int y = s.y; y < s.y + b.height; ++y)
        if (taken[static_cast<size_t>(y * width + x)]) return false;
    return true;
  }
  // Cells hold a flag and not a count, so a spot may be marked only after Free has accepted it.
  // Otherwise clearing it would also release another block's cells.
  void Mark(const BlockChoices& b, const Spot& s, bool on) {
    for (int x = s.x; x < s.x + b.width; ++x)
      for (int y = s.y; y < s.y + b.height; ++y) taken[static_cast<size_t>(y * width + x)] = on;
  }
};

}  // namespace

std::vector<TableLevel> ReadLevelTable(const std::string& assetsDir) {
  Headless game(assetsDir);
  std::vector<TableLevel> out;
  for (const auto& [id, row] : TovkaData::DICT_LEVEL::Para()) {
    // Null rows are skipped, and a missing scene or name becomes an empty string.
    if (!row) continue;
    out.push_back({id, row->SCENE.value_or(""), row->NAME.value_or(""), row->CHAPTER_ID});
  }
  return out;
}

// A failure fills problem and returns at once, so callers must test problem before they use the
// other fields.
SearchResult Search(const std::string& scene, const std::string& assetsDir) {
  auto began = std::chrono::steady_clock::now();
  SearchResult result;
  // Only plain names become paths, as the game's own scene loading demands.
  if (!engine::SceneFile::IsPlainName(scene)) {
    result.problem = "'" + scene + "' is not a plain scene name (letters, digits, _ and -)";
    return result;
  }
  Headless game(assetsDir);
  const std::string file = assetsDir + "/scenes/" + scene + ".yaml";
  try {
    YAML::Node doc = engine::SceneFile::Parse(file);
    if (!doc.IsMap() || !doc["level"]) {
      result.problem = file + ": not a compact level file (no 'level:')";
      return result;
    }
    result.level = LevelFile::Read(doc, file);
  } catch (const engine::SceneLoadException& e) {
    result.problem = e.what();
    return result;
  }
  if (!engine::SceneManager::LoadScene(scene, engine::LoadSceneMode::Single)) {
    result.problem = file + ": the scene does not load";
    return result;
  }
  game.Frames(2);  // wakes the level and bakes its navigation mesh
  // These pointers belong to the loaded scene and are used only while the runtime lives. The
  // result takes names, cells and positions by value, so it can outlive them.
  engine::TiledNavMesh* mesh = engine::Runtime::Get<engine::NavMeshWorld>().mesh();
  auto* spawner = engine::FindObjectOfType<EnemySpawner>(true);
  auto* destination = engine::FindObjectOfType<Destination>(true);
  auto* grid = engine::FindObjectOfType<GridRenderer>(true);
  if (!mesh || !spawner || !destination || !grid || !grid->grid) {
    result.problem = file + ": the level has no navigation mesh, spawner, destination or grid";
    return result;
  }
  const LevelFile::Level& level = result.level;
  std::vector<engine::Vector3> targets{destination->transform().position()};
  for (Protagonist* p : engine::FindObjectsOfType<Protagonist>(true)) targets.push_back(p->transform().position());
  const std::vector<engine::Vector3> samples = SpawnSamples(*spawner);

  // The blocks, their starts and the spots the search tries.
  std::vector<DragObject*> drags;
  // One drag object and one BlockChoices are added per block of the file, in step. A missing block
  // ends the search, since skipping it would shift the shared index.
  for (const LevelFile::Block& given : level.blocks) {
    engine::GameObject* go = engine::GameObject::Find("Blocks/" + given.name);
    DragObject* drag = go ? go->GetComponent<DragObject>() : nullptr;
    if (!drag) {
      result.problem = file + ": no block " + given.name + " in the loaded level";
      return result;
    }
    drags.push_back(drag);
    BlockChoices b;
    b.name = given.name;
    b.width = drag->width;
    b.height = drag->height;
    // The cell comes from the file but the resting position from the live object, so that putting
    // the block back restores exactly where it stood.
    b.start = {given.mark.x0, given.mark.y0, drag->transform().position()};
    const float restY = drag->transform().position().y;
    for (int x = 0; x + b.width <= level.width; ++x) {
      for (int y = 0; y + b.height <= level.height; ++y) {
        // Staying put is already choice -1; listing the start as a spot too would count the same
        // placement twice.
        if (x == b.start.x && y == b.start.y) continue;
        bool lands = true, gap = false;
        for (int i = x; i < x + b.width && lands; ++i) {
          for (int j = y; j < y + b.height && lands; ++j) {
            auto tile = grid->TileAt(i, j);
            lands = tile && tile->defalutType != Tile::Type::None;
            gap = gap || level.At(i, j) == LevelFile::Cell::Gap;
          }
        }
        if (!lands || !gap) continue;
        // Averaging the centres of two opposite corner cells gives the footprint's middle: a block
        // two cells wide at x = 4 is centred between cells 4 and 5.
        engine::Vector3 c = level.CellCentre(x, y), d = level.CellCentre(x + b.width - 1, y + b.height - 1);
        // The game's own snapping decides where a block released there rests.
        engine::Vector3 rest =
            grid->grid->GetSnapPosition({(c.x + d.x) * 0.5f, restY, (c.z + d.z) * 0.5f}, b.width, b.height);
        b.spots.push_back({x, y, rest});
      }
    }
    // A block that starts in or beside a gap may be in the way: it also gets the nearest spot well
    // away from every gap and every other block's start, where it is out of the way.
    if (NearGap(level, b.start.x, b.start.y, b.width, b.height)) {
      float best = 1e30f;
      Spot away;
      for (int x = 0; x + b.width <= level.width; ++x) {
        for (int y = 0; y + b.height <= level.height; ++y) {
          bool ok = !NearGap(level, x, y, b.width, b.height);
          // Scans the footprint and a ring of one cell around it. Footprint cells must be White
          // tiles, while ring cells must merely not be a block's start in the file, this block's
          // own included. Ring cells beyond the edge are skipped, so a spot at the border is
          // allowed.
          for (int i = x - 1; i <= x + b.width && ok; ++i) {
            for (int j = y - 1; j <= y + b.height && ok; ++j) {
              bool inside = i >= x && i < x + b.width && j >= y && j < y + b.height;
              if (i < 0 || j < 0 || i >= level.width || j >= level.height) continue;
              if (inside) {
                auto tile = grid->TileAt(i, j);
                ok = tile && tile->defalutType == Tile::Type::White;  // open field, no block's start
              } else {
                ok = level.At(i, j) != LevelFile::Cell::Block;
              }
            }
          }
          engine::Vector3 c = level.CellCentre(x, y);
          float d =
              (c.x - b.start.centre.x) * (c.x - b.start.centre.x) + (c.z - b.start.centre.z) * (c.z - b.start.centre.z);
          // The strict comparison keeps the first of equally near spots, the one with the lowest x
          // and then the lowest y.
          if (ok && d < best) {
            best = d;
            engine::Vector3 e = level.CellCentre(x + b.width - 1, y + b.height - 1);
            away = {x, y,
                    grid->grid->GetSnapPosition({(c.x + e.x) * 0.5f, restY, (c.z + e.z) * 0.5f}, b.width, b.height)};
          }
        }
      }
      // Nothing is added when no spot qualified. This spot cannot repeat an earlier one, because
      // those cover a gap and this one touches none.
      if (best < 1e30f) b.spots.push_back(away);
    }
    result.blocks.push_back(b);
  }

  // Carving is updated first because the blocks have just been moved, and the paths would
  // otherwise be judged on the old mesh. A single complete path loses, so a loss can stop early,
  // while a win needs all pairs: 9 samples and 3 targets take 27 queries. Without samples nothing
  // counts as won.
  auto won = [&] {
    engine::Runtime::Get<engine::NavMeshWorld>().UpdateCarving();
    engine::NavMeshPath path;
    for (const engine::Vector3& s : samples)
      for (const engine::Vector3& t : targets)
        if (mesh->CalculatePath(s, t, path) == engine::NavMeshPathStatus::PathComplete) return false;
    return !samples.empty();
  };
  // Must run before the search moves anything, while the blocks still stand at their starts.
  result.idleLoses = !won();

  Cells cells{level.width, std::vector<bool>(static_cast<size_t>(level.width * level.height), false)};
  const size_t n = result.blocks.size();
  std::vector<int> choice(n, -1);
  // Moves the live object, which is what both the landing rule and the carving look at; the cell
  // grid is kept separately by visit.
  auto place = [&](size_t i, int c) {
    const BlockChoices& b = result.blocks[i];
    const Spot& s = c < 0 ? b.start : b.spots[static_cast<size_t>(c)];
    drags[i]->transform().set_position(s.centre);
  };
  auto leaf = [&](int moved) {
    // The game's own landing rule has the last word (landing cells, no block on another's cells).
    for (size_t i = 0; i < n; ++i)
      if (choice[i] >= 0 && !drags[i]->CanLandAt(drags[i]->transform().position())) return;
    ++result.placements;
    if (!won()) return;
    ++result.wins;
    // With wins that move 3, 2 and 2 blocks in that order, the second becomes the witness: a later
    // win must need strictly fewer blocks to replace it.
    if (result.fewestBlocks < 0 || moved < result.fewestBlocks) {
      result.fewestBlocks = moved;
      result.witness = choice;
    }
  };
  // Depth-first over the blocks. A block not yet placed holds its starting cells, so that no block
  // lands on another one's start while it is still there.
  for (size_t i = 0; i < n; ++i) cells.Mark(result.blocks[i], result.blocks[i].start, true);
  // Settles block i, then recurses for the rest; moved counts the blocks that left their starts.
  // Two blocks with 2 and 1 spots give at most 3 * 2 = 6 leaves, fewer where footprints overlap.
  std::function<void(size_t, int)> visit = [&](size_t i, int moved) {
    if (i == n) return leaf(moved);
    const BlockChoices& b = result.blocks[i];
    // The block gives up its own starting cells first, so that it may land on a spot that partly
    // overlaps them, such as one cell to the side.
    cells.Mark(b, b.start, false);
    for (int c = -1; c < static_cast<int>(b.spots.size()); ++c) {
      const Spot& s = c < 0 ? b.start : b.spots[static_cast<size_t>(c)];
      if (!cells.Free(b, s)) continue;
      cells.Mark(b, s, true);
      choice[i] = c;
      place(i, c);
      visit(i + 1, moved + (c >= 0));
      cells.Mark(b, s, false);
    }
    // Undoes this level of the search before returning. The caller's next choice must again find
    // this block's start held and the object standing there.
    cells.Mark(b, b.start, true);
    choice[i] = -1;
    place(i, -1);
  };
  visit(0, 0);
  // The clock started before the runtime was made, so the time includes loading the scene and
  // baking its mesh.
  result.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  return result;
}

}  // namespace level_tool
