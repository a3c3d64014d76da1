// Tov::FileHelper: file hash, size and deletion, ordinal suffixes and byte-buffer texts.
#include <gtest/gtest.h>

#include "game/util/FileHelper.h"
#include "tests/save/SaveTestSupport.h"

namespace {

using Tov::FileHelper;

// Checks FileHelper against real files in a temporary directory and against tables of strings. The
// text cases are written as raw bytes, because the conversions depend on exact UTF-8 sequences and
// embedded NULs, and this helper turns such a string into the byte vector the conversion takes.
std::vector<uint8_t> Buffer(const std::string& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(FileHelper, HashesSizesAndDeletesFiles) {
  test_support::TempDir dir;
  const std::string file = (dir / "f.bin").string(), missing = (dir / "none").string();
  save_test::WriteBytes(file, "The quick brown fox jumps over the lazy dog");
  EXPECT_EQ(FileHelper::MD5Hash(file), "9E107D9D372BB6826BD81D3542A419D6");
  EXPECT_EQ(FileHelper::GetFileSize(file), 43);
  EXPECT_EQ(FileHelper::MD5Hash(missing), "");
  EXPECT_EQ(FileHelper::GetFileSize(missing), 0);

  test_support::GameLogCapture log;
  FileHelper::DeleteFile(missing);
  // Neither a missing file nor an empty path may log a line; only a real deletion does.
  FileHelper::DeleteFile("");
  EXPECT_TRUE(log.lines().empty());
  FileHelper::DeleteFile(file);
  EXPECT_FALSE(std::filesystem::exists(file));
  EXPECT_TRUE(log.Contains("[Tovka] 删除文件:" + file));
}

TEST(FileHelper, OrdinalSuffixFollowsTheLastDigitOnly) {
  // 11, 12 and 13 follow their last digit like other numbers, giving "11st" and not the English
  // "11th". Zero gets no suffix, and -1 gets "th".
  const std::pair<int, const char*> cases[] = {{0, "0"},     {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                               {11, "11st"}, {12, "12nd"}, {13, "13rd"}, {20, "20th"}, {-1, "-1th"}};
  for (auto [num, text] : cases) EXPECT_EQ(FileHelper::GetOrdinalStr(num), text) << num;
}

TEST(FileHelper, BufferTextsStopAtNulAndDropEmoji) {
  // The length 9 keeps the bytes after the NUL, which a plain literal would lose. The emoji
  // literal is split because the letters b and c are hex digits and would be read as part of the
  // escape before them.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {std::string("name\0tail", 9), "name"},
      {"a\xF0\x9F\x98\x80"
       "b\xF0\x9F\x8C\x80"
       "c\xF0\x9F\x9B\xBF",
       "abc"},                                                                   // U+1F600, U+1F300, U+1F6FF
      {"\xF0\x9F\x8B\xBF\xF0\x9F\x9C\x80", "\xF0\x9F\x8B\xBF\xF0\x9F\x9C\x80"},  // just outside the range
      {"\xE7\x8E\xA9\xE5\xAE\xB6", "\xE7\x8E\xA9\xE5\xAE\xB6"},
      {"x\xFFy", "x\xEF\xBF\xBDy"},  // an invalid byte reads as U+FFFD
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(FileHelper::TdrBytesToString(Buffer(bytes)), text) << bytes;

  // The 0xAA filler shows that only the text's own bytes are written, with no terminator. The
  // 8-byte text does not fit in 6 and is refused.
  std::vector<uint8_t> buffer(6, 0xAA);
  EXPECT_TRUE(FileHelper::StringToTdrBytes(buffer, "abc"));
  EXPECT_EQ(buffer, (std::vector<uint8_t>{'a', 'b', 'c', 0xAA, 0xAA, 0xAA}));
  EXPECT_FALSE(FileHelper::StringToTdrBytes(buffer, "too long"));
  EXPECT_EQ(buffer[3], 0xAA);
}

TEST(FileHelper, VisualLengthCountsWideUnitsTwice) {
  // Length is counted per UTF-16 unit, 1 below 256 and 2 otherwise, so an emoji's two surrogates
  // make 4. Counting stops at a NUL.
  const std::pair<std::string, int> cases[] = {
      {"", 0},
      {"abc", 3},
      {"\xE7\x8E\xA9\xE5\xAE\xB6", 4},  // two CJK characters
      {"\xC3\xA9", 1},                  // U+00E9 is below 256
      {"\xC4\x80", 2},                  // U+0100 is not
      {"\xF0\x9F\x98\x80", 4},          // two UTF-16 units
      {std::string("ab\0cd", 5), 2},
  };
  for (const auto& [text, length] : cases) EXPECT_EQ(FileHelper::GetStringVisualLength(text), length) << text;
}

}  // namespace
