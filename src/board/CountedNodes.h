// What a group search has counted: pieces keyed by cell order, kept in the order they were found
// (the order decides which member a standing group marks). Reused between searches, so clearing
// forgets only what was added.
#pragma once

#include <cstddef>
#include <vector>

class Item;

class CountedNodes {
public:
    bool Contains(int order) const {
        return order >= 0 && static_cast<size_t>(order) < counted_.size() && counted_[order];
    }
    void Add(int order, Item* item) {
        if (order < 0) return;
        if (static_cast<size_t>(order) >= counted_.size()) counted_.resize(order + 1, false);
        counted_[order] = true;
        orders_.push_back(order);
        items_.push_back(item);
    }
    void Clear() {
        for (int order : orders_) counted_[order] = false;
        orders_.clear();
        items_.clear();
    }
    size_t size() const { return items_.size(); }
    const std::vector<Item*>& items() const { return items_; }

private:
    std::vector<bool> counted_;
    std::vector<int> orders_;
    std::vector<Item*> items_;
};
