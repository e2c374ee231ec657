// The plain system calls behind FileOps, and the slot that holds the installed ones.
#include "store/util/fileops.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace lyro {
namespace {

FileOps g_plain;
FileOps* g_installed = &g_plain;

}  // namespace

int FileOps::Open(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

int FileOps::OpenNew(const char* path, int flags, mode_t mode) {
    return ::open(path, flags, mode);
}

ssize_t FileOps::PWrite(int fd, const void* buf, size_t count, off_t offset) {
    return ::pwrite(fd, buf, count, offset);
}

int FileOps::Fsync(int fd) {
    return ::fsync(fd);
}

int FileOps::Rename(const char* from, const char* to) {
    return ::rename(from, to);
}

FileOps& Fs() {
    return *g_installed;
}

ScopedFileOps::ScopedFileOps(FileOps& ops) : previous_(g_installed) {
    g_installed = &ops;
}

ScopedFileOps::~ScopedFileOps() {
    g_installed = previous_;
}

}  // namespace lyro
