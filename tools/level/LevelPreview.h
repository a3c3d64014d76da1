// A level drawn from above for designers and the docs: the grid's cells (field, gaps, pen floor,
// walls, spawn areas), the protagonists and the destination, every block where it starts (pale)
// and, where the witness moves it, where it lands (full colour) with a line from its start.
#pragma once
#include <string>

#include "tools/level/LevelSearch.h"

namespace level_tool {

// Writes a PNG; false with `error` when the file cannot be written.
bool WritePreview(const SearchResult& r, const std::string& file, std::string& error);

}  // namespace level_tool
