// The designers' CSV form of the tables: how cells read, what is refused and where, and that
// compile -> dump -> compile gives the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>

#include "game/data/TovkaDataSerializer.h"
#include "game/data/csv/Csv.h"
#include "game/data/csv/TableCsv.h"
#include "tests/data/WireBytes.h"
#include "tests/support/engine/TempDir.h"

using namespace TovkaData;
namespace fs = std::filesystem;

namespace {

// Pins how CSV text becomes cells, how cells become table fields, and which input is refused with
// which message. Csv::Parse and Csv::Quote are tested alone first, then TableCsv::Read on LEVEL
// and GAME_CONSTANT texts, then Write, and near the end Compile and Dump against each other.
// Refusals of level tables are kept as data: each BadCsv pairs a text with the start of its error,
// and BadLevelCsv reads it with a scenes folder that holds only Level_01.
TEST(Csv, ReadsQuotesCommasLineBreaksAndKeepsWhetherACellWasQuoted) {
  // The byte order mark stands in a literal of its own because a hex escape takes every hex digit
  // that follows: in one literal, \xBF and the letter a would merge into a single escape.
  const auto records = Csv::Parse(
      "\xEF\xBB\xBF"
      "a,\"b,c\",\"say \"\"hi\"\"\"\r\n,\"\",\"two\nlines\"\n\nlast");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].row, 1);
  ASSERT_EQ(records[0].cells.size(), 3u);
  EXPECT_EQ(records[0].cells[0].text, "a");
  EXPECT_EQ(records[0].cells[1].text, "b,c");
  EXPECT_EQ(records[0].cells[2].text, "say \"hi\"");
  // Both cells have empty text, so the quoted flag is all that tells them apart. TableCsv relies
  // on it to separate an absent text from an empty one.
  EXPECT_FALSE(records[1].cells[0].quoted);
  EXPECT_TRUE(records[1].cells[1].quoted);
  EXPECT_EQ(records[1].cells[1].text, "");
  EXPECT_EQ(records[1].cells[2].text, "two\nlines");
  // Rows count records and empty lines, not lines of text. The break inside "two\nlines" adds no
  // row, so the second record is row 2, the empty line row 3 and "last" row 4, although it stands
  // on the fifth line.
  EXPECT_EQ(records[2].row, 4) << "the empty line counts as a row, as a spreadsheet shows it";
  EXPECT_EQ(records[2].cells[0].text, "last");
}

TEST(Csv, QuoteReadsBackAsTheSameText) {
  for (std::string text : {"plain", "a,b", "q\"uote", "line\nbreak", "cr\r\nlf", "", "第一关"}) {
    auto records = Csv::Parse("x," + Csv::Quote(text) + "\n");
    ASSERT_EQ(records.size(), 1u) << text;
    EXPECT_EQ(records[0].cells[1].text, text);
    // Quotes appear only where they are needed: around commas, quotes and line breaks, and around
    // empty text, which would otherwise read back as an absent cell. The Chinese text passes
    // through unquoted.
    EXPECT_EQ(records[0].cells[1].quoted, text.empty() || text.find_first_of(",\"\r\n") != std::string::npos);
  }
}

TEST(TableCsv, EmptyUnquotedTextIsAbsentAndQuotedEmptyTextIsEmpty) {
  LEVEL table = TableCsv::Read<LEVEL>(
      "ID,NAME,DESCRIPTION,SCENE,NEXT_ID\n"
      "3010101,,\"\",Level_01,\n"
      "3010102,\"Two, with comma\",plain,Level_02,3010101\n",
      "LEVEL.csv");
  // A reference into the table, so the table must stay alive while first is used.
  const LEVEL_DATA& first = *table.Para.At(3010101);
  EXPECT_FALSE(first.NAME.has_value());
  EXPECT_EQ(first.DESCRIPTION, "");
  EXPECT_FALSE(first.COMMENT.has_value()) << "a column the file leaves out stays absent";
  EXPECT_EQ(first.NEXT_ID, 0) << "an empty number cell is 0";
  EXPECT_EQ(table.Para.At(3010102)->NAME, "Two, with comma");
  EXPECT_EQ(table.Para.begin()->first, 3010101);
}

