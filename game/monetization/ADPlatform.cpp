/*
 * Maps platform values to their enumerators' spelling; a number outside them, such as 7, falls
 * past the switch.
 */
#include "game/monetization/ADPlatform.h"

std::string_view ToString(ADPlatform platform) {
  switch (platform) {
    case ADPlatform::None:
      return "None";
    case ADPlatform::EngineAds:
      return "EngineAds";
    case ADPlatform::Union:
      return "Union";
    case ADPlatform::AnyThink:
      return "AnyThink";
  }
  return "";
}
