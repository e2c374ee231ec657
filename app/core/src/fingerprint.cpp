// File fingerprints: the size and the XXH3 128-bit hash of a file's bytes.
#include "app/core/fingerprint.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <new>

#include "store/util/fileops.h"

namespace lyro::app {

namespace {

// Two 64-bit halves of 16 hex digits each.
constexpr std::size_t kHexDigits = 32;
constexpr std::size_t kReadBlock = 256 * 1024;
constexpr std::size_t kSmallestBlock = 4096;

bool IsLowerHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

// The size is counted along with the hash, so it tells the bytes actually read, not what the file
// system reported.
void Fingerprint::Add(const void* bytes, std::size_t count) {
    hash_.Add(bytes, count);
    size_ += count;
}

// The size in decimal, a colon and the hash, high half first, padded with zeros so that its length
// is fixed. The longest text is 20 + 1 + 32 characters, which fits the buffer with its end mark.
std::string Fingerprint::Text() const {
    const ByteHash::Digest hash = hash_.Value();
    char text[64];
    std::snprintf(text, sizeof text, "%llu:%016llx%016llx", static_cast<unsigned long long>(size_),
                  static_cast<unsigned long long>(hash.High),
                  static_cast<unsigned long long>(hash.Low));
    return text;
}

std::string FileFingerprint(const std::string& path) {
    // O_NONBLOCK keeps the open from waiting on a named pipe without a writer; the S_ISREG test
    // then turns away whatever is no regular file.
    const int fd = Fs().Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? kNoFile : kUnreadableFile;
    struct Closer {
        // Closes the descriptor on each return below.
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return kUnreadableFile;
    // A customer's file is read whole in one piece of its own size (one byte more: a file that
    // grew meanwhile is read on); only a large file in pieces of kReadBlock.
    const std::size_t block =
        std::min(kReadBlock, std::max(kSmallestBlock, static_cast<std::size_t>(st.st_size) + 1));
    // A file of 100 bytes gets a block of 4096, one of 10000 bytes a block of 10001, and one of 1
    // MB the upper limit of 262144.
    const std::unique_ptr<unsigned char[]> buffer(new unsigned char[block]);
    return FingerprintOfOpen(fd, buffer.get(), block);
}

// Reads from offset 0 with pread, so the descriptor's own position neither matters nor moves. The
// caller keeps ownership of fd and buffer, and block must be above 0, since a read of no bytes
// looks like the end of the file.
std::string FingerprintOfOpen(int fd, void* buffer, std::size_t block) {
    Fingerprint print;
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, buffer, block, at);
        // An interrupted read is repeated at the same offset, as nothing has been added yet.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return kUnreadableFile;
        if (n == 0) break;
        print.Add(buffer, static_cast<std::size_t>(n));
        at += n;
    }
    return print.Text();
}

long long SizeOfFingerprint(const std::string& print) {
    // The two markers pass IsFingerprintText but carry no size, so they are sorted out before the
    // digits are converted. A text starting "120:" gives 120.
    if (!IsFingerprintText(print) || print == kNoFile || print == kUnreadableFile) return -1;
    return std::stoll(print.substr(0, print.find(':')));
}

bool IsFingerprintText(const std::string& text) {
    if (text == kNoFile || text == kUnreadableFile) return true;
    const std::size_t colon = text.find(':');
    // At least one digit must precede the colon, and exactly 32 characters must follow it.
    if (colon == 0 || colon == std::string::npos || text.size() != colon + 1 + kHexDigits)
        return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    for (std::size_t i = colon + 1; i < text.size(); ++i)
        if (!IsLowerHex(text[i])) return false;
    return true;
}

}  // namespace lyro::app
