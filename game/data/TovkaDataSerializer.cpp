#include "game/data/TovkaDataSerializer.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <bit>
#include <climits>
#include <type_traits>

#include "game/data/TableSchema.h"

namespace TovkaData {

namespace {

using google::protobuf::io::CodedInputStream;
using google::protobuf::io::CodedOutputStream;

// Wire types of the protocol-buffers encoding. Groups (3, 4) are valid protobuf but never occur in a
// table file; a reader that skipped them would have to recurse into input of unbounded depth.
enum WireType : uint32_t {
  kVarint = 0,
  kFixed64 = 1,
  kLengthDelimited = 2,
  kStartGroup = 3,
  kEndGroup = 4,
  kFixed32 = 5
};

constexpr uint32_t Tag(uint32_t number, WireType type) { return number << 3 | type; }

const char* WireTypeName(uint32_t type) {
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

// ---------------------------------------------------------------------------------------------
// Reading

class MessageReader {
 public:
  explicit MessageReader(CodedInputStream& in) : m_in(in) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw DataError(what + " at byte " + std::to_string(m_in.CurrentPosition()));
  }

  // Next field key of the current message; false at its end (its limit, or the end of an unlimited stream).
  bool NextTag(uint32_t& tag) {
    if (m_in.BytesUntilLimit() == 0) return false;
    tag = m_in.ReadTag();
    if (tag == 0) {
      if (m_in.BytesUntilLimit() < 0 && m_in.ConsumedEntireMessage()) return false;
      Fail("truncated or invalid field key");
    }
    uint32_t type = tag & 7;
    if (type == kStartGroup || type == kEndGroup) Fail("group field (deeper nesting than a table has)");
    if (type > kFixed32) Fail("invalid wire type " + std::to_string(type));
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
    return std::bit_cast<float>(bits);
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
  int Remaining() const { return m_in.BytesUntilLimit(); }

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
  CodedInputStream& m_in;
};

template <class Record>
void ReadRecord(MessageReader& r, Record& record) {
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
                while (r.Remaining() > 0) field.push_back(one());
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
void ReadEntry(MessageReader& r, ParaEntry<Container>& entry) {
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
void ReadContainer(MessageReader& r, Container& container) {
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

// ---------------------------------------------------------------------------------------------
// Writing. Sizes are computed before a sub-message is written, so nothing is buffered twice.

size_t TextSize(const std::string& s) {
  return CodedOutputStream::VarintSize32(static_cast<uint32_t>(s.size())) + s.size();
}

template <class Record>
size_t RecordSize(const Record& record) {
  size_t size = 0;
  for (const Column<Record>& column : ColumnsOf<Record>()) {
    const size_t tagSize = CodedOutputStream::VarintSize32(Tag(column.number, kVarint));
    std::visit(
        [&](auto member) {
          const auto& field = record.*member;
          using F = std::remove_cvref_t<decltype(field)>;
          if constexpr (std::is_same_v<F, int32_t>) {
            size += tagSize + CodedOutputStream::VarintSize32SignExtended(field);
          } else if constexpr (std::is_same_v<F, float>) {
            size += tagSize + 4;
          } else if constexpr (std::is_same_v<F, Text>) {
            if (field) size += tagSize + TextSize(*field);
          } else if constexpr (std::is_same_v<F, std::vector<Text>>) {
            for (const Text& s : field)
              if (s) size += tagSize + TextSize(*s);
          } else if constexpr (std::is_same_v<F, std::vector<float>>) {
            size += field.size() * (tagSize + 4);
          } else {
            for (int32_t v : field) size += tagSize + CodedOutputStream::VarintSize32SignExtended(v);
          }
        },
        column.member);
  }
  return size;
}

void WriteText(CodedOutputStream& out, uint32_t number, const std::string& s) {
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
            out.WriteLittleEndian32(std::bit_cast<uint32_t>(field));
          } else if constexpr (std::is_same_v<F, Text>) {
            if (field) WriteText(out, n, *field);
          } else if constexpr (std::is_same_v<F, std::vector<Text>>) {
            for (const Text& s : field)
              if (s) WriteText(out, n, *s);
          } else if constexpr (std::is_same_v<F, std::vector<float>>) {
            for (float v : field) {
              out.WriteTag(Tag(n, kFixed32));
              out.WriteLittleEndian32(std::bit_cast<uint32_t>(v));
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

template <class Record>
size_t EntrySize(int32_t key, const std::optional<Record>& value, size_t recordSize) {
  size_t size = 1 + CodedOutputStream::VarintSize32SignExtended(key);
  if (value) size += 1 + CodedOutputStream::VarintSize64(recordSize) + recordSize;
  return size;
}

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

template <class Container>
void WriteEntry(CodedOutputStream& out, const ParaEntry<Container>& entry) {
  WriteEntryWithSize(out, entry.key, entry.value, entry.value ? RecordSize(*entry.value) : 0);
}

template <class Container>
void WriteContainer(CodedOutputStream& out, const Container& container) {
  for (const auto& [key, value] : container.Para) {
    const size_t recordSize = value ? RecordSize(*value) : 0;
    out.WriteTag(Tag(1, kLengthDelimited));
    out.WriteVarint64(EntrySize(key, value, recordSize));
    WriteEntryWithSize(out, key, value, recordSize);
  }
}

// ---------------------------------------------------------------------------------------------
// The twelve types, by key.

template <class T>
struct Kind;
template <class T>
requires requires { typename T::RecordType; }
struct Kind<T> {
  static void Read(MessageReader& r, T& object) { ReadContainer(r, object); }
  static void Write(CodedOutputStream& out, const T& object) { WriteContainer(out, object); }
};
template <class C>
struct Kind<ParaEntry<C>> {
  static void Read(MessageReader& r, ParaEntry<C>& object) { ReadEntry<C>(r, object); }
  static void Write(CodedOutputStream& out, const ParaEntry<C>& object) { WriteEntry<C>(out, object); }
};
template <class T>
requires requires { Schema<T>::columns; }
struct Kind<T> {
  static void Read(MessageReader& r, T& object) { ReadRecord(r, object); }
  static void Write(CodedOutputStream& out, const T& object) { WriteRecord(out, object); }
};

template <class F>
bool WithKnownType(int key, F&& f) {
  switch (key) {
    case 0:
      f(std::type_identity<GAME_CONSTANT>{});
      return true;
    case 1:
      f(std::type_identity<GAME_CONSTANT_DATA>{});
      return true;
    case 2:
      f(std::type_identity<ITEMS>{});
      return true;
    case 3:
      f(std::type_identity<ITEMS_DATA>{});
      return true;
    case 4:
      f(std::type_identity<ITEMS_TYPE>{});
      return true;
    case 5:
      f(std::type_identity<ITEMS_TYPE_DATA>{});
      return true;
    case 6:
      f(std::type_identity<LEVEL>{});
      return true;
    case 7:
      f(std::type_identity<LEVEL_DATA>{});
      return true;
    case 8:
      f(std::type_identity<ParaEntry<GAME_CONSTANT>>{});
      return true;
    case 9:
      f(std::type_identity<ParaEntry<ITEMS>>{});
      return true;
    case 10:
      f(std::type_identity<ParaEntry<ITEMS_TYPE>>{});
      return true;
    case 11:
      f(std::type_identity<ParaEntry<LEVEL>>{});
      return true;
    default:
      return false;
  }
}

template <class Record>
constexpr bool NumberedInOrder() {
  for (size_t i = 0; i < Schema<Record>::columns.size(); ++i)
    if (Schema<Record>::columns[i].number != static_cast<int>(i + 1)) return false;
  return true;
}
static_assert(NumberedInOrder<LEVEL_DATA>() && NumberedInOrder<ITEMS_DATA>() && NumberedInOrder<ITEMS_TYPE_DATA>() &&
              NumberedInOrder<GAME_CONSTANT_DATA>());

}  // namespace

const std::array<std::type_index, 12> TovkaDataSerializer::knownTypes = {
    typeid(GAME_CONSTANT),
    typeid(GAME_CONSTANT_DATA),
    typeid(ITEMS),
    typeid(ITEMS_DATA),
    typeid(ITEMS_TYPE),
    typeid(ITEMS_TYPE_DATA),
    typeid(LEVEL),
    typeid(LEVEL_DATA),
    typeid(ParaEntry<GAME_CONSTANT>),
    typeid(ParaEntry<ITEMS>),
    typeid(ParaEntry<ITEMS_TYPE>),
    typeid(ParaEntry<LEVEL>),
};

const std::array<std::string_view, 12> TovkaDataSerializer::knownTypeNames = {
    "GAME_CONSTANT",
    "GAME_CONSTANT_DATA",
    "ITEMS",
    "ITEMS_DATA",
    "ITEMS_TYPE",
    "ITEMS_TYPE_DATA",
    "LEVEL",
    "LEVEL_DATA",
    "GAME_CONSTANT.Para entry",
    "ITEMS.Para entry",
    "ITEMS_TYPE.Para entry",
    "LEVEL.Para entry",
};

int TovkaDataSerializer::GetKeyImpl(std::type_index type) const {
  for (size_t i = 0; i < knownTypes.size(); ++i)
    if (knownTypes[i] == type) return static_cast<int>(i);
  return -1;
}

void TovkaDataSerializer::Serialize(int key, const std::any& object, Writer& writer) const {
  WithKnownType(key, [&](auto type) {
    using T = typename decltype(type)::type;
    const T* typed = std::any_cast<T>(&object);
    if (!typed) {
      throw DataError("can not write a " + std::string(object.type().name()) + " as " +
                      std::string(knownTypeNames[key]));
    }
    Kind<T>::Write(writer, *typed);
  });
}

std::any TovkaDataSerializer::Deserialize(int key, std::any object, Reader& reader) const {
  std::any result;
  WithKnownType(key, [&](auto type) {
    using T = typename decltype(type)::type;
    if (!object.has_value()) object = T{};
    T* typed = std::any_cast<T>(&object);
    if (!typed) {
      throw DataError("can not read " + std::string(knownTypeNames[key]) + " into a " +
                      std::string(object.type().name()));
    }
    // Read into a copy so that a failure leaves the caller's object as it was.
    T copy = *typed;
    MessageReader r(reader);
    Kind<T>::Read(r, copy);
    result = std::move(copy);
  });
  return result;
}

template <class T>
T TovkaDataSerializer::Deserialize(std::span<const uint8_t> bytes) {
  if (bytes.size() > static_cast<size_t>(INT_MAX)) throw DataError("table file larger than 2 GiB");
  // The flat-array constructor is protobuf's fast path for in-memory input and implies a limit at the end.
  CodedInputStream in(bytes.data(), static_cast<int>(bytes.size()));
  MessageReader r(in);
  T object;
  Kind<T>::Read(r, object);
  return object;
}

template <class T>
std::string TovkaDataSerializer::Serialize(const T& object) {
  std::string bytes;
  {
    google::protobuf::io::StringOutputStream stream(&bytes);
    CodedOutputStream out(&stream);
    Kind<T>::Write(out, object);
  }  // the coded stream hands its last bytes to the string when destroyed
  return bytes;
}

#define TOVKA_SERIALIZER_TYPE(T)                                            \
  template T TovkaDataSerializer::Deserialize<T>(std::span<const uint8_t>); \
  template std::string TovkaDataSerializer::Serialize<T>(const T&);
TOVKA_SERIALIZER_TYPE(GAME_CONSTANT)
TOVKA_SERIALIZER_TYPE(GAME_CONSTANT_DATA)
TOVKA_SERIALIZER_TYPE(ITEMS)
TOVKA_SERIALIZER_TYPE(ITEMS_DATA)
TOVKA_SERIALIZER_TYPE(ITEMS_TYPE)
TOVKA_SERIALIZER_TYPE(ITEMS_TYPE_DATA)
TOVKA_SERIALIZER_TYPE(LEVEL)
TOVKA_SERIALIZER_TYPE(LEVEL_DATA)
TOVKA_SERIALIZER_TYPE(ParaEntry<GAME_CONSTANT>)
TOVKA_SERIALIZER_TYPE(ParaEntry<ITEMS>)
TOVKA_SERIALIZER_TYPE(ParaEntry<ITEMS_TYPE>)
TOVKA_SERIALIZER_TYPE(ParaEntry<LEVEL>)
#undef TOVKA_SERIALIZER_TYPE

}  // namespace TovkaData
