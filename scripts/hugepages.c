// Loaded into the test builds' compilers and linker (scripts/test): asks the kernel to back each
// large private anonymous mapping they make with huge pages where it can. g++ takes its collected
// memory straight from mmap in blocks of megabytes, outside the allocator, and a compile of a
// test unit writes two gigabytes of it; on a machine that hands out huge pages only to memory that
// asks for them, each of its 4 KB pages is a fault of its own. The mapping itself is unchanged:
// the request is advice, and where the kernel gives no huge pages it is ignored.
#define _GNU_SOURCE
#include <errno.h>
#include <stddef.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

// Mappings under a megabyte are left as they are. A huge page is 2 MB; larger mappings that lie
// side by side join into one area, which the kernel can fill with them.
enum { kLargeMapping = 1 << 20 };

// It makes the system call itself: finding the C library's mmap through dlsym may allocate, and
// the allocator maps its own memory through this very function.
void* mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
    void* p = (void*)syscall(SYS_mmap, addr, length, prot, flags, fd, offset);
    if (p != MAP_FAILED && (flags & MAP_ANONYMOUS) && (flags & MAP_PRIVATE) &&
        (prot & PROT_WRITE) && length >= kLargeMapping) {
        const int error = errno;
        madvise(p, length, MADV_HUGEPAGE);
        errno = error;
    }
    return p;
}

void* mmap64(void* addr, size_t length, int prot, int flags, int fd, off_t offset)
    __attribute__((alias("mmap")));
