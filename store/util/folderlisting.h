#pragma once
// A folder's entries read straight from the system into a buffer of the listing's own, with no
// allocation per listing (opendir(3) allocates a buffer of 32 KB for each one).
#include <cstddef>
#include <string_view>

namespace lyro {

// Opens a folder to be listed: a descriptor, or -1 with errno (ENOTDIR for a file).
int OpenFolder(const char* path);

class FolderListing {
  public:
    // Takes over fd, as OpenFolder opened it, and closes it at the end; with a negative fd the
    // listing is empty.
    explicit FolderListing(int fd) noexcept : fd_(fd) {}
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    // The next entry's name and type (a DT_ value of <dirent.h>), "." and ".." included as the
    // system lists them; the name lasts until the next call. False at the end, or where a read
    // failed: Error then gives its errno.
    bool Next(std::string_view& name, unsigned char& type);
    int Error() const { return error_; }

  private:
    int fd_;
    int error_ = 0;
    std::size_t at_ = 0;
    std::size_t end_ = 0;
    alignas(8) char buffer_[16384];
};

}  // namespace lyro
