// The table file format, byte for byte: what the writer emits and what the reader accepts or refuses.
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <ostream>

#include "game/data/TovkaDataSerializer.h"
#include "tests/data/WireBytes.h"

using namespace TovkaData;
using wire::Bytes;

namespace {

// Checks the table format in both directions against bytes put together by hand. Read and Write
// wrap the serializer, and the wire helpers build fields, entries and groups without it, so a
// mistake shared by reader and writer cannot hide behind a round trip. Broken input is listed as
// data in two functions and run through parameterized tests that expect a DataError naming the
// reason. The last tests use the serializer's other interface, where a number picks the type and
// objects travel in std::any over coded streams.
template <class T>
T Read(const Bytes& bytes) {
  return TovkaDataSerializer::Deserialize<T>(bytes);
}

// Serialize returns a std::string; copying it into Bytes lets it be compared with what the wire
// helpers build.
template <class T>
Bytes Write(const T& object) {
  std::string s = TovkaDataSerializer::Serialize(object);
  return Bytes(s.begin(), s.end());
}

// Leaves the texts absent and the other numbers at 0, so tests name only the two values they care
// about.
LEVEL_DATA Level(int32_t id, int32_t index) {
  LEVEL_DATA level;
  level.ID = id;
  level.INDEX = index;
  return level;
}

TEST(TableFormat, OneLevelWithoutTextsIsTheKnownTwentyBytes) {
  // 0A 12 opens field 1, an entry of 18 bytes. 08 B5 DC B7 01 is its key, the varint 3010101, and
  // 12 0B opens the record of 11 bytes. The record repeats the number as ID, then holds 20 00 for
  // NEXT_ID, 28 00 for CHAPTER_ID and 30 01 for INDEX. The lengths add up: 5 + 2 + 2 + 2 = 11 and
  // 5 + 2 + 11 = 18.
  const Bytes expected = wire::FromHex("0A 12 08 B5 DC B7 01 12 0B 08 B5 DC B7 01 20 00 28 00 30 01");
  LEVEL table;
  table.Para.Add(3010101, Level(3010101, 1));
  EXPECT_EQ(Write(table), expected);

  LEVEL read = Read<LEVEL>(expected);
  ASSERT_EQ(read.Para.size(), 1u);
  const std::optional<LEVEL_DATA>* level = read.Para.Find(3010101);
  // Find gives null for an unknown key and an empty optional for a key without a record, so both
  // are checked before the record is used.
  ASSERT_TRUE(level && *level);
  EXPECT_EQ((*level)->ID, 3010101);
  EXPECT_EQ((*level)->INDEX, 1);
  EXPECT_EQ((*level)->NEXT_ID, 0);
  EXPECT_EQ((*level)->CHAPTER_ID, 0);
  EXPECT_FALSE((*level)->NAME || (*level)->DESCRIPTION || (*level)->SCENE || (*level)->ATLAS || (*level)->ICON ||
               (*level)->COMMENT);
}

TEST(TableFormat, EmptyFileIsAnEmptyTable) {
  // The format has no header of its own, so zero bytes are a valid table with no entries.
  EXPECT_TRUE(Read<LEVEL>({}).Para.empty());
  EXPECT_TRUE(Read<GAME_CONSTANT>({}).Para.empty());
  EXPECT_TRUE(Write(ITEMS{}).empty());
}

TEST(TableFormat, EntriesKeepFileOrderNotIdOrder) {
  const Bytes a = wire::Int(1, 3010102), b = wire::Int(1, 3010101), c = wire::Int(1, 5);
  // The keys run downwards, so a container sorted by key would return 5 first and fail the
  // comparison below.
  LEVEL table = Read<LEVEL>(wire::Cat({wire::Entry(3010102, &a), wire::Entry(3010101, &b), wire::Entry(5, &c)}));
  std::vector<int32_t> keys;
  for (const auto& [key, level] : table.Para) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<int32_t>{3010102, 3010101, 5}));
  EXPECT_EQ(Read<LEVEL>(Write(table)), table);
}

TEST(TableFormat, AbsentTextIsLeftOutAndEmptyTextIsWritten) {
  ITEMS_TYPE_DATA type;
  type.ID = 1;
  type.NAME = "";
  type.ICON = "coin";
  const Bytes bytes = Write(type);
  // NAME is written as field 2 with length 0, while the absent DESCRIPTION leaves no trace. That
  // difference is what lets the reader tell an empty text from none.
  EXPECT_EQ(bytes, wire::Cat({wire::Int(1, 1), wire::Str(2, ""), wire::Str(5, "coin")}));
  ITEMS_TYPE_DATA back = Read<ITEMS_TYPE_DATA>(bytes);
  EXPECT_EQ(back, type);
  EXPECT_TRUE(back.NAME.has_value());
  EXPECT_FALSE(back.DESCRIPTION.has_value());
}

