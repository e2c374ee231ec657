// Operations on a closed stream file. Each one opens the file exclusively, builds the new
// contents in a sibling file from the old file's own structure (header, tail position,
// bookmark positions) and renames it over the old one while still holding the old file, so a
// failure at any point leaves the old file byte for byte as it was.
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "store/objstream/bookmarks.h"
#include "store/objstream/buffdsk.h"
#include "store/objstream/dskfile.h"
#include "store/objstream/strmdsk.h"
#include "store/util/fileshare.h"

namespace lyro {

namespace {

// Copies the bytes [from, to) of src to the end of dest.
void CopyRange(TDskFile& src, TDskFile& dest, std::int64_t from, std::int64_t to) {
    std::vector<unsigned char> chunk(1 << 18);
    src.Seek(from);
    while (from < to) {
        std::size_t want = static_cast<std::size_t>(
            std::min<std::int64_t>(to - from, static_cast<std::int64_t>(chunk.size())));
        std::size_t got = src.Read(chunk.data(), want);
        if (got == 0) throw EInOutError("Read: I/O error 100", 100);
        dest.Write(chunk.data(), got);
        from += static_cast<std::int64_t>(got);
    }
}

// Restores a setting of the stream when the operation ends, however it ends.
template <class T>
class Restore {
  public:
    Restore(T& slot, T value) : slot_(slot), saved_(slot) { slot = value; }
    ~Restore() {
        if (active_) slot_ = saved_;
    }
    void Keep() { active_ = false; }

