#include "store/objstream/blockmap.h"

#include <algorithm>
#include <functional>

#include "store/objstream/bookmarks.h"

namespace lyro {

TBlockMap::TBlockMap(const TStrmBookMarks& marks, std::int64_t end) : end_(end) {
    // Sized once and filled through pointers: a map is made at every open and every edit's
    // read-back, for each of the list's bookmarks.
    const int n = marks.Count();
    const auto count = static_cast<std::size_t>(n);
    regions_.resize(count);
    starts_.resize(count);
    hashes_.resize(count);
    twice_.assign(count, false);
    std::size_t slotCount = 8;
    while (slotCount < 2 * count) slotCount *= 2;
    slots_.assign(slotCount, 0);
    const std::size_t mask = slotCount - 1;
    Region* regions = regions_.data();
    std::int64_t* starts = starts_.data();
    std::size_t* hashes = hashes_.data();
    int* slots = slots_.data();
    bool sorted = true;
    for (int i = 0; i < n; ++i) {
        const TStrmBookMark& m = *marks.Get(static_cast<std::uint16_t>(i));
        Region& r = regions[i];
        r.Name = m.Name;
        r.From = r.To = m.Pos;
        r.Tag = m.Tag;
        if (i > 0 && m.Pos < starts[i - 1]) sorted = false;
        starts[i] = m.Pos;
        const std::size_t h = std::hash<std::string>{}(m.Name);
        hashes[i] = h;
        // The name's first bookmark, or a free slot for this one.
        std::size_t at = h & mask;
        for (; slots[at] != 0; at = (at + 1) & mask) {
            const int first = slots[at] - 1;
            if (hashes[first] == h && regions[first].Name == m.Name) break;
        }
        if (slots[at] == 0) {
            slots[at] = i + 1;
        } else {
            const int first = slots[at] - 1;
            twice_[static_cast<std::size_t>(first)] = true;
            if (firstTwice_ < 0 || first < firstTwice_) firstTwice_ = first;
        }
    }
    // The blocks mostly follow each other in the tail's order: then the positions need no sort,
    // and each region ends where the next larger start is, found by walking on.
    if (!sorted) std::sort(starts_.begin(), starts_.end());
    starts_.erase(std::unique(starts_.begin(), starts_.end()), starts_.end());
    if (sorted) {
        const std::int64_t* s = starts_.data();
        const std::size_t k = starts_.size();
        std::size_t next = 0;  // the first start after the region's position
        for (int i = 0; i < n; ++i) {
            Region& r = regions[i];
            while (next < k && s[next] <= r.From) ++next;
            r.To = std::max(r.From, next < k ? std::min(s[next], end_) : end_);
        }
    } else {
        for (int i = 0; i < n; ++i)
            regions[i].To = std::max(regions[i].From, RegionEnd(regions[i].From));
    }
}

int TBlockMap::Find(const std::string& name) const {
    if (slots_.empty()) return -1;
    const std::size_t h = std::hash<std::string>{}(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = h & mask; slots_[at] != 0; at = (at + 1) & mask) {
        const int first = slots_[at] - 1;
        if (hashes_[static_cast<std::size_t>(first)] == h &&
            regions_[static_cast<std::size_t>(first)].Name == name)
            return first;
    }
    return -1;
}

std::int64_t TBlockMap::RegionEnd(std::int64_t from) const {
    // The first start after from, by halving the sorted starts.
    const std::int64_t* s = starts_.data();
    std::size_t lo = 0;
    std::size_t hi = starts_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (s[mid] <= from)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo < starts_.size() ? std::min(s[lo], end_) : end_;
}

const std::string* TBlockMap::NameTwice() const {
    return firstTwice_ >= 0 ? &At(firstTwice_).Name : nullptr;
}

bool TBlockMap::HeldTwice(const std::string& name) const {
    const int first = Find(name);
    return first >= 0 && twice_[static_cast<std::size_t>(first)];
}

// --- TBlockWalk ---

TBlockWalk::TBlockWalk(const TStrmBookMarks& marks, std::int64_t end)
    : marks_(&marks), count_(marks.Count()), end_(end) {
    bool sorted = true;
    for (int i = 1; i < count_ && sorted; ++i)
        sorted = marks.Get(static_cast<std::uint16_t>(i))->Pos >=
                 marks.Get(static_cast<std::uint16_t>(i - 1))->Pos;
    if (!sorted) {
        ownMap_ = std::make_unique<TBlockMap>(marks, end);
        map_ = ownMap_.get();
        return;
    }
    // The names held twice, from a table of each name's first bookmark (index + 1, 0 an empty
    // slot) that lives only while the walk is made.
    const auto count = static_cast<std::size_t>(count_);
    std::size_t slotCount = 8;
    while (slotCount < 2 * count) slotCount *= 2;
    const std::size_t mask = slotCount - 1;
    std::vector<int> slots(slotCount, 0);
    for (int i = 0; i < count_; ++i) {
        const std::string& name = marks.Get(static_cast<std::uint16_t>(i))->Name;
        std::size_t at = std::hash<std::string>{}(name)&mask;
        for (; slots[at] != 0; at = (at + 1) & mask) {
            const int first = slots[at] - 1;
            if (marks.Get(static_cast<std::uint16_t>(first))->Name == name) break;
        }
        if (slots[at] == 0) {
            slots[at] = i + 1;
        } else {
            const int first = slots[at] - 1;
            if (firstTwice_ < 0 || first < firstTwice_) firstTwice_ = first;
        }
    }
}

TBlockWalk::TBlockWalk(const TBlockMap& map) : map_(&map), count_(map.Count()), end_(map.End()) {}

const std::string& TBlockWalk::Name(int i) const {
    return map_ != nullptr ? map_->At(i).Name : marks_->Get(static_cast<std::uint16_t>(i))->Name;
}

std::int64_t TBlockWalk::From(int i) const {
    return map_ != nullptr ? map_->At(i).From : marks_->Get(static_cast<std::uint16_t>(i))->Pos;
}

std::int64_t TBlockWalk::To(int i) const {
    if (map_ != nullptr) return map_->At(i).To;
    // The positions follow the tail's order: the region runs to the first later bookmark at a
    // larger position, and for a later bookmark that one lies no earlier.
    if (i < lastAsked_) next_ = 0;
    lastAsked_ = i;
    const std::int64_t from = From(i);
    if (next_ <= i) next_ = i + 1;
    while (next_ < count_ && From(next_) <= from) ++next_;
    return std::max(from, next_ < count_ ? std::min(From(next_), end_) : end_);
}

const std::string* TBlockWalk::NameTwice() const {
    if (map_ != nullptr) return map_->NameTwice();
    return firstTwice_ >= 0 ? &marks_->Get(static_cast<std::uint16_t>(firstTwice_))->Name : nullptr;
}

}  // namespace lyro
