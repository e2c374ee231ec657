/*
 * Hashes bytes fed in pieces through one XXH3 state into a 128-bit value.
 */
#include "store/util/bytehash.h"

#include <xxhash.h>
#if defined(__x86_64__) && __has_include(<xxh_x86dispatch.h>)
#include <xxh_x86dispatch.h>
#endif

#include <new>

namespace lyro {

ByteHash::ByteHash() : state_(XXH3_createState()) {
    if (state_ == nullptr) throw std::bad_alloc();
    // A newly created state must be reset before its first update.
    XXH3_128bits_reset(state_);
}

ByteHash::~ByteHash() {
    XXH3_freeState(state_);
}

void ByteHash::Add(const void* bytes, std::size_t count) {
    XXH3_128bits_update(state_, bytes, count);
}

ByteHash::Digest ByteHash::Value() const {
    // The digest leaves the state unchanged, so Add may continue afterwards.
    const XXH128_hash_t hash = XXH3_128bits_digest(state_);
    return {hash.low64, hash.high64};
}

}  // namespace lyro