  private:
    T& slot_;
    T saved_;
    bool active_ = true;
};

}  // namespace

std::string TStrmDskObj::ReadHeaderFile(const std::string& fileName) {
    OpenReadStrm(fileName);
    try {
        std::string s = ReadHeaderStr();
        Close();
        return s;
    } catch (...) {
        ReleaseFiles();
        throw;
    }
}

std::unique_ptr<TStrmBookMarkHeader> TStrmDskObj::ReadBookMarkHeaderFile(
    const std::string& fileName, const std::string& name) {
    OpenReadStrm(fileName);
    std::unique_ptr<TStrmBookMarkHeader> h = ReadBookMarkHeader(name);
    ReleaseFiles();
    return h;
}

void TStrmDskObj::UpdateHeaderStr(const std::string& fileName, const std::string& userStr) {
    Restore<std::uint8_t> share(ShareMode, 11);
    Restore<std::uint16_t> bufSize(BufferSize, 0);
    OpenReadStrm(fileName);
    try {
        Read(Header.Bytes.data(), TStrmHeadRec::kSize);
        Header.SetUserStr(userStr);
        TDskFile& src = *file_;
        std::unique_ptr<TDskFile> keepSrc = std::move(file_);
        buffer_.reset();
        struct stat st {};
        int modeFrom = ::fstat(src.Fd(), &st) == 0 ? static_cast<int>(st.st_mode) : -1;
        StartTempFile(original_->OpenedPath(), modeFrom);
        mode_ = kWriteMode;
        file_->Write(Header.Bytes.data(), TStrmHeadRec::kSize);
        if (fileSizeAtOpen_ > TStrmHeadRec::kSize)
            CopyRange(src, *file_, TStrmHeadRec::kSize, fileSizeAtOpen_);
        keepSrc.reset();
        CommitWrite();
    } catch (...) {
        DiscardAndRethrow();
    }
}

bool TStrmDskObj::UpdateBookMarkExt(const std::string& fileName, const std::string& name,
                                    TStrmBookMarkHeader* header, TObjStrmBase& block) {
    if (mode_ != kClosed) throw ESDIsOpen("TStrmDskObj.UpdateBookMarkExt: Not in closed mode");
    ShareMode = 11;  // stays so afterwards
    return EditBookMark(fileName, "TStrmDskObj.UpdateBookMarkExt", name, false, header, &block);
}

bool TStrmDskObj::UpdateBookMark(const std::string& fileName, const std::string& name,
                                 TObjStrmBase& block) {
    return UpdateBookMarkExt(fileName, name, nullptr, block);
}

bool TStrmDskObj::DeleteBookMark(const std::string& fileName, const std::string& name) {
    if (mode_ != kClosed) throw ESDIsOpen("TStrmDskObj.DeleteBookMark: Not in closed mode");
    Restore<std::uint8_t> share(ShareMode, 11);
    return EditBookMark(fileName, "TStrmDskObj.DeleteBookMark", name, true, nullptr, nullptr);
}

bool TStrmDskObj::EditBookMark(const std::string& fileName, const char* meth,
                               const std::string& name, bool remove, TStrmBookMarkHeader* header,
                               TObjStrmBase* block) {
    OpenReadStrm(fileName);
    try {
        // The layout comes from the file's own structure: the tail position the trailer at the
        // very end names, and the bookmark positions checked against it when the tail was read.
        // A trailer or tail that could not be read must not pass for a file without bookmarks:
        // new blocks appended after a damaged file's bytes would hide what it held.
        RaiseReadIOError();
        if (tailDamaged_)
            throw ESDLoadError(
                std::string(meth) + (tailPos_ >= 0 ? ": Damaged tail at " + std::to_string(tailPos_)
                                                   : std::string(": No tail")),
                TStrmTail::kId);
        const std::int64_t contentEnd = tailPos_ >= 0 ? tailPos_ : fileSizeAtOpen_;
        TStrmBookMarks& marks = tail_->BookMarks();
        int index = marks.IndexOf(name);
        if (remove && index < 0) {
            ReleaseFiles();
            return false;
        }
        std::int64_t cutPos = contentEnd;
        std::int64_t cutLen = 0;
        std::int16_t tag = 0;
        if (index >= 0) {
            std::unique_ptr<TStrmBookMark> old;
            marks.Delete(index, cutLen, false, true, &old);
            if (cutLen == -1) cutLen = contentEnd - old->Pos;  // the last block runs up to the tail
            cutPos = old->Pos;
            tag = old->Tag;
            // A block never begins inside the header: cutting there would lose the header.
            if (cutPos < TStrmHeadRec::kSize || cutLen < 0 || cutPos + cutLen > contentEnd)
                throw ESDLoadError(std::string(meth) + ": Damaged bookmark " + name,
                                   TStrmBookMark::kId);
        }

        std::unique_ptr<TDskFile> src = std::move(file_);
        buffer_.reset();
        struct stat st {};
        int modeFrom = ::fstat(src->Fd(), &st) == 0 ? static_cast<int>(st.st_mode) : -1;
        StartTempFile(original_->OpenedPath(), modeFrom);
        mode_ = kWriteMode;
        CopyRange(*src, *file_, 0, cutPos);
        CopyRange(*src, *file_, cutPos + cutLen, contentEnd);
        src.reset();
        MakeBuffer(TBuffDskObj::kWrite);
        buffer_->Seek(file_->Pos());
        if (!remove) {
            AddBookMark(tag, name);
            if (header != nullptr) {
                header->SetBookMarkStr(name);
                header->Store(*this);
            }
            block->Store(*this);
        }
        Close();  // writes the tail and the trailer, then puts the new file in place
        return true;
    } catch (...) {
        DiscardAndRethrow();
    }
}

std::int64_t CutFileRegion(TDskFile& file, std::int64_t pos, std::int64_t len) {
    std::int64_t size = file.Size();
    unsigned char chunk[4096];
    std::size_t n;
    do {
        file.Seek(pos + len);
        n = file.Read(chunk, sizeof chunk);
        file.Seek(pos);
        try {
            file.Write(chunk, n);
        } catch (const EInOutError&) {
            throw ECFOnWrite("BlockWrite error: M<>N");
        }
        pos += static_cast<std::int64_t>(n);
    } while (n == sizeof chunk);
    file.Truncate(size - len);
    return len;
}

}  // namespace lyro
