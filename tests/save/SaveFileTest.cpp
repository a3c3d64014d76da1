// The save file's layers against the shared vector and a file enciphered by libmcrypt; the
// facility's file handling: fresh salts, missing files, unreadable JSON, failed and atomic writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/save/Base64.h"
#include "engine/save/FileIo.h"
#include "engine/save/Pbkdf2.h"
#include "engine/save/SaveError.h"
#include "engine/save/SaveFileCodec.h"
#include "engine/save/SaveGame.h"
#include "tests/save/Mcrypt.h"
#include "tests/save/SaveTestSupport.h"

namespace {

using LogCapture = test_support::GameLogCapture;
using save_test::ReadBytes;
using save_test::SharedVector;
using save_test::WriteBytes;
using test_support::TempDir;

// The shared vector is enciphered under this text, so changing it breaks each test that reads the
// vector.
constexpr const char* kPassword = "k!t*pw&z#q";

// Gives 32 consecutive byte values from the given start: 0x00 yields 0x00 to 0x1f and 0x20 yields
// 0x20 to 0x3f. Fixed bytes in place of fresh ones make the encoded file repeatable.
std::array<uint8_t, 32> Counting(uint8_t first) {
  std::array<uint8_t, 32> bytes;
  for (int i = 0; i < 32; ++i) bytes[i] = static_cast<uint8_t>(first + i);
  return bytes;
}

// Without a writer the files really reach the directory; a test passes its own writer to play a
// failing disk.
engine::SaveGame MakeSaveGame(const TempDir& dir, engine::SaveGame::FileWriter writer = {}) {
  return engine::SaveGame(
      {.directory = dir.path(), .encoderPassword = kPassword, .logErrors = true, .writer = std::move(writer)});
}

TEST(SaveFileCodec, ReproducesTheVectorByteForByte) {
  const std::string json = ReadBytes(SharedVector("vector1.json"));
  const std::string file = ReadBytes(SharedVector("vector1.sav"));
  // Encoding and decoding are checked separately against stored bytes. A round trip alone would
  // also pass if both sides shared the same mistake.
  EXPECT_EQ(engine::EncodeSaveFile(json, kPassword, Counting(0x00), Counting(0x20)), file);
  EXPECT_EQ(engine::DecodeSaveFile(file, kPassword), json);
}

TEST(SaveFileCodec, RefusesDamagedFilesAndOtherPasswords) {
  const std::string file = ReadBytes(SharedVector("vector1.sav"));
  std::string flipped = file;
  // Picks whichever of A and B is not there already, so the text is sure to change yet stays valid
  // Base64 of the same length. The refusal must therefore come from a layer below the outer
  // Base64.
  flipped[flipped.size() - 50] = flipped[flipped.size() - 50] == 'A' ? 'B' : 'A';  // last cipher blocks
  const std::string cases[] = {
      ReadBytes(SharedVector("vector1_truncated.sav")),
      file.substr(0, file.size() - 44),  // whole quads, but a partial cipher block
      file.substr(0, 3 + 88),            // salt and IV but no cipher text
      flipped,
      "",
  };
  // Each case must end in SaveError and no other exception type. The size is printed to tell which
  // case failed.
  for (const std::string& damaged : cases)
    EXPECT_THROW(engine::DecodeSaveFile(damaged, kPassword), engine::SaveError) << damaged.size();
  // Differs from the right password only in the case of its last letter.
  EXPECT_THROW(engine::DecodeSaveFile(file, "k!t*pw&z#Q"), engine::SaveError);
}

// Builds a file from the inside out: mark and JSON, Base64, padding, cipher, then salt, IV and
// cipher text in Base64 behind another mark. Decoding must undo these steps in reverse.
TEST(SaveFileCodec, ReadsAFileEncipheredByLibmcrypt) {
  save_test::Mcrypt mcrypt;
  if (!mcrypt.available()) GTEST_SKIP() << "libmcrypt not installed";
  const std::string json = R"({"name":"Müller 玩家","saveTimeStamp":"1","bag":{"items":[]}})";
  const std::vector<uint8_t> salt(32, 0xa5), iv(32, 0x5a);
  // Every layer built here from other parts: OpenSSL's Base64 and PBKDF2, libmcrypt's cipher.
  const std::string bomJson = "\xEF\xBB\xBF" + json;
  std::string plain = engine::Base64Encode(std::span(reinterpret_cast<const uint8_t*>(bomJson.data()), bomJson.size()));
  // Pads to whole 32-byte blocks, each added byte holding the number added. Here 64 JSON bytes and
  // the 3-byte mark become 92 Base64 characters, so four bytes of value 4 make 96. Text that
  // already fills its blocks would get 32 more. Both arguments are computed before the string
  // grows, so they agree.
  plain.append(32 - plain.size() % 32, static_cast<char>(32 - plain.size() % 32));
  // The 1000 rounds and the 32-byte key length must equal what DecodeSaveFile uses, or the key
  // differs and the file is refused.
  const auto key = engine::Pbkdf2HmacSha1(kPassword, salt, 1000, 32);
  std::vector<uint8_t> outer = salt;
  outer.insert(outer.end(), iv.begin(), iv.end());
  // The blocks are 32 bytes long, as is the IV. AES has 16-byte blocks, so an AES-only library
  // could not stand in here.
  const auto cipher = mcrypt.Run("cbc", true, key, iv, std::vector<uint8_t>(plain.begin(), plain.end()));
  outer.insert(outer.end(), cipher.begin(), cipher.end());
  const std::string file = "\xEF\xBB\xBF" + engine::Base64Encode(outer);

  // The result equals the bare JSON, so the marks of both the outer file and the inner text have
  // been removed.
  EXPECT_EQ(engine::DecodeSaveFile(file, kPassword), json);
}

TEST(SaveGame, SavesTheSameTextTwiceAsDifferentFilesThatBothLoad) {
  TempDir dir;
  const engine::SaveGame saves = MakeSaveGame(dir);
  const std::string json = ReadBytes(SharedVector("vector1.json"));
  saves.SaveText("A", json);
  saves.SaveText("B", json);
  const std::string a = ReadBytes(dir / "A"), b = ReadBytes(dir / "B");
  EXPECT_NE(a, b);
  // 603 is the 3-byte mark plus 600 Base64 characters. Those hold 448 bytes: 32 of salt, 32 of IV
  // and 384 of cipher text, which is twelve blocks.
  EXPECT_EQ(a.size(), 603u);
  EXPECT_EQ(saves.LoadText("A"), json);
  EXPECT_EQ(saves.LoadText("B"), json);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"A", "B"}));  // no temporary file left
}

