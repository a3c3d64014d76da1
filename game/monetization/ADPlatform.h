// ADPlatform: the ad networks a configuration row can name.
#pragma once
#include <cstdint>
#include <string_view>

enum class ADPlatform : int32_t {
  None = 0,
  EngineAds = 1,
  Union = 2,
  AnyThink = 3,
};

// The member's name ("AnyThink"); "" for a value outside the enumeration.
std::string_view ToString(ADPlatform platform);
