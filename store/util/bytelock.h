#pragma once
// One byte of a file as the subject of a record lock: the marks by which this system's programs
// tell each other a file's state lie on single bytes far past any content of the file.
#include <fcntl.h>

namespace lyro {

// The record lock of `type` (F_RDLCK, F_WRLCK or F_UNLCK) on the one byte at `at`, for fcntl's
// F_OFD_SETLK and F_OFD_GETLK.
inline struct flock OneByteLock(short type, off_t at) {
    struct flock fl {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = at;
    fl.l_len = 1;
    return fl;
}

}  // namespace lyro
