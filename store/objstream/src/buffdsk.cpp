/*
 * Puts one buffer between callers and a disk file, serving for read-ahead in read mode and for
 * pending output in write mode. bufPos_ is the file offset of the first buffer byte and lastIdx_
 * the number of bytes held; nextIdx_ is the 1-based place of the next unread byte, with 0 for
 * nothing buffered. Requests larger than the buffer go straight to the file, after the file has
 * been put at the logical position. An optional tap sees the bytes as they pass to or from the
 * file, not as callers ask for them. Set a file and a mode before moving data, and Flush to bring
 * pending bytes to the file.
 */
#include "store/objstream/buffdsk.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "store/objstream/dskfile.h"

namespace lyro {

// A size of 0 or less is valid and means no buffering. A size above 65535 or a failed allocation
// sets failed_, after which Usable refuses all work; the constructor itself does not throw for
// either.
TBuffDskObj::TBuffDskObj(int bufSize, bool& ok) {
    ok = true;
    if (bufSize > 65535) {
        failed_ = true;
        ok = false;
        return;
    }
    if (bufSize <= 0) return;
    buffer_.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(bufSize)]);
    if (!buffer_) {
        failed_ = true;
        ok = false;
        return;
    }
    bufSize_ = bufSize;
}

TBuffDskObj::~TBuffDskObj() = default;

std::string TBuffDskObj::ModeName(std::uint8_t mode) {
    switch (mode) {
        case kIdle:
            return "Idle mode";
        case kRead:
            return "Read mode";
        case kWrite:
            return "Write mode";
        default:
            return std::to_string(mode) + " mode";
    }
}

bool TBuffDskObj::Usable(bool needFile) const {
    return !failed_ && (!needFile || file_ != nullptr);
}

void TBuffDskObj::EmptyReadBuffer() {
    nextIdx_ = 0;
    lastIdx_ = 0;
    SyncRoom();
}

// Lets go of the file and tap without closing them and drops what is buffered, pending output
// included. The buffer and failed_ are kept, so an object that failed stays failed.
void TBuffDskObj::Restart() {
    mode_ = kIdle;
    tap_ = nullptr;
    file_ = nullptr;
    EmptyReadBuffer();
    bufPos_ = 0;
}

void TBuffDskObj::SetMode(std::uint8_t newMode) {
    if (newMode == mode_) return;
    if (mode_ == kWrite && newMode == kRead) {
        if (file_ != nullptr) file_->Seek(bufPos_);
    } else if (mode_ == kRead && newMode == kWrite) {
        // Writing goes on at the logical read position.
        std::int64_t pos = GetPos();
        // The position is taken first because emptying the buffer loses the index it rests on. The
        // file itself stands after the read-ahead, so it must be moved back before writing.
        EmptyReadBuffer();
        bufPos_ = pos;
        if (file_ != nullptr) file_->Seek(pos);
    }
    mode_ = newMode;
    SyncRoom();
}

void TBuffDskObj::CheckMode(std::uint8_t wanted) const {
    if (mode_ != wanted)
        throw EBuffDskError("TBuffDskObj.CheckMode:IS: " + ModeName(mode_) +
                            " Should be:" + ModeName(wanted));
}

void TBuffDskObj::SetFile(TDskFile* f) {
    if (f != file_) {
        EmptyReadBuffer();
        file_ = f;
        bufPos_ = f != nullptr ? f->Pos() : 0;
    }
}

// Reads into the buffer from index at up to its end, and returns how many bytes came, which is
// fewer at the end of the file.
int TBuffDskObj::Fill(int at) {
    const std::int64_t pos = file_->Pos();
    const int got =
        static_cast<int>(file_->Read(buffer_.get() + at, static_cast<std::size_t>(bufSize_ - at)));
    if (tap_ != nullptr && got > 0)
        tap_->See(pos, buffer_.get() + at, static_cast<std::size_t>(got), false);
    return got;
}

std::size_t TBuffDskObj::ReadDirect(unsigned char* dest, std::size_t count) {
    // Taken before the read, which moves the file on; the tap needs the offset where these bytes
    // began.
    const std::int64_t pos = file_->Pos();
    const std::size_t got = file_->Read(dest, count);
    if (tap_ != nullptr && got > 0) tap_->See(pos, dest, got, false);
    return got;
}

void TBuffDskObj::WriteDirect(const unsigned char* src, std::size_t count) {
    const std::int64_t pos = file_->Pos();
    file_->Write(src, count);
    if (tap_ != nullptr) tap_->See(pos, src, count, true);
}

// Needs count no larger than the buffer, which Read sees to. With a 10-byte buffer and reads of 4,
// the first fills it and sets nextIdx_ to 5, and the second finds 6 unread and sets it to 9. The
// third finds only 2, so it moves them to the front, reads up to 8 more behind them and starts
// again at index 1.
int TBuffDskObj::ReadBuffered(unsigned char* dest, int count) {
    CheckMode(kRead);
    int n;
    if (nextIdx_ == 0) {
        bufPos_ = file_->Pos();
        lastIdx_ = Fill(0);
        n = std::min(count, lastIdx_);
        std::memcpy(dest, buffer_.get(), static_cast<std::size_t>(n));
        nextIdx_ = n + 1;
    } else {
        int unread = lastIdx_ - nextIdx_ + 1;
        if (unread >= count) {
            std::memcpy(dest, buffer_.get() + nextIdx_ - 1, static_cast<std::size_t>(count));
            nextIdx_ += count;
            n = count;
        } else {
            std::memmove(buffer_.get(), buffer_.get() + nextIdx_ - 1,
                         static_cast<std::size_t>(unread));
            // Must come before Fill, which advances the file. In the 10-byte example the file is
            // at 10 with 2 bytes unread, so the buffer now begins at offset 8.
            bufPos_ = file_->Pos() - unread;
            lastIdx_ = unread + Fill(unread);
            n = std::min(count, lastIdx_);
            std::memcpy(dest, buffer_.get(), static_cast<std::size_t>(n));
            nextIdx_ = n + 1;
        }
    }
    // A used-up buffer is marked empty at once, so the next read starts with a fresh fill. This
    // also covers the end of the file, where n is 0 and nextIdx_ became 1.
    if (nextIdx_ > lastIdx_) {
        EmptyReadBuffer();
        bufPos_ = file_->Pos();
    }
    SyncRoom();
    return n;
}

