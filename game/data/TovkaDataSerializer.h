// Reads and writes the table files: each file is one protocol-buffers message of a container (LEVEL,
// ITEMS, ITEMS_TYPE, GAME_CONSTANT) with no header and nothing after it. The varints, fixed32 values
// and lengths go through protobuf's coded streams; the field logic is ours: entries keep file order,
// a repeated id fails the read, numbers are written even when 0, absent texts are left out and empty
// ones are written, arrays are read packed or unpacked.
//
// Every malformed input throws DataError (truncated varints, lengths past the end, wrong wire types,
// groups, which the format never nests, repeated ids); nothing is partly returned.
#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>

#include "game/data/DataError.h"
#include "game/data/TovkaData.h"

namespace google::protobuf::io {
class CodedInputStream;
class CodedOutputStream;
}  // namespace google::protobuf::io

namespace TovkaData {

class TovkaDataSerializer {
 public:
  using Reader = google::protobuf::io::CodedInputStream;
  using Writer = google::protobuf::io::CodedOutputStream;

  // Every type the serializer reads and writes; a type's position is its key.
  static const std::array<std::type_index, 12> knownTypes;
  // Display names, in the order of knownTypes.
  static const std::array<std::string_view, 12> knownTypeNames;

  // Position of the type in knownTypes, or -1.
  int GetKeyImpl(std::type_index type) const;
  template <class T>
  int GetKey() const {
    return GetKeyImpl(typeid(T));
  }

  // Writes the object's fields with the writer of the type with that key; an unknown key writes
  // nothing. Throws DataError when the object does not hold exactly that type.
  void Serialize(int key, const std::any& object, Writer& writer) const;
  // Reads one message (up to the reader's current limit) of the type with that key into `object`
  // (created when empty) and returns it; an unknown key returns an empty any.
  std::any Deserialize(int key, std::any object, Reader& reader) const;

  // A whole file as one container (or any known type). Throws DataError.
  template <class T>
  static T Deserialize(std::span<const uint8_t> bytes);
  template <class T>
  static std::string Serialize(const T& object);
};

}  // namespace TovkaData
