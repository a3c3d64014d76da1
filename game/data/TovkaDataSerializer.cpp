/*
 * Routes each known type to the matching wire function, either from a static type or from a
 * numeric key. Kind picks the container, entry or record functions at compile time, and the static
 * Serialize and Deserialize use it directly. The keyed methods first go through WithKnownType,
 * which turns the key into a type. Its cases, knownTypes and knownTypeNames must stay in the same
 * order, because one number indexes all three.
 */
#include "game/data/TovkaDataSerializer.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>

#include <climits>

#include "game/data/wire/TableReader.h"
#include "game/data/wire/TableWriter.h"

namespace TovkaData {

namespace {

using google::protobuf::io::CodedInputStream;
using google::protobuf::io::CodedOutputStream;
using namespace wire;

// The reader and writer of each of the twelve known types.
template <class T>
struct Kind;
// Containers are recognised by the RecordType they inherit from Table; records and entries have no
// such member.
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
// Records are recognised by having a Schema specialisation. For other types Schema is declared but
// incomplete, so the constraint is simply false and there is no ambiguity with the container case.
template <class T>
requires requires { Schema<T>::columns; }
struct Kind<T> {
  static void Read(MessageReader& r, T& object) { ReadRecord(r, object); }
  static void Write(CodedOutputStream& out, const T& object) { WriteRecord(out, object); }
};

// Calls f with an empty type tag, so a key chosen at run time selects a template instantiation
// without building an object. For example, key 6 gives LEVEL, which is also knownTypes[6]. An
// unknown key returns false and f is not called.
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

// ColumnByNumber finds field n at columns[n - 1]. A gap or swap in the numbering would make it
// return the wrong member, so the assertion below stops the build instead.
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

// The -1 for an unlisted type matches no case in WithKnownType, so passing it on as a key selects
// no type.
int TovkaDataSerializer::GetKeyImpl(std::type_index type) const {
  for (size_t i = 0; i < knownTypes.size(); ++i)
    if (knownTypes[i] == type) return static_cast<int>(i);
  return -1;
}

void TovkaDataSerializer::Serialize(int key, const std::any& object, Writer& writer) const {
  WithKnownType(key, [&](auto type) {
    using T = typename decltype(type)::type;
    // The pointer form of any_cast gives null on a mismatch or an empty any, which lets the error
    // name both types. The match is exact, with no conversion from a related type.
    const T* typed = std::any_cast<T>(&object);
    if (!typed) {
      throw DataError("can not write a " + std::string(object.type().name()) + " as " +
                      std::string(knownTypeNames[key]));
    }
    Kind<T>::Write(writer, *typed);
  });
}

std::any TovkaDataSerializer::Deserialize(int key, std::any object, Reader& reader) const {
  // Stays empty when the key is unknown, since the lambda that fills it is then never run.
  std::any result;
  WithKnownType(key, [&](auto type) {
    using T = typename decltype(type)::type;
    // A missing object starts from T's defaults; a supplied one must already hold exactly T.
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
  // The stream takes its size as an int, so the check must precede the cast: 2147483647 bytes
  // still pass, one more throws.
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
  // Declared outside the inner block because it must outlive both streams and be complete before
  // it is returned.
  std::string bytes;
  {
    google::protobuf::io::StringOutputStream stream(&bytes);
    CodedOutputStream out(&stream);
    Kind<T>::Write(out, object);
  }  // the coded stream hands its last bytes to the string when destroyed
  return bytes;
}

// The static templates are defined here, so each type that callers use needs an instantiation. The
// list covers the same twelve types as knownTypes.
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
