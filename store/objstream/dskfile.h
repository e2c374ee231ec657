#pragma once
// An open untyped file (record size 1): a descriptor with a tracked position. Errors raise
// EInOutError with the input-output result code (store/util/iocode.h).
#include <cstddef>
#include <cstdint>

namespace lyro {

class TDskFile {
  public:
    TDskFile() = default;
    explicit TDskFile(int fd) : fd_(fd) {}
    ~TDskFile();
    TDskFile(const TDskFile&) = delete;
    TDskFile& operator=(const TDskFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    // Takes over fd (closing any open one); Release hands it back without closing.
    void Attach(int fd);
    // Works on fd that somebody else keeps open (and closes).
    void Borrow(int fd);
    int Release();
    void Close();

    std::int64_t Pos() const { return pos_; }
    void Seek(std::int64_t pos);
    std::int64_t Size() const;
    // Reads up to count bytes at the position; fewer at the end of the file.
    std::size_t Read(void* dest, std::size_t count);
    // Writes all count bytes at the position.
    void Write(const void* src, std::size_t count);
    void Truncate(std::int64_t size);
    void Sync();

    // Test hook: after `bytes` more bytes have been written by any TDskFile, every write fails
    // as on a full disk (code 101). A negative value switches the hook off.
    static void FailWritesAfter(long long bytes);
    // Test hook: after `reads` more reads by any TDskFile, the next `failing` reads (all of
    // them when negative) fail with an input-output error, as on a broken disk or share. A
    // negative `reads` switches the hook off.
    static void FailReadsAfter(long long reads, long long failing = -1);

  private:
    int fd_ = -1;
    bool owns_ = true;
    std::int64_t pos_ = 0;
};

}  // namespace lyro
