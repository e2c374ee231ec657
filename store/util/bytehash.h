#pragma once
// The one hash the system uses to tell whether bytes are still those it saw: the 128-bit XXH3 of
// the system's xxHash library, a hash made for checking data at the speed it is read (on x86-64
// the library picks the widest vector unit the processor has). File fingerprints and the proofs
// of where a stored block ends both take it from here.
#include <cstddef>
#include <cstdint>

struct XXH3_state_s;

namespace lyro {

// The hash of bytes added in order, as they are read.
class ByteHash {
  public:
    struct Digest {
        std::uint64_t Low = 0;
        std::uint64_t High = 0;
        bool operator==(const Digest&) const = default;
    };
    // Throws std::bad_alloc when the library cannot make its state.
    ByteHash();
    ~ByteHash();
    ByteHash(const ByteHash&) = delete;
    ByteHash& operator=(const ByteHash&) = delete;
    void Add(const void* bytes, std::size_t count);
    // The hash of every byte added so far.
    Digest Value() const;

  private:
    XXH3_state_s* state_;
};

}  // namespace lyro
