#pragma once
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>

namespace platform {

// A small least-recently-used cache keyed by string. Each entry has a cost
// (bytes, or 1); the oldest entries go once the count or the total cost is
// over its bound. The newest entry always stays, whatever it costs.
template <class Value>
class LruCache {
 public:
  LruCache(size_t maxCount, size_t maxCost) : maxCount_(maxCount), maxCost_(maxCost) {}

  // Marks the entry as just used; null when absent.
  Value* Find(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    items_.splice(items_.begin(), items_, it->second);
    return &it->second->value;
  }

  Value& Insert(const std::string& key, Value value, size_t cost = 1) {
    Erase(key);
    items_.push_front(Item{key, std::move(value), cost});
    index_.emplace(key, items_.begin());
    cost_ += cost;
    while (items_.size() > 1 && (items_.size() > maxCount_ || cost_ > maxCost_)) {
      cost_ -= items_.back().cost;
      index_.erase(items_.back().key);
      items_.pop_back();
    }
    return items_.front().value;
  }

  void Erase(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return;
    cost_ -= it->second->cost;
    items_.erase(it->second);
    index_.erase(it);
  }

  void Clear() {
    index_.clear();
    items_.clear();
    cost_ = 0;
  }
  size_t size() const { return items_.size(); }
  size_t cost() const { return cost_; }

 private:
  struct Item {
    std::string key;
    Value value;
    size_t cost;
  };
  std::list<Item> items_;
  std::unordered_map<std::string, typename std::list<Item>::iterator> index_;
  size_t maxCount_, maxCost_;
  size_t cost_ = 0;
};

}  // namespace platform
