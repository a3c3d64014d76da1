/*
 * File helpers built on std::filesystem, and text helpers built on a small UTF-8 decoder.
 * TdrBytesToString and GetStringVisualLength both walk their text with DecodeUtf8, which moves the
 * index itself, so their loops have no increment. TdrBytesToString then filters the code points
 * and encodes the rest again with AppendUtf8.
 */
#include "game/util/FileHelper.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/save/Md5.h"
#include "game/logging/Debugger.h"

namespace Tov {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `i` and advances past it; a malformed sequence yields U+FFFD for its
// first byte only, so decoding resynchronises on the next byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
  // char may be signed, so bytes are read as uint8_t; otherwise a lead byte such as 0xE4 could be
  // negative and pass the test for ASCII.
  const auto byte = [&](std::size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t lead = byte(i);
  std::size_t length = 0;
  char32_t cp = 0, minimum = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, cp = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, cp = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, cp = lead & 0x07, minimum = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // A sequence cut off by the end of the text is caught here, before the loop reads its
  // continuation bytes.
  if (i + length > text.size()) {
    ++i;
    return kReplacement;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    // Each continuation byte adds six bits: E4 BD A0 starts with 4, becomes 0x13D, then 0x4F60.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  // Rejects overlong forms (C0 80 would give 0, below its minimum of 0x80), values past the
  // Unicode range and UTF-16 surrogates.
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return cp;
}

// Writes one to four bytes by the size of `cp`, which must be a valid code point, as DecodeUtf8
// returns. U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// What the original emoji pattern matched ("\ud83c[\udf00-\udfff]|\ud83d[\udc00-\udeff]" over UTF-16
// units): the code points U+1F300..U+1F6FF. A range test on decoded code points says the same
// without a regular expression engine.
constexpr bool IsRemovedEmoji(char32_t cp) { return cp >= 0x1F300 && cp <= 0x1F6FF; }

}  // namespace

std::string FileHelper::MD5Hash(const std::string& path) {
  std::error_code ec;
  // The error_code overload does not throw, so a path that cannot be examined is treated like a
  // missing file.
  if (!std::filesystem::is_regular_file(path, ec)) return "";
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(std::strerror(errno));
    engine::Md5 md5;
    std::vector<char> buffer(64 * 1024);
    while (in) {
      in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      // The last read is usually short and sets the stream's fail state, but its bytes still
      // count; gcount() keeps stale buffer contents out of the hash.
      md5.Update({reinterpret_cast<const uint8_t*>(buffer.data()), static_cast<std::size_t>(in.gcount())});
    }
    // Reaching the end of the file also sets failbit, so only badbit tells a real read error from
    // a normal finish.
    if (in.bad()) throw std::runtime_error("read error");
    return engine::Md5::ToHex(md5.Final(), true);
  } catch (const std::exception& e) {
    Tov::Debugger::LogError("File is Error: {0} {1}", path, e.what());
    return "";
  }
}

int64_t FileHelper::GetFileSize(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) return 0;
  return static_cast<int64_t>(std::filesystem::file_size(path));
}

void FileHelper::DeleteFile(const std::string& path) {
  // Directories are not regular files, so they are left alone too.
  if (path.empty() || !std::filesystem::is_regular_file(path)) return;
  std::filesystem::remove(path);
  Tov::Debugger::LogDebug("[Tovka] 删除文件:{0}", path);
}

std::string FileHelper::GetOrdinalStr(int num) {
  if (num == 0) return "0";
  // The remainder keeps the sign of num, so negative numbers always end in "th".
  const char* suffix = "th";
  switch (num % 10) {
    case 1:
      suffix = "st";
      break;
    case 2:
      suffix = "nd";
      break;
    case 3:
      suffix = "rd";
      break;
  }
  return fmt::format("{0}{1}", num, suffix);
}

std::string FileHelper::TdrBytesToString(std::span<const uint8_t> bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // Without a NUL, find returns npos and substr keeps the whole buffer.
  text = text.substr(0, text.find('\0'));
  std::string out;
  // A malformed byte becomes U+FFFD, three bytes in UTF-8, so the result can be longer than the
  // buffer.
  for (std::size_t i = 0; i < text.size();)
    if (const char32_t cp = DecodeUtf8(text, i); !IsRemovedEmoji(cp)) AppendUtf8(out, cp);
  return out;
}

bool FileHelper::StringToTdrBytes(std::span<uint8_t> bytes, std::string_view str) {
  // A text of exactly the buffer's size is accepted and leaves no NUL; after a shorter one the
  // remaining bytes keep their old values.
  if (str.size() > bytes.size()) return false;
  std::copy(str.begin(), str.end(), bytes.begin());
  return true;
}

int FileHelper::GetStringVisualLength(std::string_view str) {
  int length = 0;
  for (std::size_t i = 0; i < str.size();) {
    const char32_t cp = DecodeUtf8(str, i);
    if (cp == 0) break;
    // "a", U+4F60 and U+1F600 together give 1 + 2 + 4 = 7; a malformed byte counts 2, as U+FFFD.
    length += cp < 0x100 ? 1 : cp < 0x10000 ? 2 : 4;
  }
  return length;
}

}  // namespace Tov
