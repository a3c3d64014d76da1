// The pieces a Detour tile cache asks its user for: scratch memory, a compressor and a mesh
// process. Debian's Detour comes without a compressor, and tiles of a small level are small, so
// ours passes bytes through. The mesh process must give every walkable polygon a non-zero flag:
// the default query filter rejects flag 0, which would make every polygon unreachable.
#pragma once
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Polygon flags and areas of our meshes.
inline constexpr unsigned short kNavPolyFlagWalk = 0x01;
inline constexpr unsigned char kNavAreaGround = 0;

class PassThroughCompressor final : public dtTileCacheCompressor {
 public:
  int maxCompressedSize(const int bufferSize) override { return bufferSize; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override;
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override;
};

class WalkableFlagsProcess final : public dtTileCacheMeshProcess {
 public:
  void process(struct dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

// Scratch memory for one tile rebuild: a bump allocator that grows instead of failing, reset
// by the cache before every tile.
class TileScratchAllocator final : public dtTileCacheAlloc {
 public:
  explicit TileScratchAllocator(size_t capacity = 64 * 1024);
  void reset() override;
  void* alloc(const size_t size) override;
  void free(void*) override {}  // everything goes at the next reset

 private:
  std::vector<std::unique_ptr<std::byte[]>> overflow_;
  std::unique_ptr<std::byte[]> buffer_;
  size_t capacity_;
  size_t top_ = 0;
  size_t overflowBytes_ = 0;
};

}  // namespace engine
