/*
 * Draws a level and the moves found for its blocks as a PNG seen from above. WritePreview paints
 * on a Canvas in layers, later ones covering earlier: the cells with their grid, the destination,
 * the protagonists, then the blocks. Level y and world z grow upwards in the picture while pixel
 * rows grow downwards, so the conversions for that axis flip it.
 */
#include "tools/level/LevelPreview.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace level_tool {
namespace {

constexpr int kCell = 20;  // pixels a cell

struct Rgb {
  uint8_t r, g, b;
};

// Takes six hex digits with or without a leading '#' and ignores what follows them. Shorter text
// gives mid grey, and a pair without a hex digit counts as 0.
Rgb Hex(const std::string& text) {
  std::string h = text.empty() || text[0] != '#' ? text : text.substr(1);
  if (h.size() < 6) return {128, 128, 128};
  auto byte = [&](size_t i) { return static_cast<uint8_t>(std::strtol(h.substr(i, 2).c_str(), nullptr, 16)); };
  return {byte(0), byte(2), byte(4)};
}

Rgb Mix(Rgb a, Rgb b, float t) {
  auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w * h * 3), 255) {}
  // Pixels outside the picture are dropped, so the shapes built on this need no clipping of their
  // own.
  void Set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    size_t i = static_cast<size_t>((y * w_ + x) * 3);
    px_[i] = c.r;
    px_[i + 1] = c.g;
    px_[i + 2] = c.b;
  }
  // x1 and y1 are exclusive, so neighbouring cells do not overlap.
  void Fill(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Set(x, y, c);
  }
  void Frame(int x0, int y0, int x1, int y1, int t, Rgb c) {
    Fill(x0, y0, x1, y0 + t, c);
    Fill(x0, y1 - t, x1, y1, c);
    Fill(x0, y0, x0 + t, y1, c);
    Fill(x1 - t, y0, x1, y1, c);
  }
  void Disc(float cx, float cy, float r, Rgb c) {
    for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
      for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Set(x, y, c);
  }
  // Stamps discs about a pixel apart. width is the radius of a disc, so 1.5 draws a line about 3
  // pixels thick. At least one step is taken, which keeps a line of no length from dividing by
  // zero.
  void Line(float x0, float y0, float x1, float y1, float width, Rgb c) {
    float len = std::hypot(x1 - x0, y1 - y0);
    int steps = std::max(1, static_cast<int>(len));
    for (int i = 0; i <= steps; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(steps);
      Disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width, c);
    }
  }
  bool Write(const std::string& file) const { return stbi_write_png(file.c_str(), w_, h_, 3, px_.data(), w_ * 3) != 0; }

 private:
  int w_, h_;
  std::vector<uint8_t> px_;
};

}  // namespace

bool WritePreview(const SearchResult& r, const std::string& file, std::string& error) {
  const LevelFile::Level& l = r.level;
  Canvas c(l.width * kCell, l.height * kCell);
  // Pixel rows run from the north (top) down; cell (x, y) has y counted from the south.
  auto top = [&](int y) { return (l.height - 1 - y) * kCell; };
  const Rgb field = Hex(l.floorColor), grid = Mix(field, {0, 0, 0}, 0.15f);
  for (int y = 0; y < l.height; ++y) {
    for (int x = 0; x < l.width; ++x) {
      Rgb col = field;
      switch (l.At(x, y)) {
        case LevelFile::Cell::Gap:
          col = {247, 220, 111};
          break;
        case LevelFile::Cell::Wall:
          col = {110, 98, 89};
          break;
        case LevelFile::Cell::Spawn:
          col = {155, 89, 182};
          break;
        case LevelFile::Cell::Pen:
        case LevelFile::Cell::Protagonist:
        case LevelFile::Cell::Destination:
          col = {222, 204, 160};
          break;
        default:
          break;
      }
      c.Fill(x * kCell, top(y), (x + 1) * kCell, top(y) + kCell, col);
      c.Frame(x * kCell, top(y), (x + 1) * kCell, top(y) + kCell, 1, grid);
    }
  }
  // The world's origin lies at the middle of the level: with 10 cells of size 2, worldX 0 falls on
  // pixel 100 and worldX 2 on pixel 120.
  auto px = [&](float worldX) { return (worldX / l.cellSize + l.width * 0.5f) * kCell; };
  auto py = [&](float worldZ) { return (l.height * 0.5f - worldZ / l.cellSize) * kCell; };
  const LevelFile::Mark& d = l.destination;
  c.Disc(px(d.centre.x), py(d.centre.z), kCell * 0.8f, {244, 208, 63});
  for (const LevelFile::Mark& p : l.protagonists) c.Disc(px(p.centre.x), py(p.centre.z), kCell * 0.45f, {46, 134, 222});
  auto block = [&](const BlockChoices& b, const Spot& s, Rgb col, int border) {
    // A spot names the block's south-west cell, so the upper edge comes from its northernmost row.
    // In a level 10 high, a block 2 high at y 3 spans pixel rows from top(4) = 100 to top(3) + 20
    // = 140.
    int x0 = s.x * kCell, y0 = top(s.y + b.height - 1);
    int x1 = (s.x + b.width) * kCell, y1 = top(s.y) + kCell;
    c.Fill(x0 + 2, y0 + 2, x1 - 2, y1 - 2, col);
    c.Frame(x0 + 2, y0 + 2, x1 - 2, y1 - 2, border, Mix(col, {0, 0, 0}, 0.5f));
  };
  for (size_t i = 0; i < r.blocks.size(); ++i) {
    const BlockChoices& b = r.blocks[i];
    const Rgb col = i < l.blocks.size() ? Hex(l.blocks[i].color) : Rgb{72, 201, 176};
    // The witness holds an index into the block's spots. A negative or absent one means no move,
    // and the block is drawn only at its start.
    const int pick = i < r.witness.size() ? r.witness[i] : -1;
    if (pick < 0) {
      block(b, b.start, col, 2);
      continue;
    }
    const Spot& to = b.spots[static_cast<size_t>(pick)];
    // The pale start goes down first, then the line, then the target in full colour, so the target
    // stays whole where they overlap.
    block(b, b.start, Mix(col, {255, 255, 255}, 0.6f), 1);
    c.Line(px(b.start.centre.x), py(b.start.centre.z), px(to.centre.x), py(to.centre.z), 1.5f, {40, 40, 40});
    block(b, to, col, 3);
  }
  if (!c.Write(file)) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}

}  // namespace level_tool