TEST(TableFormat, NumbersAreWrittenEvenWhenZeroAndNegativesTakeTenBytes) {
  GAME_CONSTANT_DATA constant;
  constant.INT_VALUE = -1;
  // 08 00 is ID and 25 with four zero bytes is FLOAT_VALUE, both written though they are 0. After
  // 18, -1 is widened to 64 bits and cut into groups of 7: nine bytes of FF and a final 01, ten in
  // all.
  EXPECT_EQ(Write(constant), wire::FromHex("08 00 18 FF FF FF FF FF FF FF FF FF 01 25 00 00 00 00"));
  EXPECT_EQ(Read<GAME_CONSTANT_DATA>(Write(constant)).INT_VALUE, -1);
}

TEST(TableFormat, ArraysReadPackedAndUnpackedInFileOrder) {
  const Bytes packedInts = wire::Cat({wire::Varint(1), wire::Varint(2)});
  const Bytes packedFloats = wire::Cat({wire::Bytes{0, 0, 0x80, 0x3F}, wire::Bytes{0, 0, 0, 0x40}});  // 1.0, 2.0
  // Elements are added in the order they stand in the file, whichever form they take. INT_ARRAY
  // gets 1 and 2 from a packed block, then 3 and -4 one at a time, then nothing from an empty
  // block. FLOAT_ARRAY begins with the single 0x40400000, which is 3.0, and the packed 1.0 and 2.0
  // follow. The two arrays alternate, so each must keep what it already holds.
  const Bytes bytes = wire::Cat({wire::Len(6, packedInts), wire::Fixed32(7, 0x40400000), wire::Int(6, 3),
                                 wire::Len(7, packedFloats), wire::Int(6, -4), wire::Len(6, {})});
  GAME_CONSTANT_DATA constant = Read<GAME_CONSTANT_DATA>(bytes);
  EXPECT_EQ(constant.INT_ARRAY, (std::vector<int32_t>{1, 2, 3, -4}));
  EXPECT_EQ(constant.FLOAT_ARRAY, (std::vector<float>{3.0f, 1.0f, 2.0f}));
}

TEST(TableFormat, ArraysAreWrittenOneFieldPerElementAndAbsentTextsAreSkipped) {
  GAME_CONSTANT_DATA constant;
  constant.INT_ARRAY = {7, -1};
  constant.FLOAT_ARRAY = {0.5f};
  constant.STRING_ARRAY = {"a", std::nullopt, "c"};
  const Bytes bytes = Write(constant);
  // Each element gets a field of its own: 7 and -1 become two fields numbered 6. The three zeros
  // in front are ID, INT_VALUE and FLOAT_VALUE, and 0x3F000000 is 0.5.
  EXPECT_EQ(bytes, wire::Cat({wire::Int(1, 0), wire::Int(3, 0), wire::Fixed32(4, 0), wire::Int(6, 7), wire::Int(6, -1),
                              wire::Fixed32(7, 0x3F000000), wire::Str(8, "a"), wire::Str(8, "c")}));
  // A repeated field cannot mark a missing element, so the absent text in the middle is lost and
  // the array comes back with two elements instead of three.
  EXPECT_EQ(Read<GAME_CONSTANT_DATA>(bytes).STRING_ARRAY, (std::vector<Text>{"a", "c"}));
}

TEST(TableFormat, EntryWithoutRecordMapsItsKeyToNoRecord) {
  // The null pointer builds an entry that has only its key. The key must still be in the table,
  // with an empty optional, or writing the table again would lose the entry.
  ITEMS table = Read<ITEMS>(wire::Entry(2010101, nullptr));
  ASSERT_TRUE(table.Para.Contains(2010101));
  EXPECT_FALSE(table.Para.At(2010101).has_value());
  EXPECT_EQ(Write(table), wire::Entry(2010101, nullptr));
}

