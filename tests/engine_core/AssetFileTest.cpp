/*
 * Checks ReadAll on real files in a temporary folder, into both a string and a byte vector.
 * Success must replace the buffer with the exact content, and failure must leave it alone and give
 * a one-line reason.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/core/AssetFile.h"
#include "tests/support/engine/TempDir.h"

using engine::AssetFile::ReadAll;

TEST(AssetFile, ReadsEveryByteOfAFile) {
  test_support::TempDir dir{"br_asset_file"};
  // Binary, with a NUL and no final newline, and larger than one read chunk.
  std::string content(200 * 1024, 'x');
  content[5] = '\0';
  content.back() = '\xff';
  const std::string path = (dir.path() / "blob.bin").string();
  // The unnamed stream closes at the end of the statement, so the data is on disk before it is
  // read.
  std::ofstream(path, std::ios::binary) << content;
  std::string text;
  ASSERT_TRUE(ReadAll(path, text));
  EXPECT_EQ(text, content);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadAll(path, bytes));
  EXPECT_EQ(bytes.size(), content.size());

  const std::string empty = (dir.path() / "empty.txt").string();
  std::ofstream(empty).flush();
  text = "stale";
  ASSERT_TRUE(ReadAll(empty, text));
  EXPECT_EQ(text, "");
}

TEST(AssetFile, WhatCannotBeReadIsOneLineNamingThePath) {
  test_support::TempDir dir{"br_asset_file"};
  // The second path is the folder itself, which exists but is no file.
  for (const std::string& path : {(dir.path() / "missing.yaml").string(), dir.path().string()}) {
    std::string text = "kept", error;
    EXPECT_FALSE(ReadAll(path, text, &error)) << path;
    EXPECT_EQ(text, "kept") << "a failed read leaves the caller's buffer alone";
    // rfind from position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(error.rfind(path + ": cannot be read: ", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}
