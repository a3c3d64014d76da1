// Grid<T>: one object per square cell of a rectangle on the floor, with the coordinate arithmetic
// between world positions and cells. Cells are [x, z]: x along world x, z along world z; the y of a
// world position is ignored where cells are concerned. Positions outside the grid are never an
// error: lookups give none, writes and walks skip them.
//
// Snapping works from the world origin, not from the grid's corner: the snapped footprints fall on
// the cells only when the grid is centred on the origin (see GridRenderer).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Vector.h"

template <class T>
class Grid {
 public:
  using Cell = std::shared_ptr<T>;
  using Create = std::function<Cell(Grid& grid, int x, int z)>;

  // OnGridObjectChanged: raised with (x, z) for a cell whose object changed or that a footprint
  // walk touched. Handlers are added and removed by id.
  class ChangedEvent {
   public:
    using Handler = std::function<void(int x, int z)>;
    std::uint64_t Add(Handler h) {
      handlers_.emplace_back(next_, std::move(h));
      return next_++;
    }
    bool Remove(std::uint64_t id) {
      return std::erase_if(handlers_, [id](const auto& e) { return e.first == id; }) > 0;
    }
    bool empty() const { return handlers_.empty(); }
    void Invoke(int x, int z) {
      const auto snapshot = handlers_;
      for (const auto& e : snapshot) e.second(x, z);
    }

   private:
    std::vector<std::pair<std::uint64_t, Handler>> handlers_;
    std::uint64_t next_ = 1;
  };
  ChangedEvent OnGridObjectChanged;

  Grid(int width, int height, float cellSize, engine::Vector3 originPosition)
      : width_(width < 0 ? 0 : width),
        height_(height < 0 ? 0 : height),
        cellSize_(cellSize),
        origin_(originPosition),
        cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {}
  // Fills every cell with `create`, x outer loop from 0, z inner loop from 0.
  Grid(int width, int height, float cellSize, engine::Vector3 originPosition, const Create& create)
      : Grid(width, height, cellSize, originPosition) {
    for (int x = 0; x < width_; ++x)
      for (int z = 0; z < height_; ++z) cells_[Index(x, z)] = create(*this, x, z);
  }

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  float GetCellSize() const { return cellSize_; }
  engine::Vector3 originPosition() const { return origin_; }

  // The cell's corner.
  engine::Vector3 GetWorldPosition(int x, int z) const {
    return origin_ + engine::Vector3{x * cellSize_, 0.0f, z * cellSize_};
  }
  engine::Vector3 GetCenterWorldPosition(int x, int z) const {
    return GetWorldPosition(x, z) + engine::Vector3{cellSize_ * 0.5f, 0.0f, cellSize_ * 0.5f};
  }
  // Indices outside the grid are returned as they are (positions beyond the int range, or a grid
  // of cell size 0, give the nearest int).
  void GetXY(engine::Vector3 world, int& x, int& z) const {
    x = CellIndex((world.x - origin_.x) / cellSize_);
    z = CellIndex((world.z - origin_.z) / cellSize_);
  }
  bool Contains(int x, int z) const { return x >= 0 && z >= 0 && x < width_ && z < height_; }

  void SetGridObject(int x, int z, Cell value) {
    if (!Contains(x, z)) return;
    cells_[Index(x, z)] = std::move(value);
    TriggerGridObjectChanged(x, z);
  }
  void SetGridObject(engine::Vector3 world, Cell value) {
    int x, z;
    GetXY(world, x, z);
    SetGridObject(x, z, std::move(value));
  }
  // None (null) outside the grid.
  Cell GetGridObject(int x, int z) const { return Contains(x, z) ? cells_[Index(x, z)] : nullptr; }
  Cell GetGridObject(engine::Vector3 world) const {
    int x, z;
    GetXY(world, x, z);
    return GetGridObject(x, z);
  }

