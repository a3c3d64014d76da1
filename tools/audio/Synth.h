// Renders a recipe to 16-bit mono samples, the same samples for the same recipe on every run.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/audio/SoundRecipe.h"

namespace audio_tool {

std::vector<int16_t> Render(const Recipe& recipe, int sampleRate);

}  // namespace audio_tool
