// Wire types and field keys of the protocol-buffers encoding, as the table files use them.
#pragma once
#include <cstdint>

namespace TovkaData::wire {

// Wire types of the protocol-buffers encoding. Groups (3, 4) are never written to a table file; the
// reader skips them in unknown fields like any other wire type, up to a fixed nesting depth.
enum WireType : uint32_t {
  kVarint = 0,
  kFixed64 = 1,
  kLengthDelimited = 2,
  kStartGroup = 3,
  kEndGroup = 4,
  kFixed32 = 5
};

inline constexpr uint32_t Tag(uint32_t number, WireType type) { return number << 3 | type; }

inline const char* WireTypeName(uint32_t type) {
  switch (type) {
    case kVarint:
      return "varint";
    case kFixed64:
      return "fixed64";
    case kLengthDelimited:
      return "length-delimited";
    case kStartGroup:
      return "start-group";
    case kEndGroup:
      return "end-group";
    case kFixed32:
      return "fixed32";
    default:
      return "invalid";
  }
}

}  // namespace TovkaData::wire
