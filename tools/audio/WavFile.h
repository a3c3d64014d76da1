// 16-bit PCM mono WAV files, the format the game's sounds are committed in.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace audio_tool {

struct WavData {
  int sampleRate = 0;
  std::vector<int16_t> samples;
};

bool WriteWav(const std::string& path, const WavData& wav);
// Only what WriteWav writes; anything else reads as nothing.
std::optional<WavData> ReadWav(const std::string& path);

}  // namespace audio_tool
