#pragma once
// The map of a stream file's bookmarked blocks, made once from its tail: each bookmark with its
// region, the bytes from its position up to the next larger position of any bookmark, or up to
// the end of the contents (where the tail begins). The checks of an open, the regions a rewrite
// cuts and keeps, and the read-back of the rewritten file all ask this one map.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lyro {

class TStrmBookMarks;

class TBlockMap {
  public:
    struct Region {
        std::string Name;
        std::int64_t From = 0;  // the bookmark's position
        std::int64_t To = 0;    // where its region ends (never before From)
        std::int16_t Tag = 0;
    };

    TBlockMap() = default;
    // The regions of the bookmarks, the contents ending at end.
    TBlockMap(const TStrmBookMarks& marks, std::int64_t end);

    // The bookmarks in the tail's order.
    int Count() const { return static_cast<int>(regions_.size()); }
    const Region& At(int i) const { return regions_[static_cast<std::size_t>(i)]; }
    const std::vector<Region>& Regions() const { return regions_; }
    // The first bookmark of the name (compared exactly), -1 when none.
    int IndexOf(const std::string& name) const;
    // Where the contents end: the tail.
    std::int64_t End() const { return end_; }
    // The positions where bookmarked blocks begin, sorted, each once.
    const std::vector<std::int64_t>& Starts() const { return starts_; }
    // Where a region that begins at from ends: the next larger bookmark position, or End().
    std::int64_t RegionEnd(std::int64_t from) const;
    // A name the tail holds twice: lookups find the first and an edit replaces only that one,
    // so which of the two is the block cannot be known. The first such name in the tail's
    // order, nullptr when every name stands once.
    const std::string* NameTwice() const;
    // Whether the tail holds name twice.
    bool HeldTwice(const std::string& name) const;

  private:
    std::vector<Region> regions_;
    std::vector<std::int64_t> starts_;
    // The names' hashes with their bookmark's index, sorted: only names of one hash compared.
    std::vector<std::pair<std::size_t, int>> hashes_;
    std::int64_t end_ = 0;
};

}  // namespace lyro
