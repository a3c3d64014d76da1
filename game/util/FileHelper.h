// File and text helpers: MD5 of a file, file size, deletion, ordinal suffixes, and the texts of
// fixed-size UTF-8 byte buffers.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace Tov {

class FileHelper {
 public:
  // 32 uppercase hex digits; "" when the file does not exist or cannot be read (the latter logged).
  static std::string MD5Hash(const std::string& path);
  // 0 when there is no such file; an error reading an existing one throws std::filesystem::filesystem_error.
  static int64_t GetFileSize(const std::string& path);
  // Deletes an existing file and logs it; an empty path or a missing file is ignored.
  // A file that exists but cannot be deleted throws std::filesystem::filesystem_error.
  static void DeleteFile(const std::string& path);
  // "0", "1st", "2nd", "3rd", "4th", ..., "11st", "-1th": the last digit decides, as in the original tables.
  static std::string GetOrdinalStr(int num);
  // The buffer as UTF-8 up to its first NUL, with the emoji of U+1F300..U+1F6FF removed;
  // invalid bytes read as U+FFFD.
  static std::string TdrBytesToString(std::span<const uint8_t> bytes);
  // Writes the UTF-8 bytes of `str` from index 0, without a terminator. False, writing nothing,
  // when the buffer is too small.
  static bool StringToTdrBytes(std::span<uint8_t> bytes, std::string_view str);
  // UTF-16 units before the first NUL, a unit of 256 or more counting 2: a CJK character is 2,
  // a Latin letter 1, a character beyond U+FFFF (two units) 4.
  static int GetStringVisualLength(std::string_view str);
};

}  // namespace Tov
