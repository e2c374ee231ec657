#pragma once
// The map of a stream file's bookmarked blocks, made once from its tail: each bookmark with its
// region, the bytes from its position up to the next larger position of any bookmark, or up to
// the end of the contents (where the tail begins). The checks of an open, the regions a rewrite
// cuts and keeps, and the read-back of the rewritten file all ask this one map.
#include <cstdint>
#include <memory>
#include <string>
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
    int IndexOf(const std::string& name) const { return Find(name); }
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
    // The index of the first bookmark of the name, -1 when none.
    int Find(const std::string& name) const;

    std::vector<Region> regions_;
    std::vector<std::int64_t> starts_;
    // A hash table of the names: each name's first bookmark (index + 1, 0 an empty slot) at its
    // hash's slot or the next free one after it. A map is made at every open and every edit's
    // read-back, so it is made in one pass without sorting the names.
    std::vector<int> slots_;
    std::vector<std::size_t> hashes_;  // each bookmark's name hash
    std::vector<bool> twice_;          // at a name's first bookmark: the name stands again
    int firstTwice_ = -1;              // the first bookmark whose name stands again
    std::int64_t end_ = 0;
};

// The same regions for a reader that takes every block once, in the tail's order (a whole
// customer list's load): each bookmark's name, position and region end and the first name held
// twice exactly as TBlockMap gives them, read off the tail's bookmarks instead of a map with a
// copy of each of them, which a list of thousands of entries would hold beside its entries for
// the whole load. The blocks mostly follow each other in the tail's order; a tail out of
// position order is mapped (TBlockMap) once and asked instead. The bookmarks must outlive the
// walk and stay as they are while it is used.
class TBlockWalk {
  public:
    TBlockWalk(const TStrmBookMarks& marks, std::int64_t end);
    // A walk over a map there is already: it asks that map (which must outlive the walk).
    explicit TBlockWalk(const TBlockMap& map);

    int Count() const { return count_; }
    const std::string& Name(int i) const;
    std::int64_t From(int i) const;
    // Where the region of the i-th bookmark ends, as TBlockMap::At(i).To. Asked in the tail's
    // order, the walk finds each end by going on from the last one.
    std::int64_t To(int i) const;
    // As TBlockMap::NameTwice.
    const std::string* NameTwice() const;

  private:
    const TStrmBookMarks* marks_ = nullptr;
    const TBlockMap* map_ = nullptr;  // the map asked instead of the bookmarks, when there is one
    std::unique_ptr<TBlockMap> ownMap_;
    int count_ = 0;
    std::int64_t end_ = 0;
    int firstTwice_ = -1;
    mutable int lastAsked_ = -1;
    mutable int next_ = 0;  // the first bookmark after lastAsked_ with a larger position
};

}  // namespace lyro
