// Writing the table messages over protobuf's CodedOutputStream. Internal to the serializer.
// Sub-message sizes are computed before a sub-message is written, so nothing is buffered twice.
#pragma once
#include <google/protobuf/io/coded_stream.h>

#include <optional>
#include <string>
#include <type_traits>

#include "engine/core/Compat.h"
#include "game/data/TableSchema.h"
#include "game/data/wire/WireType.h"

namespace TovkaData::wire {

using google::protobuf::io::CodedOutputStream;

// Size of the length prefix plus the bytes, without the field key: a 200-byte text gives 2 + 200 =
// 202.
inline size_t TextSize(const std::string& s) {
  return CodedOutputStream::VarintSize32(static_cast<uint32_t>(s.size())) + s.size();
}

// Must match WriteRecord branch by branch: the result goes out as the length prefix ahead of the
// record, so a difference of one byte would make a reader cut the record in the wrong place.
template <class Record>
size_t RecordSize(const Record& record) {
  size_t size = 0;
  for (const Column<Record>& column : ColumnsOf<Record>()) {
    // The wire type fills only the low three bits of the key, so kVarint gives the right length
    // for a column of any type. Field 15 gives 120, one byte; field 16 gives 128, two bytes.
    const size_t tagSize = CodedOutputStream::VarintSize32(Tag(column.number, kVarint));
    std::visit(
        [&](auto member) {
          const auto& field = record.*member;
          using F = std::remove_cvref_t<decltype(field)>;
          if constexpr (std::is_same_v<F, int32_t>) {
            // Sign extension to 64 bits makes every negative value ten bytes long, while 0 to 127
            // take one. Zero is counted too, as WriteRecord writes it.
            size += tagSize + CodedOutputStream::VarintSize32SignExtended(field);
          } else if constexpr (std::is_same_v<F, float>) {
            size += tagSize + 4;
          } else if constexpr (std::is_same_v<F, Text>) {
            // An absent text takes no bytes, but an empty one still takes its key and a zero
            // length, which keeps the two apart when read back.
            if (field) size += tagSize + TextSize(*field);
          } else if constexpr (std::is_same_v<F, std::vector<Text>>) {
            for (const Text& s : field)
              if (s) size += tagSize + TextSize(*s);
          } else if constexpr (std::is_same_v<F, std::vector<float>>) {
            // Arrays are written unpacked, with a key before each element: three floats in field 2
            // take 3 * (1 + 4) = 15 bytes.
            size += field.size() * (tagSize + 4);
          } else {
            for (int32_t v : field) size += tagSize + CodedOutputStream::VarintSize32SignExtended(v);
          }
        },
        column.member);
  }
  return size;
}

inline void WriteText(CodedOutputStream& out, uint32_t number, const std::string& s) {
  out.WriteTag(Tag(number, kLengthDelimited));
  out.WriteVarint32(static_cast<uint32_t>(s.size()));
  out.WriteString(s);
}

template <class Record>
void WriteRecord(CodedOutputStream& out, const Record& record) {
  for (const Column<Record>& column : ColumnsOf<Record>()) {
    const uint32_t n = static_cast<uint32_t>(column.number);
    std::visit(
        [&](auto member) {
          const auto& field = record.*member;
          using F = std::remove_cvref_t<decltype(field)>;
          if constexpr (std::is_same_v<F, int32_t>) {
            out.WriteTag(Tag(n, kVarint));
            out.WriteVarint32SignExtended(field);
          } else if constexpr (std::is_same_v<F, float>) {
            out.WriteTag(Tag(n, kFixed32));
            // Copies the bit pattern, so negative zero and NaN values are not altered by a
            // conversion.
            out.WriteLittleEndian32(engine::BitCast<uint32_t>(field));
          } else if constexpr (std::is_same_v<F, Text>) {
            if (field) WriteText(out, n, *field);
          } else if constexpr (std::is_same_v<F, std::vector<Text>>) {
            for (const Text& s : field)
              if (s) WriteText(out, n, *s);
          } else if constexpr (std::is_same_v<F, std::vector<float>>) {
            for (float v : field) {
              out.WriteTag(Tag(n, kFixed32));
              out.WriteLittleEndian32(engine::BitCast<uint32_t>(v));
            }
          } else {
            for (int32_t v : field) {
              out.WriteTag(Tag(n, kVarint));
              out.WriteVarint32SignExtended(v);
            }
          }
        },
        column.member);
  }
}

// Each 1 is the one-byte key of field 1 or 2. Key 5 with a 10-byte record gives 1 + 1 + 1 + 1 + 10
// = 14.
template <class Record>
size_t EntrySize(int32_t key, const std::optional<Record>& value, size_t recordSize) {
  size_t size = 1 + CodedOutputStream::VarintSize32SignExtended(key);
  if (value) size += 1 + CodedOutputStream::VarintSize64(recordSize) + recordSize;
  return size;
}

// recordSize must be RecordSize(*value). It is passed in because WriteContainer already needs it
// for the entry's length, which saves measuring the record twice.
template <class Record>
void WriteEntryWithSize(CodedOutputStream& out, int32_t key, const std::optional<Record>& value, size_t recordSize) {
  out.WriteTag(Tag(1, kVarint));
  out.WriteVarint32SignExtended(key);
  if (value) {
    out.WriteTag(Tag(2, kLengthDelimited));
    out.WriteVarint64(recordSize);
    WriteRecord(out, *value);
  }
}

// Writes only the entry's body; the field key and length that frame it inside a container come
// from WriteContainer.
template <class Container>
void WriteEntry(CodedOutputStream& out, const ParaEntry<Container>& entry) {
  WriteEntryWithSize(out, entry.key, entry.value, entry.value ? RecordSize(*entry.value) : 0);
}

// Entries go out in Para's iteration order, and an empty table produces no bytes.
template <class Container>
void WriteContainer(CodedOutputStream& out, const Container& container) {
  for (const auto& [key, value] : container.Para) {
    const size_t recordSize = value ? RecordSize(*value) : 0;
    out.WriteTag(Tag(1, kLengthDelimited));
    out.WriteVarint64(EntrySize(key, value, recordSize));
    WriteEntryWithSize(out, key, value, recordSize);
  }
}

}  // namespace TovkaData::wire
