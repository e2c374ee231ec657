// Fingerprints of file regions taken from the bytes a stream moves anyway.
#include "store/objstream/regionprint.h"

#include <algorithm>

namespace lyro {

void TRegionPrint::See(std::int64_t pos, const unsigned char* bytes, std::size_t count,
                       bool written) {
    const std::int64_t end = pos + static_cast<std::int64_t>(count);
    if (broken_ || end <= from_ || pos >= to_) return;
    // A write over bytes already taken changes what the region holds after its print.
    if (written && next_ > from_ && pos < next_) {
        broken_ = true;
        return;
    }
    // A run that begins past the next byte wanted leaves a gap no later run fills in order.
    if (pos > next_) {
        broken_ = true;
        return;
    }
    const std::int64_t stop = std::min(end, to_);
    if (stop <= next_) return;  // read again: taken already
    hash_.Add(bytes + (next_ - pos), static_cast<std::size_t>(stop - next_));
    next_ = stop;
}

void TRegionPrint::End(std::int64_t to) {
    if (next_ > to) broken_ = true;
    to_ = to;
}

std::optional<ByteHash::Digest> TRegionPrint::Value() const {
    if (broken_ || next_ != to_) return std::nullopt;
    return hash_.Value();
}

TRegionPrint& TRegionPrints::Begin(std::int64_t from) {
    regions_.push_back(std::make_unique<TRegionPrint>(from));
    return *regions_.back();
}

void TRegionPrints::See(std::int64_t pos, const unsigned char* bytes, std::size_t count,
                        bool written) {
    for (const std::unique_ptr<TRegionPrint>& r : regions_) r->See(pos, bytes, count, written);
}

std::optional<ByteHash::Digest> TRegionPrints::Value(std::int64_t from, std::int64_t to) const {
    for (const std::unique_ptr<TRegionPrint>& r : regions_)
        if (r->From() == from && r->To() == to) return r->Value();
    return std::nullopt;
}

}  // namespace lyro
