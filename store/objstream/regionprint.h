#pragma once
// The fingerprint of a region of a file taken from the bytes a stream moves between its buffer
// and the file anyway (TByteTap): a block written is fingerprinted as it goes to the file, a
// block read whole as it comes from it, so neither is read once more for its fingerprint.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "store/objstream/buffdsk.h"
#include "store/util/bytehash.h"

namespace lyro {

class TRegionPrint final : public TByteTap {
  public:
    // The region [from, to); an open end (the default) is set by End once it is known. Reads
    // may pass over bytes already seen (they are taken once); a write over bytes already seen
    // makes the print unknown.
    explicit TRegionPrint(std::int64_t from,
                          std::int64_t to = std::numeric_limits<std::int64_t>::max())
        : from_(from), to_(to), next_(from) {}
    void See(std::int64_t pos, const unsigned char* bytes, std::size_t count,
             bool written) override;
    // Ends an open region at to (bytes seen beyond it are no part of it).
    void End(std::int64_t to);
    std::int64_t From() const { return from_; }
    std::int64_t To() const { return to_; }
    // The fingerprint of the region's bytes when each of them was seen once, in order; none
    // when a run left a gap, a write went over bytes already seen or the region is not ended.
    std::optional<ByteHash::Digest> Value() const;

  private:
    std::int64_t from_, to_, next_;
    bool broken_ = false;
    ByteHash hash_;
};

// The prints of several regions of one file on one buffer: each run goes to every region, which
// takes its own part of it.
class TRegionPrints final : public TByteTap {
  public:
    // A region from `from` on, its end open until End.
    TRegionPrint& Begin(std::int64_t from);
    void See(std::int64_t pos, const unsigned char* bytes, std::size_t count,
             bool written) override;
    // The print of exactly the region [from, to), when one of them is that region and its print
    // is known (TRegionPrint::Value).
    std::optional<ByteHash::Digest> Value(std::int64_t from, std::int64_t to) const;
    void Clear() { regions_.clear(); }

  private:
    std::vector<std::unique_ptr<TRegionPrint>> regions_;
};

}  // namespace lyro
