#pragma once
// A scratch vector for a walk that runs once per object of a long list (a customer's check of
// every paper): it takes one of the vectors the thread keeps spare, with the room they had, and
// gives it back empty when it goes, so that the walks allocate once instead of once each.
#include <utility>
#include <vector>

namespace lyro::detail {

template <class T>
class ReusedVector {
  public:
    ReusedVector() {
        std::vector<std::vector<T>>& spare = Spare();
        if (!spare.empty()) {
            items_ = std::move(spare.back());
            spare.pop_back();
        }
    }
    ~ReusedVector() {
        items_.clear();
        try {
            Spare().push_back(std::move(items_));
        } catch (...) {
            // Kept for no one: the room is freed.
        }
    }
    ReusedVector(const ReusedVector&) = delete;
    ReusedVector& operator=(const ReusedVector&) = delete;

    std::vector<T>& operator*() { return items_; }
    const std::vector<T>& operator*() const { return items_; }
    std::vector<T>* operator->() { return &items_; }
    const std::vector<T>* operator->() const { return &items_; }

  private:
    static std::vector<std::vector<T>>& Spare() {
        thread_local std::vector<std::vector<T>> spare;
        return spare;
    }
    std::vector<T> items_;
};

}  // namespace lyro::detail
