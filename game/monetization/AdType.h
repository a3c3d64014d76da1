// AdType: the two kinds of ad the game asks for.
#pragma once
#include <cstdint>

enum class AdType : int32_t {
  RewardVideo = 0,
  Interstitial = 1,
};
