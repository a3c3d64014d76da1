// Player-record reader (PlayerJson, the JSON inside a save). Any text is refused (not JSON, or a value
// the record does not accept) or gives a record whose JSON reads back to the same record.
#include <cstddef>
#include <cstdint>

#include "fuzz/PlayerRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (std::optional<ObjPlayer> record = fuzz::ReadRecord(fuzz::AsText(data, size)))
    fuzz::ExpectRecordRoundTrips(*record);
  return 0;
}