// Load answers with an empty result instead of throwing, both when the file is absent and when its
// text cannot become a record.
TEST(SaveGame, LoadGivesNoneForAMissingFileAndForJsonTheRecordRefuses) {
  TempDir dir;
  const engine::SaveGame saves = MakeSaveGame(dir);
  LogCapture log;
  EXPECT_FALSE(saves.Load<nlohmann::ordered_json>("Missing"));
  EXPECT_TRUE(log.Contains("no save file"));

  // SaveText takes any text, so this file deciphers properly and only the JSON parsing fails.
  saves.SaveText("NotJson", "{\"name\":");
  EXPECT_FALSE(saves.Load<nlohmann::ordered_json>("NotJson"));
  saves.SaveText("NotANumber", "{\"n\":\"x\"}");
  // A record type whose reader throws, as a model's reader does on a value of the wrong type.
  using Numbers = std::map<std::string, int>;
  EXPECT_FALSE(saves.Load<Numbers>("NotANumber"));
  // Two lines, one for each unreadable record; the missing file has its own message and is not
  // counted.
  EXPECT_EQ(log.Matching("holds no readable record").size(), 2u);
  EXPECT_EQ(log.Matching("holds no readable record")[0].type, engine::LogType::Error);
}

// Saving and loading both refuse an identifier that is empty, holds a path separator or a blank,
// or starts with a dot, as the names of temporary files do.
TEST(SaveGame, RefusesIdentifiersThatAreNotPlainNames) {
  TempDir dir;
  const engine::SaveGame saves = MakeSaveGame(dir);
  for (const char* id : {"", "../x", "a/b", ".hidden", "a b"}) {
    EXPECT_THROW(saves.SaveText(id, "{}"), engine::SaveError) << id;
    EXPECT_THROW(saves.LoadText(id), engine::SaveError) << id;
  }
  EXPECT_THROW(engine::SaveGame({.directory = dir.path()}).SaveText("A", "{}"), engine::SaveError);  // no password
}

TEST(SaveGame, AFailedWriteLeavesTheEarlierFileAndReportsFailure) {
  TempDir dir;
  MakeSaveGame(dir).SaveText("Main", "{\"v\":1}");
  // Throws before writing anything, as a full disk might; the error must reach the caller although
  // logErrors is on.
  auto diskFull = [](const std::filesystem::path&, std::string_view) { throw engine::SaveError("disk full"); };
  EXPECT_THROW(MakeSaveGame(dir, diskFull).SaveText("Main", "{\"v\":2}"), engine::SaveError);
  // Reads through a new SaveGame, so the answer comes from the file on disk.
  EXPECT_EQ(MakeSaveGame(dir).LoadText("Main"), "{\"v\":1}");
}

