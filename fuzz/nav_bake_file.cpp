// Baked navigation meshes kept in the data directory (NavBakeFile). Every input is read as it is and
// sealed (its checksum appended, so that the body is read too and not only refused as damaged).
// A file is refused with a short reason on one line, or read as input and layers that write back to
// the very same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/navigation/NavBakeFile.h"
#include "fuzz/FuzzExpect.h"

namespace {

uint64_t Fnv1a(std::string_view bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

void Check(std::string_view bytes) {
  engine::NavMeshBakeInput input;
  engine::BakedLayers layers;
  std::string why;
  if (!engine::NavBakeFile::Read(bytes, input, layers, &why)) {
    fuzz::Expect(!why.empty(), "a refusal without a reason");
    fuzz::Expect(why.find_first_of("\r\n") == std::string::npos, "a reason on more than one line: " + why);
    fuzz::Expect(layers.layers.empty(), "a refused file left layers behind");
    return;
  }
  fuzz::Expect(engine::NavBakeFile::Write(input, layers) == bytes, "a file read and written again has other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = fuzz::AsText(data, size);
  Check(bytes);
  // The same bytes with a checksum that matches them appended.
  std::string sealed(bytes);
  const uint64_t sum = Fnv1a(sealed);
  sealed.append(reinterpret_cast<const char*>(&sum), sizeof sum);
  Check(sealed);
  return 0;
}
