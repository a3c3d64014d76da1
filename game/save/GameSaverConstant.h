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

static_assert(std::string(GameSaverConstant::g_identifier) + "_BackUp" == GameSaverConstant::g_identifierBackUp);
