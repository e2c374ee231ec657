#include "store/objstream/blockmap.h"

#include <algorithm>
#include <functional>

#include "store/objstream/bookmarks.h"

namespace lyro {

TBlockMap::TBlockMap(const TStrmBookMarks& marks, std::int64_t end) : end_(end) {
    const int n = marks.Count();
    regions_.reserve(static_cast<std::size_t>(n));
    starts_.reserve(static_cast<std::size_t>(n));
    hashes_.reserve(static_cast<std::size_t>(n));
    twice_.assign(static_cast<std::size_t>(n), false);
    std::size_t slotCount = 8;
    while (slotCount < 2 * static_cast<std::size_t>(n)) slotCount *= 2;
    slots_.assign(slotCount, 0);
    const std::size_t mask = slotCount - 1;
    bool sorted = true;
    for (int i = 0; i < n; ++i) {
        const TStrmBookMark& m = *marks.Get(static_cast<std::uint16_t>(i));
        Region& r = regions_.emplace_back();
        r.Name = m.Name;
        r.From = r.To = m.Pos;
        r.Tag = m.Tag;
        if (!starts_.empty() && m.Pos < starts_.back()) sorted = false;
        starts_.push_back(m.Pos);
        const std::size_t h = std::hash<std::string>{}(m.Name);
        hashes_.push_back(h);
        // The name's first bookmark, or a free slot for this one.
        std::size_t at = h & mask;
        for (; slots_[at] != 0; at = (at + 1) & mask) {
            const int first = slots_[at] - 1;
            if (hashes_[static_cast<std::size_t>(first)] == h &&
                regions_[static_cast<std::size_t>(first)].Name == m.Name)
                break;
        }
        if (slots_[at] == 0) {
            slots_[at] = i + 1;
        } else {
            const int first = slots_[at] - 1;
            twice_[static_cast<std::size_t>(first)] = true;
            if (firstTwice_ < 0 || first < firstTwice_) firstTwice_ = first;
        }
    }
    // The blocks mostly follow each other in the tail's order: then the positions need no sort.
    if (!sorted) std::sort(starts_.begin(), starts_.end());
    starts_.erase(std::unique(starts_.begin(), starts_.end()), starts_.end());
    for (Region& r : regions_) r.To = std::max(r.From, RegionEnd(r.From));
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

}  // namespace lyro
