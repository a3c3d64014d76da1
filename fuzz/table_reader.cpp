// Table reader: the table files' wire format (TovkaDataSerializer). Every input is read as each of the
// four containers. A read either throws DataError or gives a table; a table writes bytes that read
// back, and those write the very same bytes again. The writer's form is thus a fixed point: a file
// the writer made (every shipped table) writes back to exactly its own bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzExpect.h"
#include "game/data/DataError.h"
#include "game/data/TovkaData.h"
#include "game/data/TovkaDataSerializer.h"

namespace {

using TovkaData::TovkaDataSerializer;

template <class T>
void WritesBackTheSameBytes(std::span<const uint8_t> bytes) {
  T table;
  try {
    table = TovkaDataSerializer::Deserialize<T>(bytes);
  } catch (const TovkaData::DataError&) {
    return;  // refused as a whole: the only other outcome allowed
  }
  const std::string written = TovkaDataSerializer::Serialize(table);
  std::string rewritten;
  try {
    rewritten = TovkaDataSerializer::Serialize(TovkaDataSerializer::Deserialize<T>(fuzz::AsBytes(written)));
  } catch (const TovkaData::DataError& e) {
    fuzz::Broken(std::string(T::TypeName) + ": the writer's own bytes do not read back: " + e.what());
  }
  fuzz::Expect(rewritten == written, std::string(T::TypeName) + ": a written table reads back to other bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  WritesBackTheSameBytes<TovkaData::LEVEL>(bytes);
  WritesBackTheSameBytes<TovkaData::ITEMS>(bytes);
  WritesBackTheSameBytes<TovkaData::ITEMS_TYPE>(bytes);
  WritesBackTheSameBytes<TovkaData::GAME_CONSTANT>(bytes);
  return 0;
}
