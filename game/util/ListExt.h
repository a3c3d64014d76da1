// ListExt: the element of a list with the largest or smallest key.
#pragma once
#include <optional>
#include <span>

class ListExt {
 public:
  // The element with the largest key (the first of equals); nullopt for an empty list.
  template <class T, class Key>
  static std::optional<T> Max(std::span<const T> array, Key handler) {
    return Pick(array, handler, [](const auto& a, const auto& b) { return b < a; });
  }
  // The element with the smallest key (the first of equals); nullopt for an empty list.
  template <class T, class Key>
  static std::optional<T> Min(std::span<const T> array, Key handler) {
    return Pick(array, handler, [](const auto& a, const auto& b) { return a < b; });
  }

 private:
  template <class T, class Key, class Better>
  static std::optional<T> Pick(std::span<const T> array, Key handler, Better better) {
    if (array.empty()) return std::nullopt;
    const T* best = &array[0];
    auto bestKey = handler(*best);
    for (const T& item : array.subspan(1)) {
      auto key = handler(item);
      if (better(key, bestKey)) best = &item, bestKey = std::move(key);
    }
    return *best;
  }
};
