#pragma once
#include <cstddef>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

// Raised by every mutator of a read-only view.
class NotSupportedException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// A view that lets callers read a dictionary but not change it. The wrapped
// dictionary is not copied: the owner's later changes show through at once.
// It must outlive the view.
template <class TKey, class TValue, class Map = std::map<TKey, TValue>>
class ReadOnlyDictionary {
 public:
  using Pair = std::pair<const TKey, TValue>;
  using const_iterator = typename Map::const_iterator;

  explicit ReadOnlyDictionary(const Map& dictionary) : _dictionary(dictionary) {}

  // A missing key fails as the wrapped dictionary's lookup does (std::out_of_range).
  const TValue& operator[](const TKey& key) const { return _dictionary.at(key); }
  const TValue& Get(const TKey& key) const { return _dictionary.at(key); }
  void Set(const TKey&, const TValue&) { Refuse(); }

  std::vector<TKey> Keys() const {
    std::vector<TKey> out;
    out.reserve(_dictionary.size());
    for (const auto& [k, v] : _dictionary) out.push_back(k);
    return out;
  }
  std::vector<TValue> Values() const {
    std::vector<TValue> out;
    out.reserve(_dictionary.size());
    for (const auto& [k, v] : _dictionary) out.push_back(v);
    return out;
  }
  bool ContainsKey(const TKey& key) const { return _dictionary.find(key) != _dictionary.end(); }
  void Add(const TKey&, const TValue&) { Refuse(); }
  bool Remove(const TKey&) { Refuse(); }
  bool TryGetValue(const TKey& key, TValue& value) const {
    auto it = _dictionary.find(key);
    if (it == _dictionary.end()) {
      value = TValue{};
      return false;
    }
    value = it->second;
    return true;
  }
  int Count() const { return static_cast<int>(_dictionary.size()); }
  bool IsReadOnly() const { return true; }
  void Add(const std::pair<TKey, TValue>&) { Refuse(); }
  void Clear() { Refuse(); }
  bool Contains(const std::pair<TKey, TValue>& item) const {
    auto it = _dictionary.find(item.first);
    return it != _dictionary.end() && it->second == item.second;
  }
  // Copies the pairs into `array` from `arrayIndex` on; a range that does not
  // fit fails with std::out_of_range and copies nothing.
  void CopyTo(std::vector<std::pair<TKey, TValue>>& array, size_t arrayIndex) const {
    if (arrayIndex > array.size() || array.size() - arrayIndex < _dictionary.size())
      throw std::out_of_range("The array is too small for the dictionary's pairs");
    for (const auto& [k, v] : _dictionary) array[arrayIndex++] = {k, v};
  }
  bool Remove(const std::pair<TKey, TValue>&) { Refuse(); }

  const_iterator begin() const { return _dictionary.begin(); }
  const_iterator end() const { return _dictionary.end(); }
  const_iterator GetEnumerator() const { return _dictionary.begin(); }

 private:
  [[noreturn]] static void Refuse() { throw NotSupportedException("This dictionary is read-only"); }

  const Map& _dictionary;
};