TEST(WriteFileAtomically, FailsWithoutTouchingTheTargetOrLeavingATemporaryFile) {
  TempDir dir;
  // The target is a directory with content, so the failure comes at the final rename, when the
  // temporary file already exists and has to be removed again.
  std::filesystem::create_directories(dir / "Busy" / "inside");  // rename cannot replace a directory
  EXPECT_THROW(engine::WriteFileAtomically(dir / "Busy", "new"), engine::SaveError);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Busy" / "inside"));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"Busy"});

  engine::WriteFileAtomically(dir / "sub" / "File", "one");  // creates the directory
  engine::WriteFileAtomically(dir / "sub" / "File", "two");
  EXPECT_EQ(ReadBytes(dir / "sub" / "File"), "two");
  // One entry after two writes: the second replaced the first, and neither left its temporary
  // file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "sub"), {}), 1);
}

// A process killed between making its temporary file and renaming it leaves the file behind; the
// clean-up takes exactly those names and nothing that merely looks alike.
TEST(RemoveLeftoverTemporaries, RemovesOnlyTheTemporaryNamesOfThatFile) {
  TempDir dir;
  const std::vector<std::string> leftovers = {".SaveData_1.AbC123", ".SaveData_1.zzzzzz"};
  // Near misses of the pattern dot, file name, dot, six letters or digits: five or seven
  // characters, a hyphen, no leading dot, a longer name, another file, and a file moved aside.
  const std::vector<std::string> others = {
      "SaveData_1",        ".SaveData_1.AbC12",         ".SaveData_1.AbC1234", ".SaveData_1.abc-12",
      "SaveData_1.AbC123", ".SaveData_1_BackUp.x1y2z3", ".Other.abc123",       "SaveData_1.unreadable-20261224-170102"};
  for (const auto& name : leftovers) WriteBytes(dir / name, "half a save");
  for (const auto& name : others) WriteBytes(dir / name, "keep");
  // A directory and a symbolic link whose names do match must stay too, since only regular files
  // are removed.
  std::filesystem::create_directories(dir / ".SaveData_1.DIR123");
  std::filesystem::create_symlink(dir / "SaveData_1", dir / ".SaveData_1.LNK123");

  auto removed = engine::RemoveLeftoverTemporaries(dir / "SaveData_1");
  // A directory is listed in no fixed order, so the result is sorted before it is compared.
  std::sort(removed.begin(), removed.end());
  EXPECT_EQ(removed, (std::vector<std::filesystem::path>{dir / leftovers[0], dir / leftovers[1]}));
  std::vector<std::string> expected = others;
  expected.push_back(".SaveData_1.DIR123");
  expected.push_back(".SaveData_1.LNK123");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.Names(), expected);
  EXPECT_TRUE(engine::RemoveLeftoverTemporaries(dir / "Missing" / "SaveData_1").empty()) << "no directory: nothing";
}

// The file is renamed with the reason and the time appended. If that name is taken, a counter
// follows, so the second move at the same second ends in -2 and the first file keeps its bytes.
TEST(MoveAside, KeepsTheBytesUnderANameWithTheTimeAndNeverOverwrites) {
  TempDir dir;
  std::tm when{};
  when.tm_year = 2026 - 1900;
  when.tm_mon = 11;
  when.tm_mday = 24;
  when.tm_hour = 17;
  when.tm_min = 1;
  when.tm_sec = 2;
  // Lets mktime decide about summer time. The fields are local time, as is the time in the name,
  // so the expected text holds in any time zone.
  when.tm_isdst = -1;
  const std::time_t t = std::mktime(&when);
  WriteBytes(dir / "SaveData_1", "first");
  EXPECT_EQ(engine::MoveAside(dir / "SaveData_1", "unreadable", t), dir / "SaveData_1.unreadable-20261224-170102");
  WriteBytes(dir / "SaveData_1", "second");
  EXPECT_EQ(engine::MoveAside(dir / "SaveData_1", "unreadable", t), dir / "SaveData_1.unreadable-20261224-170102-2");
  EXPECT_EQ(ReadBytes(dir / "SaveData_1.unreadable-20261224-170102"), "first");
  EXPECT_EQ(ReadBytes(dir / "SaveData_1.unreadable-20261224-170102-2"), "second");
  EXPECT_FALSE(std::filesystem::exists(dir / "SaveData_1"));
  // Both files have been moved by now, so there is nothing left to move, and that is an error
  // rather than a silent success.
  EXPECT_THROW(engine::MoveAside(dir / "SaveData_1", "unreadable", t), engine::SaveError);
}

}  // namespace
