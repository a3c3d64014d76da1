// Common base of the player, bag and item records. Holds no saved data.
#pragma once
#include <string_view>

class ObjBase {
 public:
  static constexpr std::string_view g_identifier = "Tovka";

  bool operator==(const ObjBase&) const = default;
};
