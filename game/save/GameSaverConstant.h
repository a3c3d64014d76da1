// The identifiers, and so the file names, of the save files.
#pragma once
#include <string>
#include <string_view>
#include <vector>

class GameSaverConstant {
 public:
  static constexpr std::string_view g_identifier = "SaveData_1";
  static constexpr std::string_view g_identifierBackUp = "SaveData_1_BackUp";
  // Identifiers of retired saves, deleted at load; none so far.
  static inline const std::vector<std::string> m_oldSaveDataName{};
};

// The backup's name is the save's name and "_BackUp" (compared as views: a constexpr std::string is
// not a constant expression for clang 14 over libstdc++ 12 or libc++ 13).
static_assert(GameSaverConstant::g_identifierBackUp.starts_with(GameSaverConstant::g_identifier) &&
              GameSaverConstant::g_identifierBackUp.substr(GameSaverConstant::g_identifier.size()) == "_BackUp");