TEST(TableFormat, UnknownFieldsAreSkippedAndRepeatedScalarsKeepTheLastValue) {
  // Field 95 is a group holding every wire type and a nested group of its own.
  const Bytes group =
      wire::Cat({wire::Key(95, 3), wire::Int(1, 1), wire::Str(2, "in group"), wire::Key(94, 3), wire::Fixed32(3, 1),
                 wire::Key(94, 4), wire::Cat({wire::Key(4, 1), Bytes(8, 0)}), wire::Key(95, 4)});
  // Covers the wire types in turn: varint, fixed64, length-delimited, fixed32 and a group. The
  // group holds fields numbered 1 and 2, which would be mistaken for known ones if it were not
  // skipped whole.
  const Bytes unknown = wire::Cat({wire::Int(99, 5), wire::Cat({wire::Key(98, 1), Bytes(8, 0xAB)}), wire::Str(97, "x"),
                                   wire::Fixed32(96, 1), group});
  const Bytes record = wire::Cat(
      {wire::Int(1, 3010101), unknown, wire::Str(2, "old"), wire::Str(2, "new"), wire::Int(6, 1), wire::Int(6, 2)});
  const Bytes entry = wire::Cat({wire::Int(1, 3010101), unknown, wire::Len(2, record)});
  // The same unknown fields stand at all three levels: around the entry, inside the entry and
  // inside the record.
  LEVEL table = Read<LEVEL>(wire::Cat({unknown, wire::Len(1, entry), unknown}));
  const LEVEL_DATA& level = *table.Para.At(3010101);
  // Both NAME and INDEX occur twice in the record, and the later value wins.
  EXPECT_EQ(level.NAME, "new");
  EXPECT_EQ(level.INDEX, 2);
}

TEST(TableFormat, AnUnknownGroupIsSkippedWithWhatItHolds) {
  // A key is the field number times 8 plus the wire type: 5 * 8 + 3 = 43 = 0x2B starts the group
  // and 5 * 8 + 4 = 0x2C ends it.
  EXPECT_TRUE(Read<LEVEL>(wire::FromHex("2B 2C")).Para.empty()) << "an empty group of field 5";
  // Inside a group, field numbers of the record's own columns belong to the group, not the record.
  const Bytes record =
      wire::Cat({wire::Int(1, 7), wire::Key(50, 3), wire::Str(2, "hidden"), wire::Int(6, 9), wire::Key(50, 4)});
  const LEVEL table = Read<LEVEL>(wire::Entry(7, &record));  // kept: `level` refers into it
  const LEVEL_DATA& level = *table.Para.At(7);
  // If the reader looked inside the group, NAME would be "hidden" and INDEX 9.
  EXPECT_FALSE(level.NAME);
  EXPECT_EQ(level.INDEX, 0);
}

TEST(TableFormat, SecondRecordFieldOfAnEntryContinuesTheSameRecord) {
  // The value field comes twice, first with NAME and then with INDEX. The second is merged into
  // the record; if it replaced it, NAME would be lost.
  const Bytes entry = wire::Cat({wire::Int(1, 7), wire::Len(2, wire::Str(2, "name")), wire::Len(2, wire::Int(6, 3))});
  LEVEL table = Read<LEVEL>(wire::Len(1, entry));
  EXPECT_EQ(table.Para.At(7)->NAME, "name");
  EXPECT_EQ(table.Para.At(7)->INDEX, 3);
}

TEST(TableFormat, EveryTableRoundTripsWithEveryField) {
  LEVEL levels;
  // The values are given by position, in the order of the struct's members. DESCRIPTION is an
  // empty text, which must not come back as absent.
  levels.Para.Add(3010101, LEVEL_DATA{3010101, "第一关", "", 3010102, 1, 1, "Level_01", "A", "I", "c"});
  // A negative key and the smallest 32-bit integer check that signs survive the varint form.
  levels.Para.Add(-5, Level(-5, std::numeric_limits<int32_t>::min()));
  EXPECT_EQ(Read<LEVEL>(Write(levels)), levels);

  ITEMS items;
  // Has an absent DESCRIPTION and an empty last text in one record, so the two must stay apart.
  items.Para.Add(2010101, ITEMS_DATA{2010101, "金币", std::nullopt, 1, 100, "Items", "coin", ""});
  EXPECT_EQ(Read<ITEMS>(Write(items)), items);

  ITEMS_TYPE types;
  types.Para.Add(1, ITEMS_TYPE_DATA{1, "n", "d", "a", "i", "c"});
  EXPECT_EQ(Read<ITEMS_TYPE>(Write(types)), types);

  GAME_CONSTANT constants;
  // Picks values at the edges: the largest integer, negative zero, the smallest positive float and
  // an array that starts with an empty text.
  constants.Para.Add(9, GAME_CONSTANT_DATA{9,
                                           "d",
                                           std::numeric_limits<int32_t>::max(),
                                           -0.0f,
                                           "",
                                           {1, -2},
                                           {std::numeric_limits<float>::denorm_min(), 1e30f},
                                           {"", "x"}});
  constants.Para.Add(10, std::nullopt);
  GAME_CONSTANT back = Read<GAME_CONSTANT>(Write(constants));
  EXPECT_EQ(back, constants);
  // The comparison above cannot see the sign of zero, since -0.0f equals 0.0f.
  EXPECT_TRUE(std::signbit(back.Para.At(9)->FLOAT_VALUE));
}