TEST(TableCsv, ArraysHoldElementsSeparatedByBars) {
  // After the C++ escapes, the first STRING_ARRAY cell is a\|b|c\\d| in the file. A backslash
  // makes the next bar or backslash plain text, so it splits into "a|b" and "c\d", and the bar at
  // the end opens one more, empty element.
  GAME_CONSTANT table = TableCsv::Read<GAME_CONSTANT>(
      "ID,INT_ARRAY,FLOAT_ARRAY,STRING_ARRAY,FLOAT_VALUE\n"
      "1,1|-2| 3 ,0.5|1e3,a\\|b|c\\\\d|,-0\n"
      "2,,,,\n"
      "3,,,\"\",3.5e2\n",
      "GAME_CONSTANT.csv");
  const GAME_CONSTANT_DATA& one = *table.Para.At(1);
  // The spaces around 3 are dropped before the number is read.
  EXPECT_EQ(one.INT_ARRAY, (std::vector<int32_t>{1, -2, 3}));
  EXPECT_EQ(one.FLOAT_ARRAY, (std::vector<float>{0.5f, 1000.0f}));
  EXPECT_EQ(one.STRING_ARRAY, (std::vector<Text>{"a|b", "c\\d", ""}));
  // -0.0f compares equal to 0.0f, so only the sign bit shows that the minus was kept.
  EXPECT_TRUE(std::signbit(one.FLOAT_VALUE));
  EXPECT_TRUE(table.Para.At(2)->STRING_ARRAY.empty());
  // A quoted empty cell is a list of one empty text, while the unquoted empty cell of row 2 is a
  // list of none.
  EXPECT_EQ(table.Para.At(3)->STRING_ARRAY, (std::vector<Text>{""}));
  EXPECT_EQ(table.Para.At(3)->FLOAT_VALUE, 350.0f);
}

// The name becomes part of the test's name, so it has to be unique in the suite and made of
// letters and digits.
struct BadCsv {
  const char* name;
  const char* csv;
  const char* error;  // the whole line, or its start
};

// GoogleTest finds this by argument type and uses it to describe a parameter; without it the
// struct would be shown as raw bytes.
void PrintTo(const BadCsv& c, std::ostream* os) { *os << c.name; }

// Gives each test a scenes folder with Level_01 as its one scene, so a row naming Level_01 passes
// the scene check and a case can fail for the reason it is about.
class LevelScenesDir : public testing::Test {
 protected:
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the test body runs.
  void SetUp() override { std::ofstream(m_dir / "Level_01.yaml") << "objects: []\n"; }
  TableCsv::Options Options() const { return {m_dir.path()}; }
  test_support::TempDir m_dir{"br_tables_scenes"};
};

class BadLevelCsv : public LevelScenesDir, public testing::WithParamInterface<BadCsv> {};

TEST_P(BadLevelCsv, IsRefusedWithFileRowAndColumn) {
  try {
    TableCsv::Read<LEVEL>(GetParam().csv, "tables/LEVEL.csv", Options());
    // Reached only when Read did not throw. An exception of another type passes the handler below
    // and fails the test too.
    FAIL() << "accepted";
  } catch (const TableCsv::Error& e) {
    const std::string what = e.what();
    EXPECT_TRUE(what.starts_with(GetParam().error)) << what;
    // The expected text may be only the start of the message, so the rest is searched for line
    // breaks here.
    EXPECT_EQ(what.find('\n'), std::string::npos) << "one line";
  }
}

