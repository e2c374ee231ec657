#pragma once
// The code list of a line, held compactly: a line of a table report holds some eighty codes,
// most of them shared codes of the common store (codes.h). Each place of the list is two
// bytes: the shared code's number in the store, or the number of one of the line's own codes,
// whose pointers are kept apart in the same heap block. Read, the list looks like a list of
// code pointers: an element has get(), -> and *, and gives the code; nothing of it is null.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "print/engine/elements/codes.h"

namespace lyro {

// One place of a line's code list, as read.
class TCodeRef {
  public:
    explicit TCodeRef(TCodeBaseObj* code) : code_(code) {}
    TCodeBaseObj* get() const { return code_; }
    TCodeBaseObj* operator->() const { return code_; }
    TCodeBaseObj& operator*() const { return *code_; }
    explicit operator bool() const { return code_ != nullptr; }

  private:
    TCodeBaseObj* code_;
};

class TLineCodes {
  public:
    class const_iterator {
        struct Arrow {
            TCodeRef ref;
            const TCodeRef* operator->() const { return &ref; }
        };

      public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = TCodeRef;
        using difference_type = std::ptrdiff_t;
        using pointer = Arrow;
        using reference = TCodeRef;

        const_iterator() = default;
        const_iterator(const TLineCodes* list, std::size_t at) : list_(list), at_(at) {}
        TCodeRef operator*() const { return (*list_)[at_]; }
        Arrow operator->() const { return {**this}; }
        TCodeRef operator[](difference_type n) const {
            return (*list_)[static_cast<std::size_t>(static_cast<difference_type>(at_) + n)];
        }
        const_iterator& operator++() { return ++at_, *this; }
        const_iterator operator++(int) { return {list_, at_++}; }
        const_iterator& operator--() { return --at_, *this; }
        const_iterator operator--(int) { return {list_, at_--}; }
        const_iterator& operator+=(difference_type n) {
            at_ = static_cast<std::size_t>(static_cast<difference_type>(at_) + n);
            return *this;
        }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) {
            return a.at_ == b.at_;
        }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
            return a.at_ <=> b.at_;
        }

      private:
        const TLineCodes* list_ = nullptr;
        std::size_t at_ = 0;
    };
    using iterator = const_iterator;

    TLineCodes() = default;
    TLineCodes(const TLineCodes&) = delete;
    TLineCodes& operator=(const TLineCodes&) = delete;
    TLineCodes(TLineCodes&& other) noexcept;
    TLineCodes& operator=(TLineCodes&& other) noexcept;
    ~TLineCodes();

    std::size_t size() const { return block_ ? block_->Size : 0; }
    bool empty() const { return size() == 0; }
    TCodeRef operator[](std::size_t index) const { return TCodeRef(At(Entries()[index])); }
    TCodeRef front() const { return (*this)[0]; }
    TCodeRef back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    std::reverse_iterator<const_iterator> rbegin() const {
        return std::make_reverse_iterator(end());
    }
    std::reverse_iterator<const_iterator> rend() const {
        return std::make_reverse_iterator(begin());
    }

    // Room for count codes in all, own of them the list's own codes (else own codes get their
    // room as they come).
    void reserve(std::size_t count, std::size_t own = 0);
    // How many of the codes are the list's own (not shared).
    std::size_t own_count() const { return block_ ? block_->Owned : 0; }
    // Takes the code over and places it before index at (at most size()).
    void insert(std::size_t at, TCodePtr code);
    // Takes the codes over and places them, in order, before index at.
    void insert(std::size_t at, TCodeList&& codes);
    // Takes the code over and places it last: the way a line is built, a code at a time, so
    // the common case, with room left, is kept short.
    void push_back(TCodePtr code) {
        if (code && block_ && block_->Size < block_->Room) {
            if (code->IsShared()) {
                Entries()[block_->Size++] =
                    static_cast<Entry>(kSharedBit | code.release()->SharedNumber());
                return;
            }
            if (block_->Owned < block_->OwnedRoom) {
                Entries()[block_->Size++] = static_cast<Entry>(block_->Owned);
                Own()[block_->Owned++] = code.release();
                return;
            }
        }
        insert(size(), std::move(code));
    }
    // Takes the code at index out of the list (index below size()).
    TCodePtr take(std::size_t index);
    // Puts code at index (below size()) and hands the code that was there back.
    TCodePtr replace(std::size_t index, TCodePtr code);
    // Empties the list; its codes come back in order.
    TCodeList release();

  private:
    // A place: the shared code's number with the top bit set, else an own code's number.
    using Entry = std::uint16_t;
    static constexpr Entry kSharedBit = 0x8000;

    // The heap block: this head, the places (Size of Room, Room a multiple of 4), then the own
    // codes' pointers (Owned of OwnedRoom).
    struct Block {
        std::uint32_t Size, Room, Owned, OwnedRoom;
    };
    static_assert(sizeof(Block) % alignof(TCodeBaseObj*) == 0);

    Entry* Entries() const { return reinterpret_cast<Entry*>(block_ + 1); }
    TCodeBaseObj** Own() const {
        return reinterpret_cast<TCodeBaseObj**>(Entries() + block_->Room);
    }
    TCodeBaseObj* At(Entry e) const {
        return (e & kSharedBit) != 0 ? SharedCodeAt(static_cast<std::uint16_t>(e & ~kSharedBit))
                                     : Own()[e];
    }
    // Makes room for places more places and ownMore own codes; exact when exact, else with
    // room to grow.
    void Grow(std::size_t more, std::size_t ownMore, bool exact);
    Entry Keep(TCodePtr code);  // the place for code, taken over (room is there)
    void Forget(Entry e);       // an own code's number leaves the list of own codes
    void FreeAll() noexcept;

    Block* block_ = nullptr;  // nullptr while the list never held a code
};

}  // namespace lyro