// Each case is a whole file that must fail as a whole, with a reason.
struct MalformedCase {
  // Becomes part of the test's name, so it may hold only letters and digits and must not repeat
  // within a list.
  const char* name;
  Bytes bytes;
  const char* reason;  // part of the error text
};

// The case's name and its first bytes in hex, on one line.
void PrintTo(const MalformedCase& c, std::ostream* os) {
  // Keeps a failure report readable: GroupsTooDeep alone is 202 bytes long.
  constexpr std::size_t kShown = 16;
  *os << c.name << " <";
  // The cast to int prints a number where the byte itself would print as a character. The width
  // applies to one output only, so it is set again for each byte, and std::dec restores decimal
  // for the size printed after the loop.
  for (std::size_t i = 0; i < c.bytes.size() && i < kShown; ++i)
    *os << (i ? " " : "") << std::hex << std::setw(2) << std::setfill('0') << int(c.bytes[i]) << std::dec;
  if (c.bytes.size() > kShown) *os << " ... " << c.bytes.size() << " bytes";
  *os << ">";
}

Bytes Repeat(const Bytes& part, int times) {
  Bytes out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), part.begin(), part.end());
  return out;
}

std::vector<MalformedCase> MalformedLevelFiles() {
  // A complete small record, ID 1, for cases whose fault lies somewhere other than in the record.
  const Bytes ok = wire::Int(1, 1);
  // Lengths are held to the enclosing message, not just the file: 0A 05 promises five bytes where
  // two are left, and in RecordLengthPastEntry the record promises nine inside an entry with two
  // left. OverlongVarint has eleven bytes, one more than a varint may take. A group must close in
  // the message that opened it. Known fields with a wrong wire type are refused, not skipped like
  // unknown ones. The first repeated-key case puts another entry between the two, so comparing
  // neighbours would not find it.
  return {
      {"TruncatedKey", Bytes{0x8A}, "field key"},
      {"ZeroKey", Bytes{0x00}, "field key"},
      {"FieldNumberZero", Bytes{0x02, 0x00}, "field number 0"},
      {"TruncatedEntryLength", Bytes{0x0A, 0x80}, "varint"},
      {"EntryLengthPastEnd", Bytes{0x0A, 0x05, 0x08, 0x01}, "runs past the end"},
      {"RecordLengthPastEntry", wire::Len(1, wire::Cat({wire::Int(1, 1), Bytes{0x12, 0x09}, ok})), "runs past the end"},
      {"TruncatedIdVarint", wire::Len(1, wire::Cat({wire::Int(1, 1), wire::Len(2, Bytes{0x08, 0xFF})})), "varint"},
      {"OverlongVarint", wire::Len(1, wire::Cat({wire::Key(1, 0), Bytes(10, 0xFF), Bytes{0x01}})), "varint"},
      {"StringPastEnd", wire::Len(1, wire::Cat({wire::Int(1, 1), wire::Len(2, Bytes{0x12, 0x7F, 'a'})})),
       "runs past the end"},
      {"ParaAsVarint", wire::Int(1, 5), "LEVEL.Para"},
      {"KeyAsString", wire::Len(1, wire::Str(1, "x")), "Para key"},
      {"RecordAsVarint", wire::Len(1, wire::Cat({wire::Int(1, 1), wire::Int(2, 1)})), "Para value"},
      {"IdAsGroup",
       wire::Len(1, wire::Cat({wire::Int(1, 1), wire::Len(2, wire::Cat({wire::Key(1, 3), wire::Key(1, 4)}))})),
       "LEVEL_DATA.ID"},
      {"IdAsFixed32", wire::Len(1, wire::Cat({wire::Int(1, 1), wire::Len(2, wire::Fixed32(1, 1))})), "LEVEL_DATA.ID"},
      {"NameAsVarint", wire::Len(1, wire::Cat({wire::Int(1, 1), wire::Len(2, wire::Int(2, 1))})), "LEVEL_DATA.NAME"},
      {"UnclosedGroupInRecord", wire::Len(1, wire::Cat({wire::Int(1, 1), wire::Len(2, wire::Key(40, 3))})),
       "group of field 40 is not closed"},
      {"GroupClosedByTheEnclosingMessage", wire::Cat({wire::Len(1, wire::Key(40, 3)), wire::Key(40, 4)}),
       "group of field 40 is not closed"},
      {"StrayEndGroup", wire::Key(5, 4), "end-group of field 5 without its start-group"},
      {"EndGroupOfAnotherField", wire::Cat({wire::Key(5, 3), wire::Key(6, 4)}), "closes the group of field 5"},
      {"GroupsTooDeep", wire::Cat({Repeat(wire::Key(5, 3), 101), Repeat(wire::Key(5, 4), 101)}), "nested deeper"},
      {"BadKeyInsideGroup", wire::Cat({wire::Key(5, 3), wire::Key(6, 7), wire::Key(5, 4)}), "invalid wire type 7"},
      {"KnownFieldAsGroup", wire::Cat({wire::Key(1, 3), wire::Key(1, 4)}), "LEVEL.Para"},
      {"WireType6", wire::Key(5, 6), "invalid wire type"},
      {"WireType7", wire::Key(5, 7), "invalid wire type"},
      {"SkippedFieldPastEnd", Bytes{0x2A, 0x10, 0x00}, "runs past the end"},
      {"TruncatedFixed64", wire::Cat({wire::Key(5, 1), Bytes(7, 0)}), "fixed64"},
      {"RepeatedKey", wire::Cat({wire::Entry(3010101, &ok), wire::Entry(2, &ok), wire::Entry(3010101, &ok)}),
       "repeated key 3010101"},
      {"RepeatedKeyWithoutRecords", wire::Cat({wire::Entry(0, nullptr), wire::Entry(0, nullptr)}), "repeated key 0"},
  };
}

