// LayerMatrix: which of the 32 layers collide with which (symmetric; all by default).
#pragma once
#include <array>
#include <cstdint>

namespace engine {

class LayerMatrix {
 public:
  LayerMatrix() { rows_.fill(~0u); }
  bool Collides(int a, int b) const {
    if (!Valid(a) || !Valid(b)) return false;
    return (rows_[static_cast<size_t>(a)] >> b) & 1u;
  }
  // False when nothing changed.
  bool Set(int a, int b, bool collide) {
    if (!Valid(a) || !Valid(b) || Collides(a, b) == collide) return false;
    Bit(a, b, collide);
    Bit(b, a, collide);
    return true;
  }

 private:
  static bool Valid(int layer) { return layer >= 0 && layer < 32; }
  void Bit(int row, int col, bool on) {
    uint32_t m = 1u << col;
    auto& r = rows_[static_cast<size_t>(row)];
    r = on ? (r | m) : (r & ~m);
  }
  std::array<uint32_t, 32> rows_;
};

}  // namespace engine
