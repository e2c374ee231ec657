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
    for (int i = 0; i < n; ++i) {
        const TStrmBookMark& m = *marks.Get(static_cast<std::uint16_t>(i));
        regions_.push_back({m.Name, m.Pos, m.Pos, m.Tag});
        starts_.push_back(m.Pos);
        hashes_.emplace_back(std::hash<std::string>{}(m.Name), i);
    }
    std::sort(starts_.begin(), starts_.end());
    starts_.erase(std::unique(starts_.begin(), starts_.end()), starts_.end());
    std::sort(hashes_.begin(), hashes_.end());
    for (Region& r : regions_) r.To = std::max(r.From, RegionEnd(r.From));
}

int TBlockMap::IndexOf(const std::string& name) const {
    for (int i = 0; i < Count(); ++i)
        if (At(i).Name == name) return i;
    return -1;
}

std::int64_t TBlockMap::RegionEnd(std::int64_t from) const {
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), from);
    return next != starts_.end() ? std::min(*next, end_) : end_;
}

const std::string* TBlockMap::NameTwice() const {
    const auto sameHash = [](const auto& a, const auto& b) { return a.first == b.first; };
    if (std::adjacent_find(hashes_.begin(), hashes_.end(), sameHash) == hashes_.end())
        return nullptr;
    for (int i = 0; i < Count(); ++i)
        if (HeldTwice(At(i).Name)) return &At(i).Name;
    return nullptr;
}

bool TBlockMap::HeldTwice(const std::string& name) const {
    const std::size_t h = std::hash<std::string>{}(name);
    auto it = std::lower_bound(hashes_.begin(), hashes_.end(), std::make_pair(h, -1));
    int seen = 0;
    for (; it != hashes_.end() && it->first == h; ++it)
        if (At(it->second).Name == name && ++seen == 2) return true;
    return false;
}

}  // namespace lyro
