/*
 * Converts key codes to names and back. Both directions search the name table first and then
 * compute letters, digits and function keys from their numeric values, which relies on letter and
 * digit codes being equal to their lowercase character codes.
 */
#include "engine/input/KeyCode.h"

#include <cctype>
#include <string>
#include <utility>

namespace engine {
namespace {

const std::pair<const char*, KeyCode> kNamed[] = {
    {"None", KeyCode::None},
    {"Backspace", KeyCode::Backspace},
    {"Tab", KeyCode::Tab},
    {"Return", KeyCode::Return},
    {"Escape", KeyCode::Escape},
    {"Space", KeyCode::Space},
    {"Delete", KeyCode::Delete},
    {"UpArrow", KeyCode::UpArrow},
    {"DownArrow", KeyCode::DownArrow},
    {"RightArrow", KeyCode::RightArrow},
    {"LeftArrow", KeyCode::LeftArrow},
    {"LeftShift", KeyCode::LeftShift},
    {"RightShift", KeyCode::RightShift},
    {"LeftControl", KeyCode::LeftControl},
    {"RightControl", KeyCode::RightControl},
    {"Mouse0", KeyCode::Mouse0},
    {"Mouse1", KeyCode::Mouse1},
    {"Mouse2", KeyCode::Mouse2},
};

}  // namespace

std::optional<KeyCode> KeyCodeFromName(const std::string& name) {
  for (auto& [n, k] : kNamed)
    if (name == n) return k;
  // A single character is matched without regard to case, whereas the table names must match
  // exactly.
  if (name.size() == 1) {
    char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
    if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c);
    if (c >= '0' && c <= '9') return static_cast<KeyCode>(c);
  }
  if (name.size() == 6 && name.rfind("Alpha", 0) == 0 && std::isdigit(static_cast<unsigned char>(name[5])))
    return static_cast<KeyCode>(name[5]);
  if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
    int n = std::atoi(name.c_str() + 1);
    // The codes from F1 to F12 are taken as consecutive: "F12" gives F1 + 11.
    if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + n - 1);
  }
  return std::nullopt;
}

const char* KeyCodeName(KeyCode code) {
  for (auto& [n, k] : kNamed)
    if (k == code) return n;
  // A computed name lives in this buffer, so the returned pointer holds only until the next
  // computed name on the same thread; table names stay valid.
  static thread_local std::string buf;
  int v = static_cast<int>(code);
  if (v >= 'a' && v <= 'z') {
    buf = std::string(1, static_cast<char>(std::toupper(v)));
    return buf.c_str();
  }
  if (v >= '0' && v <= '9') {
    // The digit 7 is written as "Alpha7", which KeyCodeFromName reads back just as it does "7".
    buf = "Alpha" + std::string(1, static_cast<char>(v));
    return buf.c_str();
  }
  if (v >= static_cast<int>(KeyCode::F1) && v <= static_cast<int>(KeyCode::F12)) {
    buf = "F" + std::to_string(v - static_cast<int>(KeyCode::F1) + 1);
    return buf.c_str();
  }
  return "Unknown";
}

}  // namespace engine
