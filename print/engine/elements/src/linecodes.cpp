// The compact code list of a line: two bytes a place, own codes kept apart.
#include "print/engine/elements/linecodes.h"

#include <stdexcept>
#include <utility>

namespace lyro {

TLineCodes::TLineCodes(TLineCodes&& other) noexcept
    : entries_(std::move(other.entries_)), owned_(std::move(other.owned_)) {
    other.entries_.clear();
    other.owned_.clear();
}

TLineCodes& TLineCodes::operator=(TLineCodes&& other) noexcept {
    if (this != &other) {
        FreeOwned();
        entries_ = std::move(other.entries_);
        owned_ = std::move(other.owned_);
        other.entries_.clear();
        other.owned_.clear();
    }
    return *this;
}

TLineCodes::~TLineCodes() {
    FreeOwned();
}

void TLineCodes::FreeOwned() noexcept {
    for (TCodeBaseObj* code : owned_) delete code;
    owned_.clear();
    entries_.clear();
}

TLineCodes::Entry TLineCodes::Keep(TCodePtr code) {
    if (code->IsShared()) {
        const auto e = static_cast<Entry>(kSharedBit | code->SharedNumber());
        code.release();  // the store keeps it
        return e;
    }
    // Own codes are numbered in 15 bits: far beyond what a line's 16-bit code index can reach
    // in practice, but a line is never allowed to wrap them round.
    if (owned_.size() >= kSharedBit) throw std::length_error("A print line holds too many codes");
    owned_.push_back(code.get());
    code.release();
    return static_cast<Entry>(owned_.size() - 1);
}

void TLineCodes::Forget(Entry e) {
    if ((e & kSharedBit) != 0) return;
    owned_.erase(owned_.begin() + e);
    for (Entry& other : entries_)
        if ((other & kSharedBit) == 0 && other > e) --other;
}

TCodePtr TLineCodes::Release(Entry e) const {
    return TCodePtr(At(e));
}

void TLineCodes::insert(std::size_t at, TCodePtr code) {
    if (!code) return;
    // Own codes come a few to a line: room grows by a quarter, not by doubling.
    if (owned_.size() == owned_.capacity() && !code->IsShared())
        owned_.reserve(owned_.size() + 1 + owned_.size() / 4);
    const Entry e = Keep(std::move(code));
    try {
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), e);
    } catch (...) {
        TCodePtr back = Release(e);
        Forget(e);
        throw;
    }
}

void TLineCodes::insert(std::size_t at, TCodeList&& codes) {
    TCodeList taken = std::move(codes);
    std::size_t own = 0;
    for (const auto& c : taken)
        if (c && !c->IsShared()) ++own;
    owned_.reserve(owned_.size() + own);
    if (entries_.size() + taken.size() > entries_.capacity())
        entries_.reserve(entries_.size() + taken.size());
    for (auto& c : taken) {
        if (!c) continue;
        insert(at++, std::move(c));
    }
}

TCodePtr TLineCodes::take(std::size_t index) {
    const Entry e = entries_[index];
    TCodePtr code = Release(e);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    Forget(e);
    return code;
}

TCodePtr TLineCodes::replace(std::size_t index, TCodePtr code) {
    if (!code) return code;
    const Entry old = entries_[index];
    TCodePtr back = Release(old);
    if ((old & kSharedBit) == 0 && !code->IsShared()) {
        owned_[old] = code.release();  // the new own code takes the old one's number
        return back;
    }
    entries_[index] = Keep(std::move(code));
    Forget(old);
    return back;
}

TCodeList TLineCodes::release() {
    TCodeList out;
    out.reserve(entries_.size());
    for (Entry e : entries_) out.push_back(Release(e));
    entries_.clear();
    owned_.clear();
    return out;
}

}  // namespace lyro