// Each list has a fixture class of its own because a suite's parameters are tied to the class, and
// the two lists are read as different types.
class MalformedLevelFile : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedLevelFile, FailsTheWholeRead) {
  try {
    Read<LEVEL>(GetParam().bytes);
    FAIL() << "read succeeded";
  } catch (const DataError& e) {
    // The reason is looked for anywhere in the message, so the words around it may change without
    // breaking the case.
    EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedLevelFile, testing::ValuesIn(MalformedLevelFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<MalformedCase> MalformedConstantRecords() {
  // These are bare records without a table around them. PackedFloatsCutShort has six bytes, one
  // whole float and half of the next. In PackedIntsCutShort, 0x80 announces another byte that
  // never comes. TruncatedFloat opens field 4 as a fixed32 and gives two of its four bytes.
  return {
      {"FloatAsVarint", wire::Int(4, 1), "FLOAT_VALUE"},
      {"IntArrayAsFixed32", wire::Fixed32(6, 1), "INT_ARRAY"},
      {"FloatArrayAsVarint", wire::Int(7, 1), "FLOAT_ARRAY"},
      {"PackedFloatsCutShort", wire::Len(7, Bytes{0, 0, 0x80, 0x3F, 0, 0}), "fixed32"},
      {"PackedIntsCutShort", wire::Len(6, Bytes{0x01, 0x80}), "varint"},
      {"StringArrayAsVarint", wire::Int(8, 1), "STRING_ARRAY"},
      {"TruncatedFloat", Bytes{0x25, 0x00, 0x00}, "fixed32"},
  };
}

class MalformedConstantRecord : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedConstantRecord, FailsTheWholeRead) {
  try {
    // Reads the record type directly, so the bytes need no entry or key around them.
    Read<GAME_CONSTANT_DATA>(GetParam().bytes);
    FAIL() << "read succeeded";
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().reason), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedConstantRecord, testing::ValuesIn(MalformedConstantRecords()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TableFormat, ErrorNamesTheBytePosition) {
  try {
    // Byte 0 is the key and byte 1 the length 5, so the entry's content would start at byte 2,
    // where only one byte is left. That start is the position the message must give.
    Read<LEVEL>(Bytes{0x0A, 0x05, 0x08});
    FAIL();
  } catch (const DataError& e) {
    EXPECT_NE(std::string(e.what()).find("at byte 2"), std::string::npos) << e.what();
  }
}

// The serializer's own view of its types: a key per type, in a fixed order.
TEST(TovkaDataSerializer, KnownTypesHaveFixedKeys) {
  TovkaDataSerializer serializer;
  // The numbers are part of the interface: the tests below pass 6, 7 and 11 where they mean LEVEL,
  // LEVEL_DATA and ParaEntry<LEVEL>. A new type that shifted them would make such calls pick
  // another type.
  EXPECT_EQ(serializer.GetKey<GAME_CONSTANT>(), 0);
  EXPECT_EQ(serializer.GetKey<GAME_CONSTANT_DATA>(), 1);
  EXPECT_EQ(serializer.GetKey<ITEMS>(), 2);
  EXPECT_EQ(serializer.GetKey<ITEMS_DATA>(), 3);
  EXPECT_EQ(serializer.GetKey<ITEMS_TYPE>(), 4);
  EXPECT_EQ(serializer.GetKey<ITEMS_TYPE_DATA>(), 5);
  EXPECT_EQ(serializer.GetKey<LEVEL>(), 6);
  EXPECT_EQ(serializer.GetKey<LEVEL_DATA>(), 7);
  EXPECT_EQ(serializer.GetKey<ParaEntry<GAME_CONSTANT>>(), 8);
  EXPECT_EQ(serializer.GetKey<ParaEntry<ITEMS>>(), 9);
  EXPECT_EQ(serializer.GetKey<ParaEntry<ITEMS_TYPE>>(), 10);
  EXPECT_EQ(serializer.GetKey<ParaEntry<LEVEL>>(), 11);
  // A type the serializer does not know gives -1 and no exception.
  EXPECT_EQ(serializer.GetKey<int>(), -1);
}

std::string WriteByKey(int key, const std::any& object) {
  std::string out;
  {
    // The inner block matters: the coded stream hands unused buffer space back when it is
    // destroyed, and only then does out have its true length. It is declared second so that it
    // goes before the stream it writes to.
    google::protobuf::io::StringOutputStream stream(&out);
    google::protobuf::io::CodedOutputStream coded(&stream);
    TovkaDataSerializer().Serialize(key, object, coded);
  }
  return out;
}

TEST(TovkaDataSerializer, ByKeyWritesOnlyTheExactTypeAndIgnoresUnknownKeys) {
  LEVEL table;
  table.Para.Add(3010101, Level(3010101, 1));
  EXPECT_EQ(WriteByKey(6, table), TovkaDataSerializer::Serialize(table));
  // Under a known key the object must be exactly the type the key stands for: neither another
  // table nor, under key 7, the table in place of its record.
  EXPECT_THROW(WriteByKey(6, ITEMS{}), DataError);
  EXPECT_THROW(WriteByKey(7, table), DataError);
  // 12 is the first number after the known keys and -1 is what GetKey gives for an unknown type.
  // Both write nothing and do not throw.
  EXPECT_EQ(WriteByKey(12, table), "");
  EXPECT_EQ(WriteByKey(-1, table), "");
}

TEST(TovkaDataSerializer, ByKeyReadsFromAnUnlimitedStreamAndCreatesTheObject) {
  const std::string bytes = TovkaDataSerializer::Serialize(ParaEntry<LEVEL>{7, Level(7, 2)});
  // The block size of 3 makes the stream hand out the bytes three at a time, so values fall across
  // the edges of its buffers and the reader cannot count on seeing the whole input at once.
  google::protobuf::io::ArrayInputStream stream(bytes.data(), static_cast<int>(bytes.size()), 3);
  google::protobuf::io::CodedInputStream coded(&stream);
  // The empty std::any asks the serializer to create the object itself; key 11 selects
  // ParaEntry<LEVEL>.
  std::any read = TovkaDataSerializer().Deserialize(11, {}, coded);
  // The pointer form of any_cast gives null for a wrong type instead of throwing, so the check
  // below can report it.
  const auto* entry = std::any_cast<ParaEntry<LEVEL>>(&read);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->key, 7);
  EXPECT_EQ(entry->value->INDEX, 2);

  google::protobuf::io::CodedInputStream again(reinterpret_cast<const uint8_t*>(bytes.data()), 0);
  EXPECT_FALSE(TovkaDataSerializer().Deserialize(99, {}, again).has_value());
  // The stream holds no bytes, and empty input is valid, so the exception can come only from the
  // LEVEL object passed under the key of an entry.
  EXPECT_THROW(TovkaDataSerializer().Deserialize(11, std::any(LEVEL{}), again), DataError);
}

}  // namespace
