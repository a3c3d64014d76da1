// HandlerIdentity: what makes two handlers "the same handler" for the event manager and the event
// center — the same method on the same target, the same function, or a unique number for any other
// callable.
#pragma once
#include <atomic>
#include <cstring>
#include <string>

namespace Tov {

struct HandlerIdentity {
  const void* target = nullptr;
  std::string method;
  bool operator==(const HandlerIdentity&) const = default;

  // The raw bytes of a function or member-function pointer, comparable as text.
  template <class P>
  static std::string Bytes(const P& p) {
    std::string bytes(sizeof(P), '\0');
    std::memcpy(bytes.data(), &p, sizeof(P));
    return bytes;
  }
  static unsigned long long NextUnique() {
    static std::atomic<unsigned long long> next{0};
    return ++next;
  }
};

}  // namespace Tov
