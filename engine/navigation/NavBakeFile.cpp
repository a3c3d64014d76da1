/*
 * Turns a baked set of tile layers, together with the input it was baked from, into one byte
 * string and back. Write appends the fields in a fixed order and closes with a hash of all the
 * bytes before it. Read checks the magic and that hash first, then takes the same fields in the
 * same order, so the two functions must change together. Each layer has to pass LayerFits before
 * it is copied into memory of its own.
 */
#include "engine/navigation/NavBakeFile.h"

#include <DetourCommon.h>
#include <DetourTileCacheBuilder.h>

#include <cstring>

namespace engine {

namespace {

constexpr char kMagic[8] = {'B', 'R', 'N', 'A', 'V', 'B', 'A', 'K'};
constexpr uint32_t kVersion = 1;
// Must match the number of values NavMeshBakeInput::Of lists: Write cuts or zero-pads to this
// count, and Read takes exactly this many.
constexpr size_t kSettings = 8;
constexpr uint32_t kMaxTiles = 1u << 16;

// Passing an earlier result as `h` continues that hash, as if both blocks were one. Zero bytes
// return `h` unchanged without touching `data`, so an empty vector's pointer will do.
uint64_t Fnv1a(const void* data, size_t bytes, uint64_t h = 0xcbf29ce484222325ull) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) h = (h ^ p[i]) * 0x100000001b3ull;
  return h;
}

uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

class Writer {
 public:
  // Copies the object's raw bytes, so callers cast to fixed-width types first; a plain size_t
  // would make the layout depend on the platform.
  template <class T>
  void Put(const T& v) {
    out.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  template <class T>
  void PutAll(const std::vector<T>& v) {
    Put(static_cast<uint32_t>(v.size()));
    if (!v.empty()) out.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
  }
  std::string out;
};

class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  template <class T>
  bool Get(T& v) {
    // `at_` never passes the end, so the subtraction cannot wrap.
    if (bytes_.size() - at_ < sizeof v) return false;
    std::memcpy(&v, bytes_.data() + at_, sizeof v);
    at_ += sizeof v;
    return true;
  }
  template <class T>
  bool GetAll(std::vector<T>& v) {
    uint32_t n = 0;
    // Dividing the bytes left, instead of multiplying the count, cannot overflow and stops an
    // oversized count before the resize: with 10 bytes left and 4-byte elements, a count of 3 is
    // refused.
    if (!Get(n) || (bytes_.size() - at_) / sizeof(T) < n) return false;
    v.resize(n);
    if (n) std::memcpy(v.data(), bytes_.data() + at_, static_cast<size_t>(n) * sizeof(T));
    at_ += static_cast<size_t>(n) * sizeof(T);
    return true;
  }
  // Hands out a pointer into the caller's buffer, of any alignment, good only as long as that
  // buffer.
  bool Skip(size_t n, const char*& at) {
    if (bytes_.size() - at_ < n) return false;
    at = bytes_.data() + at_;
    at_ += n;
    return true;
  }
  size_t left() const { return bytes_.size() - at_; }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// What Detour reads of a layer before it trusts its sizes: our header, the grids passed through.
bool LayerFits(const unsigned char* data, uint32_t size, const BakedLayers& layers) {
  dtTileCacheLayerHeader h;
  const size_t headerSize = dtAlign4(sizeof(dtTileCacheLayerHeader));
  if (size < headerSize) return false;
  // Copied out because a layer may start at any offset in the file, aligned for the header or not.
  std::memcpy(&h, data, sizeof h);
  if (h.magic != DT_TILECACHE_MAGIC || h.version != DT_TILECACHE_VERSION) return false;
  if (h.tx < 0 || h.tx >= layers.tilesX || h.ty < 0 || h.ty >= layers.tilesZ || h.tlayer < 0 || h.tlayer > 255)
    return false;
  // The bounds are inclusive, so a width or height of 0 fails here too.
  if (h.minx > h.maxx || h.maxx >= h.width || h.miny > h.maxy || h.maxy >= h.height) return false;
  const int w = h.width, hh = h.height;
  // Three grids of one byte per cell follow the header, the connections last: a 10 x 10 layer
  // needs exactly 300 bytes after it.
  if (size != headerSize + static_cast<size_t>(w) * hh * 3) return false;
  // Detour follows a cell's connections to its neighbours without looking whether they exist.
  const unsigned char* cons = data + headerSize + static_cast<size_t>(w) * hh * 2;
  static constexpr int kDx[4] = {-1, 0, 1, 0}, kDy[4] = {0, 1, 0, -1};
  for (int y = 0; y < hh; ++y)
    for (int x = 0; x < w; ++x)
      for (int dir = 0; dir < 4; ++dir) {
        // Only the low four bits lead to cells of this layer. Bit 0 set at x = 0 gives nx = -1,
        // and the layer is refused.
        if (!(cons[x + y * w] & (1 << dir))) continue;
        const int nx = x + kDx[dir], ny = y + kDy[dir];
        if (nx < 0 || ny < 0 || nx >= w || ny >= hh) return false;
      }
  return true;
}

}  // namespace

NavMeshBakeInput NavMeshBakeInput::Of(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
  NavMeshBakeInput in;
  // This order is the file's order and feeds the hash; floats go in as bit patterns, so 0.0 and
  // -0.0 count as different.
  in.settings = {Bits(s.agentRadius),
                 Bits(s.agentHeight),
                 Bits(s.agentClimb),
                 Bits(s.agentSlope),
                 Bits(s.cellSize),
                 Bits(s.cellHeight),
                 static_cast<uint32_t>(s.tileSize),
                 static_cast<uint32_t>(s.maxObstacles)};
  in.vertices = geometry.vertices();
  in.triangles = geometry.triangles();
  return in;
}

