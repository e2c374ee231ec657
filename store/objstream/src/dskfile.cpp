/*
 * Wraps a file descriptor with a position of its own: Seek only sets pos_, and reads and writes
 * pass it to positioned calls, so the descriptor's kernel offset plays no part. Attach takes
 * ownership of the descriptor and Borrow does not, which decides whether Close closes it. Failures
 * are thrown as EInOutError with a code derived from errno. Process-wide counters can make reads
 * and writes fail on purpose.
 */
#include "store/objstream/dskfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "store/util/exception.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"

namespace lyro {

namespace {

// Shared by every TDskFile in the process. In the two budgets a negative value means no limit.
std::atomic<long long> g_writeBudget{-1};
std::atomic<long long> g_readBudget{-1};
std::atomic<long long> g_readFailures{-1};

[[noreturn]] void RaiseIo(const char* what, int err, bool writing) {
    int code = IoCodeFromErrno(err, writing);
    throw EInOutError(std::string(what) + ": I/O error " + std::to_string(code), code);
}

}  // namespace

void TDskFile::FailWritesAfter(long long bytes) {
    g_writeBudget.store(bytes);
}
void TDskFile::FailReadsAfter(long long reads, long long failing) {
    // The failure count is set before the budget that arms it, since Read looks at the budget
    // first. With reads 2 and failing 1, two reads pass, the third throws and the fourth passes
    // and disarms the counter. A negative failing keeps reads failing until this is called again.
    g_readFailures.store(failing);
    g_readBudget.store(reads);
}

TDskFile::~TDskFile() {
    Close();
}

void TDskFile::Attach(int fd) {
    Close();
    fd_ = fd;
    owns_ = true;
    pos_ = 0;
}

void TDskFile::Borrow(int fd) {
    Close();
    fd_ = fd;
    owns_ = false;
    pos_ = 0;
}

// The caller now has the descriptor and must close it if it was owned; the destructor will not.
int TDskFile::Release() {
    int fd = fd_;
    fd_ = -1;
    pos_ = 0;
    return fd;
}

void TDskFile::Close() {
    if (fd_ >= 0 && owns_) ::close(fd_);
    owns_ = true;
    fd_ = -1;
    pos_ = 0;
}

void TDskFile::Seek(std::int64_t pos) {
    if (fd_ < 0) RaiseIo("Seek", EBADF, false);
    if (pos < 0) RaiseIo("Seek", EINVAL, false);
    pos_ = pos;
}

std::int64_t TDskFile::Size() const {
    struct stat st {};
    if (fd_ < 0) RaiseIo("FileSize", EBADF, false);
    if (::fstat(fd_, &st) != 0) RaiseIo("FileSize", errno, false);
    return st.st_size;
}

std::size_t TDskFile::Read(void* dest, std::size_t count) {
    if (fd_ < 0) RaiseIo("Read", EBADF, false);
    long long budget = g_readBudget.load();
    if (budget > 0) {
        g_readBudget.store(budget - 1);
    } else if (budget == 0) {
        long long failing = g_readFailures.load();
        if (failing == 0) {
            g_readBudget.store(-1);
        } else {
            if (failing > 0) g_readFailures.store(failing - 1);
            RaiseIo("Read", EIO, false);
        }
    }
    auto* p = static_cast<unsigned char*>(dest);
    std::size_t got = 0;
    while (got < count) {
        ssize_t n = Fs().PRead(fd_, p + got, count - got, pos_ + static_cast<std::int64_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseIo("Read", errno, false);
        }
        // End of file: the count returned is then short, and 0 when pos_ is at or past the end.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Moved only after the whole loop, so a read that throws leaves the position where it was.
    pos_ += static_cast<std::int64_t>(got);
    return got;
}

void TDskFile::Write(const void* src, std::size_t count) {
    if (fd_ < 0) RaiseIo("Write", EBADF, true);
    long long budget = g_writeBudget.load();
    if (budget >= 0) {
        // The whole block is refused before a byte is written. With a budget of 100, a write of 60
        // leaves 40, and a write of 50 then fails and sets the budget to 0.
        if (static_cast<long long>(count) > budget) {
            g_writeBudget.store(0);
            RaiseIo("Write", ENOSPC, true);
        }
        g_writeBudget.store(budget - static_cast<long long>(count));
    }
    auto* p = static_cast<const unsigned char*>(src);
    std::size_t done = 0;
    while (done < count) {
        ssize_t n =
            Fs().PWrite(fd_, p + done, count - done, pos_ + static_cast<std::int64_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            RaiseIo("Write", errno, true);
        }
        // No progress without an error is treated as a full disk; otherwise the loop would never
        // end.
        if (n == 0) RaiseIo("Write", ENOSPC, true);
        done += static_cast<std::size_t>(n);
    }
    pos_ += static_cast<std::int64_t>(done);
}

void TDskFile::Truncate(std::int64_t size) {
    if (fd_ < 0) RaiseIo("Truncate", EBADF, true);
    if (::ftruncate(fd_, size) != 0) RaiseIo("Truncate", errno, true);
}

void TDskFile::Sync() {
    if (fd_ < 0) RaiseIo("Sync", EBADF, true);
    if (Fs().Fsync(fd_) != 0) RaiseIo("Sync", errno, true);
}

}  // namespace lyro
