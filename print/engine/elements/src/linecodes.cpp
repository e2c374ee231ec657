// The compact code list of a line: two bytes a place, own codes' pointers in the same block.
#include "print/engine/elements/linecodes.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace lyro {

TLineCodes::TLineCodes(TLineCodes&& other) noexcept
    : block_(std::exchange(other.block_, nullptr)) {}

TLineCodes& TLineCodes::operator=(TLineCodes&& other) noexcept {
    if (this != &other) {
        FreeAll();
        block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
}

TLineCodes::~TLineCodes() {
    FreeAll();
}

void TLineCodes::FreeAll() noexcept {
    if (!block_) return;
    for (std::uint32_t i = 0; i < block_->Owned; ++i) TCodeDelete()(Own()[i]);
    ::operator delete(block_);
    block_ = nullptr;
}

void TLineCodes::Grow(std::size_t more, std::size_t ownMore, bool exact) {
    const std::size_t size = this->size();
    const std::size_t owned = block_ ? block_->Owned : 0;
    const std::size_t room = block_ ? block_->Room : 0;
    const std::size_t ownedRoom = block_ ? block_->OwnedRoom : 0;
    if (size + more <= room && owned + ownMore <= ownedRoom) return;
    // Places are counted in 32 bits, own codes in the 15 bits of a place: far beyond what a
    // line's 16-bit code index can reach, but a list is never allowed to wrap them round.
    if (size + more > 0xFFFFFFF0u || owned + ownMore > kSharedBit)
        throw std::length_error("A print line holds too many codes");
    std::size_t newRoom = std::max(room, size + more);
    std::size_t newOwnedRoom = std::max(ownedRoom, owned + ownMore);
    if (!exact) {
        // One code at a time: both grow as a vector does.
        if (size + more > room) newRoom = std::max(newRoom, room * 2);
        if (owned + ownMore > ownedRoom) newOwnedRoom = std::max(newOwnedRoom, owned * 2);
        newOwnedRoom = std::min<std::size_t>(newOwnedRoom, kSharedBit);
    } else {
        newOwnedRoom = owned + ownMore;  // a finished line keeps no spare room
    }
    newRoom = (newRoom + 3) / 4 * 4;  // the pointers after the places stay aligned
    auto* fresh = static_cast<Block*>(::operator new(
        sizeof(Block) + newOwnedRoom * sizeof(TCodeBaseObj*) + newRoom * sizeof(Entry)));
    fresh->Size = static_cast<std::uint32_t>(size);
    fresh->Room = static_cast<std::uint32_t>(newRoom);
    fresh->Owned = static_cast<std::uint32_t>(owned);
    fresh->OwnedRoom = static_cast<std::uint32_t>(newOwnedRoom);
    if (block_) {
        auto* entries = reinterpret_cast<Entry*>(fresh + 1);
        std::memcpy(entries, Entries(), size * sizeof(Entry));
        std::memcpy(reinterpret_cast<TCodeBaseObj**>(entries + newRoom), Own(),
                    owned * sizeof(TCodeBaseObj*));
        ::operator delete(block_);
    }
    block_ = fresh;
}

void TLineCodes::reserve(std::size_t count, std::size_t own) {
    const std::size_t owned = own_count();
    if (count > size() || own > owned)
        Grow(count > size() ? count - size() : 0, own > owned ? own - owned : 0, false);
}

TLineCodes::Entry TLineCodes::Keep(TCodePtr code) {
    if (code->IsShared()) {
        const auto e = static_cast<Entry>(kSharedBit | code->SharedNumber());
        code.release();  // the store keeps it
        return e;
    }
    const auto e = static_cast<Entry>(block_->Owned);
    Own()[block_->Owned++] = code.release();
    return e;
}

void TLineCodes::Forget(Entry e) {
    if ((e & kSharedBit) != 0) return;
    TCodeBaseObj** own = Own();
    std::memmove(own + e, own + e + 1, (block_->Owned - e - 1) * sizeof(TCodeBaseObj*));
    --block_->Owned;
    Entry* entries = Entries();
    for (std::uint32_t i = 0; i < block_->Size; ++i)
        if ((entries[i] & kSharedBit) == 0 && entries[i] > e) --entries[i];
}

void TLineCodes::insert(std::size_t at, TCodePtr code) {
    if (!code) return;
    const bool own = !code->IsShared();
    if (!block_ || block_->Size == block_->Room || (own && block_->Owned == block_->OwnedRoom))
        Grow(1, own ? 1 : 0, false);
    const Entry e = Keep(std::move(code));
    Entry* entries = Entries();
    if (at < block_->Size)
        std::memmove(entries + at + 1, entries + at, (block_->Size - at) * sizeof(Entry));
    entries[at] = e;
    ++block_->Size;
}

void TLineCodes::insert(std::size_t at, TCodeList&& codes) {
    TCodeList taken = std::move(codes);
    std::size_t count = 0, own = 0;
    for (const auto& c : taken)
        if (c) {
            ++count;
            if (!c->IsShared()) ++own;
        }
    if (count == 0) return;
    // Room for exactly what comes: a line's codes are mostly added in a few runs, and a
    // finished line holds no spare room.
    Grow(count, own, true);
    Entry* entries = Entries();
    std::memmove(entries + at + count, entries + at, (block_->Size - at) * sizeof(Entry));
    for (auto& c : taken)
        if (c) entries[at++] = Keep(std::move(c));
    block_->Size += static_cast<std::uint32_t>(count);
}

TCodePtr TLineCodes::take(std::size_t index) {
    Entry* entries = Entries();
    const Entry e = entries[index];
    TCodePtr code(At(e));
    std::memmove(entries + index, entries + index + 1, (block_->Size - index - 1) * sizeof(Entry));
    --block_->Size;
    Forget(e);
    return code;
}

TCodePtr TLineCodes::replace(std::size_t index, TCodePtr code) {
    if (!code) return code;
    Grow(0, code->IsShared() ? 0 : 1, false);
    const Entry old = Entries()[index];
    TCodePtr back(At(old));
    if ((old & kSharedBit) == 0 && !code->IsShared()) {
        Own()[old] = code.release();  // the new own code takes the old one's number
        return back;
    }
    Entries()[index] = Keep(std::move(code));
    Forget(old);
    return back;
}

TCodeList TLineCodes::release() {
    TCodeList out;
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) out.push_back(TCodePtr((*this)[i].get()));
    ::operator delete(block_);  // the codes are handed over
    block_ = nullptr;
    return out;
}

}  // namespace lyro