// No lengths are hashed, so equal hashes don't prove equal inputs; operator== decides that.
uint64_t NavMeshBakeInput::Hash() const {
  uint64_t h = Fnv1a(settings.data(), settings.size() * sizeof(uint32_t));
  h = Fnv1a(vertices.data(), vertices.size() * sizeof(float), h);
  return Fnv1a(triangles.data(), triangles.size() * sizeof(int), h);
}

bool NavMeshBakeInput::operator==(const NavMeshBakeInput& o) const {
  auto same = [](const auto& a, const auto& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0);
  };
  return same(settings, o.settings) && same(vertices, o.vertices) && same(triangles, o.triangles);
}

namespace NavBakeFile {

std::string Write(const NavMeshBakeInput& input, const BakedLayers& layers) {
  Writer w;
  w.out.append(kMagic, sizeof kMagic);
  w.Put(kVersion);
  w.Put(static_cast<uint32_t>(DT_TILECACHE_VERSION));
  for (size_t i = 0; i < kSettings; ++i) w.Put(i < input.settings.size() ? input.settings[i] : 0u);
  w.PutAll(input.vertices);
  w.PutAll(input.triangles);
  // Written field by field, so no struct padding gets into the file.
  for (int i = 0; i < 3; ++i) w.Put(layers.origin[i]);
  w.Put(layers.maxY);
  w.Put(static_cast<int32_t>(layers.tilesX));
  w.Put(static_cast<int32_t>(layers.tilesZ));
  w.Put(static_cast<uint32_t>(layers.layers.size()));
  for (const BakedTileLayer& layer : layers.layers) {
    w.Put(static_cast<uint32_t>(layer.size));
    w.out.append(reinterpret_cast<const char*>(layer.data.get()), static_cast<size_t>(layer.size));
  }
  // The hash is computed before Put appends it, so it doesn't cover itself.
  w.Put(Fnv1a(w.out.data(), w.out.size()));
  return std::move(w.out);
}

// On failure `layers` is left empty, but `input` may be partly filled: use it only after true.
bool Read(std::string_view bytes, NavMeshBakeInput& input, BakedLayers& layers, std::string* why) {
  auto fail = [&](const char* what) {
    if (why) *why = what;
    layers = BakedLayers{};
    return false;
  };
  layers = BakedLayers{};
  uint64_t stored = 0;
  // The length test comes first because the checksum's position is counted back from the end.
  if (bytes.size() < sizeof kMagic + sizeof stored || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fail("not a baked navigation mesh");
  std::memcpy(&stored, bytes.data() + bytes.size() - sizeof stored, sizeof stored);
  if (Fnv1a(bytes.data(), bytes.size() - sizeof stored) != stored) return fail("damaged (its checksum does not match)");
  Reader r(bytes.substr(sizeof kMagic, bytes.size() - sizeof kMagic - sizeof stored));
  uint32_t version = 0, detourVersion = 0;
  if (!r.Get(version) || version != kVersion || !r.Get(detourVersion) || detourVersion != DT_TILECACHE_VERSION)
    return fail("of another version");
  input.settings.assign(kSettings, 0);
  for (uint32_t& s : input.settings)
    if (!r.Get(s)) return fail("cut short");
  if (!r.GetAll(input.vertices) || !r.GetAll(input.triangles)) return fail("cut short");
  if (input.vertices.size() % 3 || input.triangles.size() % 3) return fail("damaged (a part vertex or triangle)");
  // Nine floats make 3 vertices, so indices 0 to 2 pass.
  const auto vertexCount = static_cast<int64_t>(input.vertices.size() / 3);
  for (int index : input.triangles)
    if (index < 0 || index >= vertexCount) return fail("damaged (a triangle names no vertex)");
  int32_t tilesX = 0, tilesZ = 0;
  uint32_t count = 0;
  for (float& f : layers.origin)
    if (!r.Get(f)) return fail("cut short");
  if (!r.Get(layers.maxY) || !r.Get(tilesX) || !r.Get(tilesZ) || !r.Get(count)) return fail("cut short");
  // Both counts are known to be positive before the casts, and the 64-bit product of two such
  // values cannot overflow.
  if (tilesX < 1 || tilesZ < 1 || static_cast<uint64_t>(tilesX) * static_cast<uint64_t>(tilesZ) > kMaxTiles ||
      count > kMaxTiles * 256u)
    return fail("damaged (tile counts)");
  // Set before the loop, since LayerFits checks each layer's tile position against them.
  layers.tilesX = tilesX;
  layers.tilesZ = tilesZ;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t size = 0;
    const char* at = nullptr;
    // A count larger than the file holds ends here; nothing is allocated from the count alone.
    if (!r.Get(size) || !r.Skip(size, at)) return fail("cut short");
    if (!LayerFits(reinterpret_cast<const unsigned char*>(at), size, layers)) return fail("damaged (a tile layer)");
    BakedTileLayer layer;
    layer.data.reset(static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM)));
    if (!layer.data) return fail("out of memory");
    std::memcpy(layer.data.get(), at, size);
    layer.size = static_cast<int>(size);
    layers.layers.push_back(std::move(layer));
  }
  // The reader was given only the bytes between magic and checksum, so a whole file leaves exactly
  // none.
  if (r.left() != 0) return fail("damaged (bytes after the last layer)");
  return true;
}

}  // namespace NavBakeFile

}  // namespace engine
