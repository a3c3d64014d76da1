// Reading the table messages field by field over protobuf's CodedInputStream. Internal to the
// serializer. A message ends at the stream's current limit (or, with no limit, at the end of the
// stream); every malformed input throws DataError naming the byte position.
#pragma once
#include <google/protobuf/io/coded_stream.h>

#include <climits>
#include <string>
#include <type_traits>

#include "engine/core/Compat.h"
#include "game/data/DataError.h"
#include "game/data/TableSchema.h"
#include "game/data/wire/WireType.h"

namespace TovkaData::wire {

using google::protobuf::io::CodedInputStream;

class MessageReader {
 public:
  explicit MessageReader(CodedInputStream& in) : m_in(in) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw DataError(what + " at byte " + std::to_string(m_in.CurrentPosition()));
  }

  // True at the end of the current message: its limit, or the end of a stream read without one.
  // The common case stays inline: the coded stream's buffer never reaches past the current limit,
  // so bytes left in it belong to this message.
  bool AtEnd() {
    const void* data;
    int size;
    m_in.GetDirectBufferPointerInline(&data, &size);
    if (size > 0) return false;
    if (m_in.ExpectAtEnd()) return true;
    if (m_in.BytesUntilLimit() >= 0) return false;  // more is due before the limit; reading will tell
    return !m_in.GetDirectBufferPointer(&data, &size);
  }

  // Next field key of the current message; false at its end. A start-group key comes back like any
  // other (no column has that wire type, so only Skip takes it); an end-group key here closes no
  // group and is refused.
  bool NextTag(uint32_t& tag) {
    if (AtEnd()) return false;
    tag = Key();
    if ((tag & 7) == kEndGroup) Fail("end-group of field " + std::to_string(tag >> 3) + " without its start-group");
    return true;
  }

  uint64_t Varint() {
    uint64_t value;
    if (!m_in.ReadVarint64(&value)) Fail("truncated or overlong varint");
    return value;
  }
  // int32 travels as a varint sign-extended to 64 bits; the low 32 bits are the value.
  int32_t Int32() { return static_cast<int32_t>(static_cast<uint32_t>(Varint())); }
  float Float() {
    uint32_t bits;
    if (!m_in.ReadLittleEndian32(&bits)) Fail("truncated fixed32");
    return engine::BitCast<float>(bits);
  }
  int Length() {
    uint64_t length = Varint();
    int left = m_in.BytesUntilLimit();
    if (length > static_cast<uint64_t>(left < 0 ? INT_MAX : left)) {
      Fail("length " + std::to_string(length) + " runs past the end of its message");
    }
    return static_cast<int>(length);
  }
  void String(std::string& out) {
    int length = Length();
    if (!m_in.ReadString(&out, length)) Fail("string runs past the end of the input");
  }

  // Runs body() over a length-delimited sub-message; body reads until the sub-message's limit.
  template <class Body>
  void SubMessage(Body&& body) {
    int length = Length();
    CodedInputStream::Limit limit = m_in.PushLimit(length);
    body();
    m_in.PopLimit(limit);
  }

  void Skip(uint32_t tag) {
    switch (tag & 7) {
      case kVarint:
        Varint();
        break;
      case kFixed64: {
        uint64_t ignored;
        if (!m_in.ReadLittleEndian64(&ignored)) Fail("truncated fixed64");
        break;
      }
      case kLengthDelimited: {
        int length = Length();
        if (!m_in.Skip(length)) Fail("skipped field runs past the end of the input");
        break;
      }
      case kFixed32:
        Float();
        break;
      case kStartGroup:
        SkipGroup(tag >> 3, 1);
        break;
    }
  }

  [[noreturn]] void WrongType(std::string_view typeName, std::string_view column, uint32_t tag) const {
    Fail(std::string(typeName) + "." + std::string(column) + " (field " + std::to_string(tag >> 3) +
         ") has wire type " + WireTypeName(tag & 7));
  }

  void Expect(uint32_t tag, WireType type, std::string_view typeName, std::string_view column) const {
    if ((tag & 7) != type) WrongType(typeName, column, tag);
  }

 private:
  // As deep as protobuf's own parser goes; deeper input is refused rather than recursed into.
  static constexpr int kMaxGroupDepth = 100;

  uint32_t Key() {
    uint32_t tag = m_in.ReadTagNoLastTag();
    if (tag == 0) Fail("truncated or invalid field key");
    if (tag >> 3 == 0) Fail("field number 0");
    if ((tag & 7) > kFixed32) Fail("invalid wire type " + std::to_string(tag & 7));
    return tag;
  }

