// Hand-built table bytes for the reader tests: a few helpers so that a fixture reads like the
// field list it encodes.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wire {

using Bytes = std::vector<uint8_t>;

inline Bytes Varint(uint64_t v) {
  Bytes out;
  do {
    uint8_t b = v & 0x7F;
    v >>= 7;
    out.push_back(v ? b | 0x80 : b);
  } while (v);
  return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline Bytes Key(uint32_t field, uint32_t wireType) { return Varint(field << 3 | wireType); }
inline Bytes Int(uint32_t field, int64_t v) { return Cat({Key(field, 0), Varint(static_cast<uint64_t>(v))}); }
inline Bytes Len(uint32_t field, const Bytes& body) { return Cat({Key(field, 2), Varint(body.size()), body}); }
inline Bytes Str(uint32_t field, std::string_view s) { return Len(field, Bytes(s.begin(), s.end())); }
inline Bytes Fixed32(uint32_t field, uint32_t v) {
  return Cat({Key(field, 5), Bytes{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}});
}
// One element of a container's Para: key, and the record when given.
inline Bytes Entry(int32_t key, const Bytes* record) {
  return Len(1, record ? Cat({Int(1, key), Len(2, *record)}) : Int(1, key));
}

inline Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size();) {
    if (hex[i] == ' ') {
      ++i;
      continue;
    }
    out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    i += 2;
  }
  return out;
}

inline std::span<const uint8_t> View(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

}  // namespace wire