// Rows start at 1 with the header, so the second ID 7 in RepeatedId is reported in row 4 and its
// first use in row 2. A missing ID column is placed one past the header's last cell: 3 after
// NAME,SCENE. A missing SCENE column has no number, so its name stands alone. An unclosed quote is
// reported where it opens, though it swallows the rows after it. Line breaks taken from the file
// appear as \r and \n escapes, which keeps the message on one line.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLevelCsv,
    testing::Values(
        BadCsv{"UnknownColumn", "ID,NAME,LEVEL_NAME\n1,a,b\n",
               "tables/LEVEL.csv:1: column 3 (LEVEL_NAME): unknown column \"LEVEL_NAME\" for LEVEL (columns: ID, NAME"},
        BadCsv{"RepeatedColumn", "ID,SCENE,NAME,SCENE\n", "tables/LEVEL.csv:1: column 4 (SCENE): column repeated"},
        BadCsv{"NoIdColumn", "NAME,SCENE\n", "tables/LEVEL.csv:1: column 3 (ID): the header has no ID column"},
        BadCsv{"EmptyFile", "", "tables/LEVEL.csv:1: column 1: the file is empty"},
        BadCsv{"TextWhereANumberBelongs", "ID,SCENE,INDEX\n1,Level_01,first\n",
               "tables/LEVEL.csv:2: column 3 (INDEX): \"first\" is not an integer"},
        BadCsv{"FractionForAnInteger", "ID,SCENE,INDEX\n1,Level_01,1.5\n",
               "tables/LEVEL.csv:2: column 3 (INDEX): \"1.5\" is not an integer"},
        BadCsv{"QuotedEmptyNumber", "ID,SCENE,INDEX\n1,Level_01,\"\"\n",
               "tables/LEVEL.csv:2: column 3 (INDEX): an empty text where a number belongs"},
        BadCsv{"IntegerOutOfRange", "ID,SCENE\n2147483648,Level_01\n",
               "tables/LEVEL.csv:2: column 1 (ID): \"2147483648\" is out of range for a 32-bit integer"},
        BadCsv{"MissingId", "SCENE,ID\nLevel_01,\n", "tables/LEVEL.csv:2: column 2 (ID): ID must be given"},
        BadCsv{"RepeatedId", "ID,SCENE\n7,Level_01\n8,Level_01\n7,Level_01\n",
               "tables/LEVEL.csv:4: column 1 (ID): repeated ID 7 (first in row 2)"},
        BadCsv{"NextIdNamesNothing", "ID,SCENE,NEXT_ID\n7,Level_01,8\n",
               "tables/LEVEL.csv:2: column 3 (NEXT_ID): NEXT_ID 8 is no level of this table"},
        BadCsv{"SceneMissing", "ID,SCENE\n7,\n", "tables/LEVEL.csv:2: column 2 (SCENE): every level needs a SCENE"},
        BadCsv{"SceneColumnMissing", "ID\n7\n",
               "tables/LEVEL.csv:2: column SCENE (not in the file): every level needs a SCENE"},
        BadCsv{"SceneNotAPlainName", "ID,SCENE\n7,../Level_01\n",
               "tables/LEVEL.csv:2: column 2 (SCENE): \"../Level_01\" is not a scene name"},
        BadCsv{"SceneWithoutFile", "ID,SCENE\n7,Level_09\n",
               "tables/LEVEL.csv:2: column 2 (SCENE): no scene \"Level_09\""},
        BadCsv{"TooFewCells", "ID,SCENE,NAME\n7,Level_01\n",
               "tables/LEVEL.csv:2: column 3: the row has 2 cells, the header 3"},
        BadCsv{"TooManyCells", "ID,SCENE\n7,Level_01,x\n",
               "tables/LEVEL.csv:2: column 3: the row has 3 cells, the header 2"},
        BadCsv{"UnclosedQuote", "ID,SCENE,NAME\n7,Level_01,\"open\n8,Level_01,x\n",
               "tables/LEVEL.csv:2: column 3: quoted cell is never closed"},
        BadCsv{"QuoteInsideUnquotedCell", "ID,SCENE,NAME\n7,Level_01,say \"hi\"\n",
               "tables/LEVEL.csv:2: column 3: quote inside an unquoted cell"},
        BadCsv{"TextAfterClosingQuote", "ID,SCENE,NAME\n7,Level_01,\"hi\" there\n",
               "tables/LEVEL.csv:2: column 3: text after the closing quote"},
        BadCsv{"LineBreakInAHeaderCell", "ID,\"LEVEL\r\nNAME\"\n",
               "tables/LEVEL.csv:1: column 2 (LEVEL\\r\\nNAME): unknown column \"LEVEL\\r\\nNAME\""},
        BadCsv{"LineBreakInANumber", "ID,SCENE,INDEX\n7,Level_01,\"1\n2\"\n",
               "tables/LEVEL.csv:2: column 3 (INDEX): \"1\\n2\" is not an integer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TableCsv, RefusesBadArrayCells) {
  // The elements must all have one type for the list to be deduced; std::pair turns each literal
  // into a const char*, so texts of different lengths fit together. An empty element between two
  // bars is refused although an empty number cell reads as 0, and 1e39 is beyond the largest
  // float, about 3.4e38.
  for (auto [csv, error] :
       {std::pair{"ID,INT_ARRAY\n1,1||2\n", "GAME_CONSTANT.csv:2: column 2 (INT_ARRAY): \"\" is not an integer"},
        std::pair{"ID,FLOAT_ARRAY\n1,1|x\n", "GAME_CONSTANT.csv:2: column 2 (FLOAT_ARRAY): \"x\" is not a number"},
        std::pair{"ID,STRING_ARRAY\n1,a\\b\n", "GAME_CONSTANT.csv:2: column 2 (STRING_ARRAY): a backslash"},
        // A NaN's payload does not survive text; nothing in a table means "infinite".
        std::pair{"ID,FLOAT_VALUE\n1,nan\n",
                  "GAME_CONSTANT.csv:2: column 2 (FLOAT_VALUE): \"nan\" is not a finite number"},
        std::pair{"ID,FLOAT_ARRAY\n1,1|-inf\n",
                  "GAME_CONSTANT.csv:2: column 2 (FLOAT_ARRAY): \"-inf\" is not a finite number"},
        std::pair{"ID,FLOAT_VALUE\n1,1e39\n",
                  "GAME_CONSTANT.csv:2: column 2 (FLOAT_VALUE): \"1e39\" is out of range"}}) {
    try {
      TableCsv::Read<GAME_CONSTANT>(csv, "GAME_CONSTANT.csv");
      // Unlike FAIL, this does not leave the function, so the remaining cases still run.
      ADD_FAILURE() << "accepted " << csv;
    } catch (const TableCsv::Error& e) {
      EXPECT_TRUE(std::string(e.what()).starts_with(error)) << e.what();
    }
  }
}

TEST(TableCsv, WithoutAScenesFolderOnlyTheNameIsChecked) {
  // Without options Read has no folder to look in, so a well-formed name passes even if no such
  // scene exists.
  EXPECT_NO_THROW(TableCsv::Read<LEVEL>("ID,SCENE\n7,Level_Unknown\n", "LEVEL.csv"));
}

TEST(TableCsv, WriteRefusesWhatCsvCannotSay) {
  LEVEL noRecord;
  // An entry whose key has no record behind it has no row to stand for it.
  noRecord.Para.Add(1, std::nullopt);
  EXPECT_THROW(TableCsv::Write(noRecord), TableCsv::Error);
  LEVEL otherKey;
  LEVEL_DATA level;
  level.ID = 2;
  // The CSV has a single ID column for both the entry's key and the record's ID, so key 1 with ID
  // 2 cannot be written.
  otherKey.Para.Add(1, level);
  EXPECT_THROW(TableCsv::Write(otherKey), TableCsv::Error);
  // A table file may hold what the compiler refuses; its dump says so instead of writing "-nan".
  for (float bad : {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::infinity()}) {
    GAME_CONSTANT notFinite;
    GAME_CONSTANT_DATA constant;
    constant.ID = 4;
    // The bad value comes second, so a check of the first element alone would miss it.
    constant.FLOAT_ARRAY = {1, bad};
    notFinite.Para.Add(4, constant);
    try {
      TableCsv::Write(notFinite);
      ADD_FAILURE() << "wrote " << bad;
    } catch (const TableCsv::Error& e) {
      // The entry number is the position counted from 1 and the ID is the key, hence entry 1 with
      // ID 4. The prefix stops before the value, whose spelling is left open.
      EXPECT_TRUE(std::string(e.what()).starts_with("entry 1 (ID 4): FLOAT_ARRAY holds ")) << e.what();
    }
  }
}

// compile -> dump -> compile must be byte-identical, including texts that need quotes, absent and
// empty texts, negative and extreme numbers, and floats that only read back exactly in shortest form.
TEST(TableCsv, CompileDumpCompileIsByteIdentical) {
  struct Case {
    const char* table;
    std::string csv;
  };
  // The first table lists 3010102 before 3010101, so sorting by ID would change its bytes.
  // 16777217 is 2^24 + 1, which a float cannot hold; it is stored as 16777216, and the dump need
  // only lead back to that value. 1e-45 and 3.4028235e38 are the smallest and largest positive
  // floats. The cell a\|b|| holds three texts, "a|b" and two empty ones. The last case has a
  // header and no rows.
  const Case cases[] = {
      {"LEVEL",
       "ID,NAME,DESCRIPTION,NEXT_ID,CHAPTER_ID,INDEX,SCENE,COMMENT\n"
       "3010102,\"quote \"\" and, comma\",,0,-1,2,Level_02,\"\"\n"
       "3010101,第一关,\"two\nlines\",3010102,2147483647,-2147483648,Level_01,\n"},
      {"ITEMS", "ID,NAME,INIT_COUNT,ATLAS,ICON\n2010101,金币 Coin,100,Items,coin\n2,,0,\"\",\n"},
      {"ITEMS_TYPE", "ID,NAME\n1,Currency\n"},
      {"GAME_CONSTANT",
       "ID,DESCRIPTION,INT_VALUE,FLOAT_VALUE,STRING_VALUE,INT_ARRAY,FLOAT_ARRAY,STRING_ARRAY\n"
       "1,d,-1,0.1,s,1|2|-3,1e-45|3.4028235e38|-0|-3.4028235e38,a\\|b||\n"
       "2,,0,,,,,\"\"\n"
       "3,,0,16777217,,,,\n"},
      {"LEVEL", "ID,SCENE\n"},
  };
  for (const Case& c : cases) {
    // No scenes folder is passed, so Level_01 and Level_02 need no files.
    const std::string bytes = TableCsv::Compile(c.table, c.csv, "in.csv");
    const std::string dumped = TableCsv::Dump(c.table, wire::View(bytes));
    const std::string again = TableCsv::Compile(c.table, dumped, "dumped.csv");
    // The bytes are compared, not the CSV texts, because different texts can mean the same table:
    // 16777217 and 16777216 give the same float.
    EXPECT_EQ(again, bytes) << c.table << "\n" << dumped;
    EXPECT_EQ(TableCsv::Dump(c.table, wire::View(again)), dumped);
  }
}

TEST(TableCsv, CompileKnowsOnlyTheFourTables) {
  EXPECT_TRUE(TableCsv::IsTable("LEVEL") && TableCsv::IsTable("ITEMS") && TableCsv::IsTable("ITEMS_TYPE") &&
              TableCsv::IsTable("GAME_CONSTANT"));
  // Names are case-sensitive, and the name of a record type is not the name of a table.
  EXPECT_FALSE(TableCsv::IsTable("LEVEL_DATA") || TableCsv::IsTable("level"));
  EXPECT_THROW(TableCsv::Compile("SHOP", "ID\n", "SHOP.csv"), TableCsv::Error);
}

}  // namespace
