// A few values kept by key, the least recently used one dropped first.
#pragma once

#include <algorithm>
#include <cstddef>
#include <list>
#include <utility>

namespace mirelo::gdi {

// Finds a value by scanning a list kept in order of use: find moves a hit to the front and add
// puts new entries there, so the entry at the back is the one to drop.
template <typename Key, typename Value> class RecentlyUsed {
  public:
    explicit RecentlyUsed(std::size_t capacity) : capacity_(capacity) {}
    template <typename Probe> Value* find(const Probe& key) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const auto& e) { return e.first == key; });
        if (it == entries_.end()) return nullptr;
        // Relinks the node without copying, so pointers handed out earlier stay valid until their
        // entry is dropped.
        entries_.splice(entries_.begin(), entries_, it);
        return &entries_.front().second;
    }
    Value& add(Key key, Value value) {
        entries_.emplace_front(std::move(key), std::move(value));
        if (entries_.size() > capacity_) entries_.pop_back();
        return entries_.front().second;
    }

  private:
    std::size_t capacity_;
    std::list<std::pair<Key, Value>> entries_;
};

} // namespace mirelo::gdi