  // No range check: listeners get whatever cell they are told about.
  void TriggerGridObjectChanged(int x, int z) {
    if (!OnGridObjectChanged.empty()) OnGridObjectChanged.Invoke(x, z);
  }
  // Every cell from the smaller to the larger corner (x outer, z inner) that holds an object:
  // `callback` with the object, then the change event. Cells outside the grid are skipped.
  void TriggerGridObjectsChanged(engine::Vector3 pos1, engine::Vector3 pos2, const std::function<void(T&)>& callback) {
    int x1, z1, x2, z2;
    GetXY(pos1, x1, z1);
    GetXY(pos2, x2, z2);
    // Only cells inside are visited, so the loops need not run over the outside at all.
    const int xa = std::max(std::min(x1, x2), 0), xb = std::min(std::max(x1, x2), width_ - 1);
    const int za = std::max(std::min(z1, z2), 0), zb = std::min(std::max(z1, z2), height_ - 1);
    for (int x = xa; x <= xb; ++x) {
      for (int z = za; z <= zb; ++z) {
        Cell cell = GetGridObject(x, z);
        if (!cell) continue;
        if (callback) callback(*cell);
        TriggerGridObjectChanged(x, z);
      }
    }
  }

  // The centre a block of xCount × zCount cells snaps to: an odd count along an axis centres on a
  // cell centre, an even one on a cell edge (with the grid at the origin), the one nearest to the
  // input. y is returned unchanged.
  engine::Vector3 GetSnapPosition(engine::Vector3 world, int xCount, int zCount) const {
    return {SnapAxis(world.x, width_, xCount), world.y, SnapAxis(world.z, height_, zCount)};
  }

  // The footprint walk: the xCount × zCount cells of a block snapped at `world`.
  void TriggerGridObjectsChanged(engine::Vector3 world, int xCount, int zCount,
                                 const std::function<void(T&)>& callback) {
    engine::Vector3 lo, hi;
    FootprintCorners(world, xCount, zCount, lo, hi);
    TriggerGridObjectsChanged(lo, hi, callback);
  }

  // The cells, inside the grid or not, that the footprint walk at `world` addresses: columns
  // x0..x1 and rows z0..z1, both ends included.
  struct CellRange {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool Contains(int x, int z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
    bool Overlaps(const CellRange& o) const { return x0 <= o.x1 && o.x0 <= x1 && z0 <= o.z1 && o.z0 <= z1; }
  };
  CellRange GetFootprint(engine::Vector3 world, int xCount, int zCount) const {
    engine::Vector3 lo, hi;
    FootprintCorners(world, xCount, zCount, lo, hi);
    CellRange r;
    GetXY(lo, r.x0, r.z0);
    GetXY(hi, r.x1, r.z1);
    return r;
  }

  // Every cell's object, x outer from 0, z inner from 0 (none for a cell never filled).
  auto begin() const { return cells_.begin(); }
  auto end() const { return cells_.end(); }

 private:
  // The centres of the footprint's outer cells, so that exactly xCount × zCount cells lie between.
  void FootprintCorners(engine::Vector3 world, int xCount, int zCount, engine::Vector3& lo, engine::Vector3& hi) const {
    const engine::Vector3 c = GetSnapPosition(world, xCount, zCount);
    const float hx = cellSize_ * static_cast<float>(xCount - 1) * 0.5f;
    const float hz = cellSize_ * static_cast<float>(zCount - 1) * 0.5f;
    lo = {c.x - hx, world.y, c.z - hz};
    hi = {c.x + hx, world.y, c.z + hz};
  }
  std::size_t Index(int x, int z) const {
    return static_cast<std::size_t>(x) * static_cast<std::size_t>(height_) + static_cast<std::size_t>(z);
  }
  static int CellIndex(float cells) {
    if (std::isnan(cells)) return std::numeric_limits<int>::min();
    const double f = std::floor(static_cast<double>(cells));
    if (f <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (f >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(f);
  }
  float SnapAxis(float v, int cells, int count) const {
    if (!(cellSize_ > 0.0f)) return v;  // a grid without cells snaps nothing
    // Halfway goes to the even integer (the default rounding mode).
    const float k = std::nearbyint(v / cellSize_);
    float s = k * cellSize_;
    if (((cells - count) % 2) != 0) s = s > v ? s - cellSize_ * 0.5f : s + cellSize_ * 0.5f;
    return s;
  }

  int width_;
  int height_;
  float cellSize_;
  engine::Vector3 origin_;
  std::vector<Cell> cells_;  // gridArray, [x, z] at x * height + z
};
