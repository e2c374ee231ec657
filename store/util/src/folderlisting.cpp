/*
 * Lists a folder's entries straight from getdents64, a buffer at a time. Next hands out one record
 * per call and refills the buffer once at_ reaches end_. It returns false both at the end and on
 * failure, and error_ tells the two apart and stops later calls. The listing closes fd_ when
 * destroyed.
 */
#include "store/util/folderlisting.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace lyro {

int OpenFolder(const char* path) {
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

FolderListing::~FolderListing() {
    if (fd_ >= 0) ::close(fd_);
}

bool FolderListing::Next(std::string_view& name, unsigned char& type) {
    if (fd_ < 0 || error_ != 0) return false;
    if (at_ == end_) {
        ssize_t n = 0;
        do {
            n = ::getdents64(fd_, buffer_, sizeof buffer_);
        } while (n < 0 && errno == EINTR);
        if (n <= 0) {
            if (n < 0) error_ = errno != 0 ? errno : EIO;
            return false;
        }
        at_ = 0;
        end_ = static_cast<std::size_t>(n);
    }
    // Each record: its inode, the next one's offset, its length, its type, then its name
    // ending in a zero byte.
    const char* record = buffer_ + at_;
    unsigned short length = 0;
    std::memcpy(&length, record + offsetof(struct dirent64, d_reclen), sizeof length);
    type = static_cast<unsigned char>(record[offsetof(struct dirent64, d_type)]);
    // Points into buffer_, so a later refill overwrites it; copy a name to keep it.
    name = std::string_view(record + offsetof(struct dirent64, d_name));
    at_ += length;
    return true;
}

}  // namespace lyro
