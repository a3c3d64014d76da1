// GPU-side copy of a mesh or texture, owned by the CPU-side object and made by the backend that
// draws it. The backend tells from `generation` whether the copy belongs to the live GL context:
// a copy made for a context that has since gone is dropped without touching GL.
#pragma once
#include <cstdint>

namespace engine {

struct GpuResource {
  virtual ~GpuResource() = default;
  uint64_t generation = 0;  // GL context generation the copy was made for
  uint64_t version = 0;     // version of the CPU data the copy was made from
};

}  // namespace engine
