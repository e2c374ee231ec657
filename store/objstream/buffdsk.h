#pragma once
// Block buffer between the stream file and its untyped file: many small reads and writes
// become block reads and writes; the logical position is tracked so the stream can note
// bookmark positions and jump back. A buffer size of 0 makes it a pass-through.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "store/objstream/dskfile.h"
#include "store/util/exception.h"

namespace lyro {

LYRO_DECLARE_EXCEPTION(EBuffDskError, Exception);

// Sees the bytes that pass between a buffer and its file, each run with the position in the file
// where it lies and whether it was written or read: what takes a fingerprint of bytes that are
// read or written anyway (TRegionPrint).
class TByteTap {
  public:
    virtual ~TByteTap() = default;
    virtual void See(std::int64_t pos, const unsigned char* bytes, std::size_t count,
                     bool written) = 0;
};

class TBuffDskObj {
  public:
    enum : std::uint8_t { kIdle = 0, kRead = 1, kWrite = 2 };

    // A size above 65535 leaves the object failed and ok false; 0 or less is unbuffered.
    TBuffDskObj(int bufSize, bool& ok);
    ~TBuffDskObj();  // frees the buffer; neither flushes nor closes the file
    TBuffDskObj(const TBuffDskObj&) = delete;
    TBuffDskObj& operator=(const TBuffDskObj&) = delete;

    // Back to the state of a new buffer of the same size, the memory kept: no mode, no file,
    // nothing buffered (what is buffered for writing is dropped, not written).
    void Restart();
    void SetMode(std::uint8_t newMode);
    void CheckMode(std::uint8_t wanted) const;
    void SetFile(TDskFile* f);
    void Read(void* dest, int count, int& got);
    void Write(const void* src, int count, int& written);
    bool Flush(bool discard);
    void Seek(std::int64_t pos);
    // Read mode: moves to pos with nothing read ahead kept, so what follows is read from the
    // file anew (bytes that may have changed since they were buffered).
    void SeekAnew(std::int64_t pos);
    // The logical position: asked for each object read, so inline.
    std::int64_t GetPos() const {
        if (bufSize_ == 0) return file_ != nullptr ? file_->Pos() : 0;
        if (mode_ == kWrite) return bufPos_ + lastIdx_;
        return nextIdx_ > 0 ? bufPos_ + nextIdx_ - 1 : bufPos_;
    }
    std::int64_t GetCurPos() const;
    std::int64_t GetFilePos() const;
    std::int64_t GetFileSize() const;

    std::uint8_t Mode() const { return mode_; }
    int BufSize() const { return bufSize_; }
    bool Failed() const { return failed_; }
    TDskFile* DskFile() const { return file_; }
    int NextIdx() const { return nextIdx_; }
    int LastIdx() const { return lastIdx_; }
    std::int64_t BufPos() const { return bufPos_; }

    static std::string ModeName(std::uint8_t mode);

    // The tap that sees every run of bytes read from the file or written to it from now on;
    // nullptr: none. Restart takes it off.
    void SetTap(TByteTap* tap) { tap_ = tap; }

    // The common case of Read and Write, served from the buffer without changing its state
    // beyond the index: false when the full operation is needed. One comparison each, with the
    // bytes left or the room kept up to date (readLeft_, writeRoom_): every stored value of an
    // open or a save comes through here.
    bool TryReadFast(void* dest, int count) {
        if (count <= 0 || readLeft_ <= count) return false;
        std::memcpy(dest, buffer_.get() + nextIdx_ - 1, static_cast<std::size_t>(count));
        nextIdx_ += count;
        readLeft_ -= count;
        return true;
    }
    // The next count bytes in the buffer itself, read as TryReadFast reads them (the position
    // moves past them); nullptr where TryReadFast would answer false.
    const unsigned char* TakeFast(int count) {
        if (count <= 0 || readLeft_ <= count) return nullptr;
        const unsigned char* p = buffer_.get() + nextIdx_ - 1;
        nextIdx_ += count;
        readLeft_ -= count;
        return p;
    }
    // The next byte in the buffer, not read (nullptr where TakeFast(1) would give nullptr).
    const unsigned char* PeekFast() const {
        if (mode_ != kRead || nextIdx_ == 0 || lastIdx_ - nextIdx_ + 1 <= 1) return nullptr;
        return buffer_.get() + nextIdx_ - 1;
    }
    bool TryWriteFast(const void* src, int count) {
        if (count <= 0 || count > writeRoom_) return false;
        std::memcpy(buffer_.get() + lastIdx_, src, static_cast<std::size_t>(count));
        lastIdx_ += count;
        writeRoom_ -= count;
        return true;
    }

  private:
    bool Usable(bool needFile) const;
    void EmptyReadBuffer();
    int Fill(int at);
    // Sets writeRoom_ and readLeft_ after a change of the mode, the buffer's size, what it holds
    // or the place in it.
    void SyncRoom() {
        writeRoom_ = mode_ == kWrite && bufSize_ > 0 ? bufSize_ - lastIdx_ : 0;
        readLeft_ = mode_ == kRead && nextIdx_ > 0 ? lastIdx_ - nextIdx_ + 1 : 0;
    }
    // The file's own read and write at its position, each run shown to the tap.
    std::size_t ReadDirect(unsigned char* dest, std::size_t count);
    void WriteDirect(const unsigned char* src, std::size_t count);
    int ReadBuffered(unsigned char* dest, int count);
    void WriteBuf();
    void WriteBuffered(const unsigned char* src, int count);

    std::uint8_t mode_ = kIdle;
    std::unique_ptr<unsigned char[]> buffer_;
    TDskFile* file_ = nullptr;
    int bufSize_ = 0;
    int nextIdx_ = 0;
    int lastIdx_ = 0;
    bool failed_ = false;
    std::int64_t bufPos_ = 0;
    TByteTap* tap_ = nullptr;
    // Write mode with a buffer: the bytes still free in it (bufSize_ - lastIdx_); else 0.
    int writeRoom_ = 0;
    // Read mode with bytes buffered: those not read yet (lastIdx_ - nextIdx_ + 1); else 0.
    int readLeft_ = 0;
};

}  // namespace lyro
