// A map that iterates in insertion order and looks keys up in constant time.
// The tables are read once and never edited by the game, so entries are only ever appended: a vector
// holds them in file order and a hash index maps each key to its position.
#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace TovkaData {

template <class Key, class Value>
class OrderedMap {
 public:
  using value_type = std::pair<const Key, Value>;
  using const_iterator = typename std::vector<value_type>::const_iterator;
  using iterator = typename std::vector<value_type>::iterator;

  // Appends (key, value); false and no change when the key is already present.
  template <class V>
  bool TryAdd(Key key, V&& value) {
    auto [it, inserted] = m_index.try_emplace(key, m_entries.size());
    if (!inserted) return false;
    m_entries.emplace_back(std::move(key), std::forward<V>(value));
    return true;
  }

  // Appends (key, value); a repeated key throws, because a table must not hold one id twice.
  template <class V>
  void Add(Key key, V&& value) {
    if (!TryAdd(key, std::forward<V>(value))) throw std::invalid_argument("repeated key " + std::to_string(key));
  }

  // nullptr when the key is absent: lookups "without failing".
  const Value* Find(const Key& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
  }
  Value* Find(const Key& key) {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_entries[it->second].second;
  }

  // For keys that must be present; std::out_of_range otherwise.
  const Value& At(const Key& key) const {
    const Value* value = Find(key);
    if (!value) throw std::out_of_range("no entry with key " + std::to_string(key));
    return *value;
  }

  bool Contains(const Key& key) const { return m_index.count(key) != 0; }
  std::size_t size() const { return m_entries.size(); }
  bool empty() const { return m_entries.empty(); }
  void reserve(std::size_t n) {
    m_entries.reserve(n);
    m_index.reserve(n);
  }

  const_iterator begin() const { return m_entries.begin(); }
  const_iterator end() const { return m_entries.end(); }
  // Values may be edited in place; keys are const so that the index cannot go stale.
  iterator begin() { return m_entries.begin(); }
  iterator end() { return m_entries.end(); }

  friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.m_entries == b.m_entries; }

 private:
  std::vector<value_type> m_entries;
  std::unordered_map<Key, std::size_t> m_index;
};

}  // namespace TovkaData
