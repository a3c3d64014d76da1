/*
 * Supplies the event names, listed in value order so that a key's value indexes its name.
 */
#include "game/events/EEventType.h"

namespace {
constexpr const char* kNames[] = {"Debug_Info", "Game_Prepare", "Game_Playing",  "Game_Win",
                                  "Game_Lose",  "System_Shop",  "Logic_AddItem", "Logic_ReduceItem"};
}

std::span<const char* const> EnumNames(EEventType) { return kNames; }
