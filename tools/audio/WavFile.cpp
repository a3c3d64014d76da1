/*
 * Writes 16-bit mono samples behind a fixed 44-byte header and reads back just that layout. Put
 * and Get work byte by byte, lowest byte first, so the file does not depend on the host's byte
 * order.
 */
#include "tools/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace audio_tool {
namespace {

constexpr size_t kHeaderBytes = 44;

void Put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// The caller makes sure that at + bytes lies within the string. The unsigned char cast keeps bytes
// above 0x7f from being sign-extended.
uint32_t Get(const std::string& in, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  return v;
}

}  // namespace

bool WriteWav(const std::string& path, const WavData& wav) {
  const uint32_t dataBytes = static_cast<uint32_t>(wav.samples.size() * 2);
  std::string out = "RIFF";
  // Counts what follows this field: 100 samples make 200 data bytes, so 236.
  Put(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, 1, 2);  // PCM
  Put(out, 1, 2);  // mono
  Put(out, static_cast<uint32_t>(wav.sampleRate), 4);
  Put(out, static_cast<uint32_t>(wav.sampleRate) * 2, 4);
  Put(out, 2, 2);
  Put(out, 16, 2);
  out += "data";
  Put(out, dataBytes, 4);
  for (int16_t s : wav.samples) Put(out, static_cast<uint16_t>(s), 2);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  // Flushing first brings late write errors to light; a failed open shows here too.
  return static_cast<bool>(file.flush());
}

std::optional<WavData> ReadWav(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  const std::string in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (in.size() < kHeaderBytes || in.compare(0, 4, "RIFF") != 0 || in.compare(8, 8, "WAVEfmt ") != 0 ||
      Get(in, 20, 2) != 1 || Get(in, 22, 2) != 1 || Get(in, 34, 2) != 16 || in.compare(36, 4, "data") != 0)
    return std::nullopt;
  const uint32_t dataBytes = Get(in, 40, 4);
  // The size must match to the byte, so a cut file or one with further chunks gives nothing.
  if (in.size() != kHeaderBytes + dataBytes || dataBytes % 2 != 0) return std::nullopt;
  WavData wav;
  wav.sampleRate = static_cast<int>(Get(in, 24, 4));
  wav.samples.resize(dataBytes / 2);
  for (size_t i = 0; i < wav.samples.size(); ++i)
    wav.samples[i] = static_cast<int16_t>(static_cast<uint16_t>(Get(in, kHeaderBytes + 2 * i, 2)));
  return wav;
}

}  // namespace audio_tool
