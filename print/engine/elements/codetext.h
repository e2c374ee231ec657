#pragma once
// The text of a text code in 24 bytes: up to 20 bytes held in place, a longer text in a heap
// block of its exact size. A table report holds one text code per cell, so the size of a
// text code is paid once a cell (a std::string alone is 32 bytes).
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lyro {

class TCodeText {
  public:
    TCodeText() = default;
    explicit TCodeText(std::string_view text) { Assign(text); }
    TCodeText(const TCodeText& other) { Assign(other.View()); }
    TCodeText& operator=(const TCodeText& other) {
        if (this != &other) Assign(other.View());
        return *this;
    }
    ~TCodeText() { delete[] Heap(); }

    std::string_view View() const { return {size_ > kInPlace ? Heap() : place_, size_}; }
    bool empty() const { return size_ == 0; }
    // Replaces the text; text may be a view of this text itself.
    void Assign(std::string_view text);

  private:
    static constexpr std::size_t kInPlace = 20;
    // The heap block of a longer text, its pointer kept in the first bytes of place_.
    char* Heap() const {
        if (size_ <= kInPlace) return nullptr;
        char* p = nullptr;
        std::memcpy(&p, place_, sizeof p);
        return p;
    }

    char place_[kInPlace] = {};
    std::uint32_t size_ = 0;
};

}  // namespace lyro
