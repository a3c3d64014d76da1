/*
 * Supplies the tile cache with a copying compressor, a step that sets polygon areas and flags, and
 * per-tile scratch memory. The allocator hands out slices of one buffer, falls back to separate
 * blocks when it is full, and enlarges the buffer at the next reset.
 */
#include "engine/navigation/TileCacheSupport.h"

#include <DetourNavMeshBuilder.h>

#include <cstring>

namespace engine {

dtStatus PassThroughCompressor::compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                                         const int maxCompressedSize, int* compressedSize) {
  // Checked before copying, so a refused call leaves the output and its size untouched.
  if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
  *compressedSize = bufferSize;
  return DT_SUCCESS;
}

dtStatus PassThroughCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                           unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
  if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
  *bufferSize = compressedSize;
  return DT_SUCCESS;
}

void WalkableFlagsProcess::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
  for (int i = 0; i < params->polyCount; ++i) {
    if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) {
      polyAreas[i] = kNavAreaGround;
      polyFlags[i] = kNavPolyFlagWalk;
    } else {
      // Flag 0 fails the query filter's include test, so paths cannot cross this polygon.
      polyFlags[i] = 0;
    }
  }
}

TileScratchAllocator::TileScratchAllocator(size_t capacity)
    : buffer_(std::make_unique<std::byte[]>(capacity)), capacity_(capacity) {}

void TileScratchAllocator::reset() {
  if (!overflow_.empty()) {
    // The last tile needed more than we had: grow once so the next one fits in the buffer.
    capacity_ = (capacity_ + overflowBytes_) * 2;
    // With 65536 bytes and 10000 overflowed, the new capacity is 151072.
    buffer_ = std::make_unique<std::byte[]>(capacity_);
    overflow_.clear();
    overflowBytes_ = 0;
  }
  top_ = 0;
}

void* TileScratchAllocator::alloc(const size_t size) {
  // Rounds up to a multiple of 16 to keep later slices aligned: 20 becomes 32.
  const size_t aligned = (size + 15) & ~size_t{15};
  if (top_ + aligned <= capacity_) {
    void* p = buffer_.get() + top_;
    top_ += aligned;
    return p;
  }
  // A separate block, because replacing buffer_ here would invalidate pointers already handed out
  // for this tile.
  overflow_.push_back(std::make_unique<std::byte[]>(aligned));
  overflowBytes_ += aligned;
  return overflow_.back().get();
}

}  // namespace engine
