#pragma once
// What a file holds, told in a few bytes so that a command can say later whether the file is
// still what it saw, or what it copied there: the file's size and a 128-bit XXH3 hash of its
// bytes (xxHash, a hash made for checking data at the speed it is read). A copy hashes the
// bytes it copies as it reads them (Fingerprint), so no file is read once more for its
// fingerprint.
#include <cstddef>
#include <cstdint>
#include <string>

#include "store/util/bytehash.h"

namespace lyro::app {

// The fingerprint of a missing file, and of one that cannot be read.
inline constexpr const char* kNoFile = "-";
inline constexpr const char* kUnreadableFile = "?";

// The bytes of a file added as they are read, in order; Text gives the fingerprint of them all.
class Fingerprint {
  public:
    void Add(const void* bytes, std::size_t count);
    // "<size>:<32 hex digits>" of the bytes added so far.
    std::string Text() const;

  private:
    ByteHash hash_;
    std::uint64_t size_ = 0;
};

// What the file holds: kNoFile when there is none (or a folder on its path is no folder),
// kUnreadableFile when it is no regular file or cannot be read, else Fingerprint's text of
// its bytes. Read without waiting for another user's lock.
std::string FileFingerprint(const std::string& path);

// The fingerprint of what the open file fd holds, read from its start in blocks of block bytes
// through buffer: kUnreadableFile when a read fails.
std::string FingerprintOfOpen(int fd, void* buffer, std::size_t block);

// The size a fingerprint gives, or -1 for kNoFile, kUnreadableFile and any other text.
long long SizeOfFingerprint(const std::string& print);

// Whether a text is a fingerprint of this kind, kNoFile or kUnreadableFile (a fingerprint of
// another kind, such as an earlier edition's, cannot be compared with one of these).
bool IsFingerprintText(const std::string& text);

}  // namespace lyro::app