void TBuffDskObj::Read(void* dest, int count, int& got) {
    got = 0;
    if (!Usable(true) || count <= 0) return;
    auto* d = static_cast<unsigned char*>(dest);
    if (bufSize_ == 0) {
        got = static_cast<int>(ReadDirect(d, static_cast<std::size_t>(count)));
    } else if (count > bufSize_) {
        // The read-ahead has left the file beyond the caller's place. With bufPos_ 100 and
        // nextIdx_ 5 the next byte wanted is at 104, and the direct read must start there.
        std::int64_t logical = nextIdx_ > 0 ? bufPos_ + nextIdx_ - 1 : file_->Pos();
        if (mode_ == kWrite) logical = GetPos();
        file_->Seek(logical);
        EmptyReadBuffer();
        got = static_cast<int>(ReadDirect(d, static_cast<std::size_t>(count)));
        bufPos_ = file_->Pos();
    } else {
        got = ReadBuffered(d, count);
    }
}

// Leaves lastIdx_ for the caller to clear once the write has succeeded. If the write throws, the
// bytes still count as pending.
void TBuffDskObj::WriteBuf() {
    file_->Seek(bufPos_);
    WriteDirect(buffer_.get(), static_cast<std::size_t>(lastIdx_));
    bufPos_ = file_->Pos();
}

void TBuffDskObj::WriteBuffered(const unsigned char* src, int count) {
    // With 8 of 10 bytes used, 4 more do not fit: the 8 are written out and the 4 start a new
    // buffer. Adding 2 fills it exactly, and it stays pending until the next write or a flush.
    if (count > bufSize_ - lastIdx_) {
        if (lastIdx_ > 0) WriteBuf();
        lastIdx_ = 0;
    }
    std::memcpy(buffer_.get() + lastIdx_, src, static_cast<std::size_t>(count));
    lastIdx_ += count;
    SyncRoom();
}

void TBuffDskObj::Write(const void* src, int count, int& written) {
    written = 0;
    CheckMode(kWrite);
    if (!Usable(true) || count <= 0) return;
    auto* s = static_cast<const unsigned char*>(src);
    if (bufSize_ == 0) {
        WriteDirect(s, static_cast<std::size_t>(count));
    } else if (count > bufSize_) {
        // Pending bytes precede these in the file, so they go out first; the flush also moves
        // bufPos_ to where the large block belongs.
        Flush(false);
        file_->Seek(bufPos_);
        WriteDirect(s, static_cast<std::size_t>(count));
        bufPos_ = file_->Pos();
    } else {
        WriteBuffered(s, count);
    }
    // Counts bytes accepted, which may still be in the buffer. A failed file write throws, so
    // there is no partial count.
    written = count;
}

// Returns true only when bytes were written. With discard the pending bytes are forgotten and the
// file goes back to where they would have begun.
bool TBuffDskObj::Flush(bool discard) {
    if (mode_ != kWrite || bufSize_ == 0 || !Usable(true) || lastIdx_ == 0) return false;
    if (discard) {
        lastIdx_ = 0;
        SyncRoom();
        file_->Seek(bufPos_);
        return false;
    }
    WriteBuf();
    lastIdx_ = 0;
    SyncRoom();
    return true;
}

void TBuffDskObj::Seek(std::int64_t pos) {
    if (!Usable(true)) return;
    if (bufSize_ == 0) {
        file_->Seek(pos);
        return;
    }
    if (mode_ == kWrite) Flush(false);
    // With bufPos_ 100 and 50 bytes held, place 120 gives nextIdx_ 21, while 150 is just past the
    // buffer and needs a real seek.
    if (mode_ == kRead && nextIdx_ > 0 && pos >= bufPos_ && pos < bufPos_ + lastIdx_) {
        // The place is in the buffer already: only the index moves.
        nextIdx_ = static_cast<int>(pos - bufPos_) + 1;
        SyncRoom();
        return;
    }
    file_->Seek(pos);
    EmptyReadBuffer();
    bufPos_ = pos;
}

// Emptying the buffer first keeps Seek from reusing it, so the next read takes the bytes from the
// file again.
void TBuffDskObj::SeekAnew(std::int64_t pos) {
    if (mode_ == kRead) EmptyReadBuffer();
    Seek(pos);
}

std::int64_t TBuffDskObj::GetCurPos() const {
    return mode_ == kIdle ? -1 : GetPos();
}

// The place of the file itself, which in read mode can be ahead of the caller's by the unread part
// of the buffer.
std::int64_t TBuffDskObj::GetFilePos() const {
    return file_ != nullptr ? file_->Pos() : -1;
}

std::int64_t TBuffDskObj::GetFileSize() const {
    return file_ != nullptr ? file_->Size() : -1;
}

}  // namespace lyro