  // Skips the fields of a group whose start-group key has been read, up to its end-group key of the
  // same field number; the group must close inside the current message.
  void SkipGroup(uint32_t number, int depth) {
    if (depth > kMaxGroupDepth) Fail("groups nested deeper than " + std::to_string(kMaxGroupDepth));
    for (;;) {
      if (AtEnd()) Fail("group of field " + std::to_string(number) + " is not closed");
      uint32_t tag = Key();
      if ((tag & 7) == kEndGroup) {
        if (tag >> 3 != number)
          Fail("end-group of field " + std::to_string(tag >> 3) + " closes the group of field " +
               std::to_string(number));
        return;
      }
      if ((tag & 7) == kStartGroup)
        SkipGroup(tag >> 3, depth + 1);
      else
        Skip(tag);
    }
  }

  CodedInputStream& m_in;
};

template <class Record>
inline void ReadRecord(MessageReader& r, Record& record) {
  uint32_t tag;
  while (r.NextTag(tag)) {
    const Column<Record>* column = ColumnByNumber<Record>(tag >> 3);
    if (!column) {
      r.Skip(tag);
      continue;
    }
    const uint32_t type = tag & 7;
    std::visit(
        [&](auto member) {
          auto& field = record.*member;
          using F = std::remove_reference_t<decltype(field)>;
          if constexpr (std::is_same_v<F, int32_t>) {
            r.Expect(tag, kVarint, Record::TypeName, column->name);
            field = r.Int32();
          } else if constexpr (std::is_same_v<F, float>) {
            r.Expect(tag, kFixed32, Record::TypeName, column->name);
            field = r.Float();
          } else if constexpr (std::is_same_v<F, Text>) {
            r.Expect(tag, kLengthDelimited, Record::TypeName, column->name);
            if (!field) field.emplace();
            r.String(*field);
          } else if constexpr (std::is_same_v<F, std::vector<Text>>) {
            r.Expect(tag, kLengthDelimited, Record::TypeName, column->name);
            r.String(field.emplace_back().emplace());
          } else {
            // Numeric arrays arrive one value per field or packed into one length-delimited run;
            // either way the values append, so runs of the field concatenate in file order.
            using E = typename F::value_type;
            constexpr WireType single = std::is_same_v<E, float> ? kFixed32 : kVarint;
            auto one = [&] {
              if constexpr (std::is_same_v<E, float>) {
                return r.Float();
              } else {
                return r.Int32();
              }
            };
            if (type == single) {
              field.push_back(one());
            } else if (type == kLengthDelimited) {
              r.SubMessage([&] {
                // A value cut by the run's end fails inside one(), as the limit acts as end of input.
                while (!r.AtEnd()) field.push_back(one());
              });
            } else {
              r.WrongType(Record::TypeName, column->name, tag);
            }
          }
        },
        column->member);
  }
}

template <class Container>
inline void ReadEntry(MessageReader& r, ParaEntry<Container>& entry) {
  using Record = typename Container::RecordType;
  uint32_t tag;
  while (r.NextTag(tag)) {
    switch (tag >> 3) {
      case 1:
        r.Expect(tag, kVarint, Container::TypeName, "Para key");
        entry.key = r.Int32();
        break;
      case 2:
        r.Expect(tag, kLengthDelimited, Container::TypeName, "Para value");
        // A second field 2 continues the record read so far, as protobuf merges sub-messages.
        if (!entry.value) entry.value.emplace();
        r.SubMessage([&] { ReadRecord<Record>(r, *entry.value); });
        break;
      default:
        r.Skip(tag);
    }
  }
}

template <class Container>
inline void ReadContainer(MessageReader& r, Container& container) {
  uint32_t tag;
  while (r.NextTag(tag)) {
    if (tag >> 3 != 1) {
      r.Skip(tag);
      continue;
    }
    r.Expect(tag, kLengthDelimited, Container::TypeName, "Para");
    ParaEntry<Container> entry;
    r.SubMessage([&] { ReadEntry<Container>(r, entry); });
    if (!container.Para.TryAdd(entry.key, std::move(entry.value))) {
      r.Fail("repeated key " + std::to_string(entry.key) + " in " + std::string(Container::TypeName));
    }
  }
}

}  // namespace TovkaData::wire
