// Operations on a closed stream file. Each one opens the file exclusively, builds the new
// contents in a sibling file from the old file's own structure (header, tail position,
// bookmark positions) and renames it over the old one while still holding the old file, so a
// failure at any point leaves the old file byte for byte as it was. An edit of several blocks
// is one such rewrite; the one-block edits are its one-element case.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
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

// Whether the len bytes at from of the old file equal those at at of the stream's file.
bool SameBytes(TDskFile& old, std::int64_t from, TStrmDskObj& strm, std::int64_t at,
               std::int64_t len) {
    std::vector<unsigned char> a(1 << 16), b(1 << 16);
    old.Seek(from);
    strm.Buffer()->Seek(at);
    while (len > 0) {
        const std::size_t n = static_cast<std::size_t>(
            std::min<std::int64_t>(len, static_cast<std::int64_t>(a.size())));
        if (old.Read(a.data(), n) != n) return false;
        if (strm.Read(b.data(), static_cast<int>(n)) != static_cast<int>(n)) return false;
        if (std::memcmp(a.data(), b.data(), n) != 0) return false;
        len -= static_cast<std::int64_t>(n);
    }
    return true;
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
    TStrmEdit edit;
    edit.Blocks.push_back({name, header, &block});
    return EditBlocks(fileName, "TStrmDskObj.UpdateBookMarkExt", edit, nullptr);
}

bool TStrmDskObj::UpdateBookMark(const std::string& fileName, const std::string& name,
                                 TObjStrmBase& block) {
    return UpdateBookMarkExt(fileName, name, nullptr, block);
}

bool TStrmDskObj::DeleteBookMark(const std::string& fileName, const std::string& name) {
    if (mode_ != kClosed) throw ESDIsOpen("TStrmDskObj.DeleteBookMark: Not in closed mode");
    Restore<std::uint8_t> share(ShareMode, 11);
    TStrmEdit edit;
    edit.Blocks.push_back({name, nullptr, nullptr});
    // No such bookmark: nothing to write, and the answer is false.
    return EditBlocks(
        fileName, "TStrmDskObj.DeleteBookMark", edit,
        [&name](TStrmDskObj& s, TStrmEdit&) { return s.GetBookMarks().IndexOf(name) >= 0; });
}

bool TStrmDskObj::EditBookMarks(const std::string& fileName, TStrmEdit& edit,
                                const TStrmEditCheck& check) {
    if (mode_ != kClosed) throw ESDIsOpen("TStrmDskObj.EditBookMarks: Not in closed mode");
    Restore<std::uint8_t> share(ShareMode, 11);
    return EditBlocks(fileName, "TStrmDskObj.EditBookMarks", edit, check);
}

bool TStrmDskObj::EditBlocks(const std::string& fileName, const char* meth, TStrmEdit& edit,
                             const TStrmEditCheck& check) {
    OpenReadStrm(fileName);  // exclusively: the lock is held until the new file is in place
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
        if (check && !check(*this, edit)) {
            ReleaseFiles();
            return false;
        }
        for (std::size_t i = 0; i < edit.Blocks.size(); ++i)
            for (std::size_t j = i + 1; j < edit.Blocks.size(); ++j)
                if (edit.Blocks[i].Name == edit.Blocks[j].Name)
                    throw ESDOtherError(std::string(meth) +
                                        ": Bookmark named twice: " + edit.Blocks[i].Name);
        // A name the tail holds twice: only the first would be replaced and the other would
        // stay, so which block the file holds would flip with every edit.
        {
            const TStrmBookMarks& held = tail_->BookMarks();
            for (const TStrmBlockEdit& b : edit.Blocks) {
                const int first = held.IndexOf(b.Name);
                if (first < 0) continue;
                for (int m = first + 1; m < held.Count(); ++m)
                    if (held.Get(static_cast<std::uint16_t>(m))->Name == b.Name)
                        throw ESDLoadError(
                            std::string(meth) + ": Bookmark " + b.Name + " named twice in the tail",
                            TStrmTail::kId);
            }
        }
        if (edit.Blocks.empty() && !edit.UserStr) {
            ReleaseFiles();
            return true;
        }
        const std::int64_t contentEnd = tailPos_ >= 0 ? tailPos_ : fileSizeAtOpen_;

        // Each named block that the file holds is cut out, as far as the next bookmark that
        // stays (or the tail); a bookmark that shares its place with another one takes no
        // bytes along. Positions stay those of the old file until everything is known.
        struct Cut {
            std::int64_t from, to;
        };
        std::vector<Cut> cuts;
        std::vector<std::int16_t> tags(edit.Blocks.size(), 0);
        TStrmBookMarks& marks = tail_->BookMarks();
        // The regions of the blocks that stay, in the old file: the new file must hold each one
        // byte for byte.
        struct Kept {
            std::string name;
            std::int64_t from, to;
        };
        std::vector<Kept> kept;
        {
            std::vector<std::int64_t> starts;
            starts.reserve(static_cast<std::size_t>(marks.Count()));
            for (int m = 0; m < marks.Count(); ++m)
                starts.push_back(marks.Get(static_cast<std::uint16_t>(m))->Pos);
            std::sort(starts.begin(), starts.end());
            for (int m = 0; m < marks.Count(); ++m) {
                const TStrmBookMark& bm = *marks.Get(static_cast<std::uint16_t>(m));
                bool edited = false;
                for (const TStrmBlockEdit& b : edit.Blocks) edited = edited || b.Name == bm.Name;
                if (edited) continue;
                const auto next =
                    std::upper_bound(starts.begin(), starts.end(), std::int64_t{bm.Pos});
                const std::int64_t to =
                    next != starts.end() ? std::min(*next, contentEnd) : contentEnd;
                kept.push_back({bm.Name, bm.Pos, std::max<std::int64_t>(to, bm.Pos)});
            }
        }
        for (std::size_t i = 0; i < edit.Blocks.size(); ++i) {
            const int index = marks.IndexOf(edit.Blocks[i].Name);
            if (index < 0) continue;
            std::int64_t unused = 0;
            std::unique_ptr<TStrmBookMark> old;
            marks.Delete(index, unused, false, false, &old);
            const std::int64_t from = old->Pos;
            tags[i] = old->Tag;
            // A block never begins inside the header: cutting there would lose the header.
            if (from < TStrmHeadRec::kSize || from > contentEnd)
                throw ESDLoadError(std::string(meth) + ": Damaged bookmark " + edit.Blocks[i].Name,
                                   TStrmBookMark::kId);
            bool shared = false;
            std::int64_t to = contentEnd;
            for (int m = 0; m < marks.Count(); ++m) {
                const std::int64_t p = marks.Get(static_cast<std::uint16_t>(m))->Pos;
                if (p == from) shared = true;
                if (p > from && p < to) to = p;
            }
            if (!shared && to > from) cuts.push_back({from, to});
        }
        std::sort(cuts.begin(), cuts.end(), [](const Cut& a, const Cut& b) {
            return a.from < b.from || (a.from == b.from && a.to > b.to);
        });
        std::vector<Cut> merged;
        for (const Cut& c : cuts) {
            if (!merged.empty() && c.from <= merged.back().to)
                merged.back().to = std::max(merged.back().to, c.to);
            else
                merged.push_back(c);
        }
        for (int m = 0; m < marks.Count(); ++m) {
            TStrmBookMark* bm = marks.Get(static_cast<std::uint16_t>(m));
            std::int64_t below = 0;
            for (const Cut& c : merged)
                if (c.to <= bm->Pos) below += c.to - c.from;
            bm->Pos = static_cast<std::int32_t>(bm->Pos - below);
        }

        std::unique_ptr<TDskFile> src = std::move(file_);
        buffer_.reset();
        TStrmHeadRec head;
        if (edit.UserStr) {
            src->Seek(0);
            if (src->Read(head.Bytes.data(), TStrmHeadRec::kSize) != TStrmHeadRec::kSize)
                throw ESDInvalidHeader(std::string(meth) + ": Invalid stream header");
            head.SetUserStr(*edit.UserStr);
        }
        struct stat st {};
        int modeFrom = ::fstat(src->Fd(), &st) == 0 ? static_cast<int>(st.st_mode) : -1;
        StartTempFile(original_->OpenedPath(), modeFrom);
        mode_ = kWriteMode;
        std::int64_t pos = 0;
        if (edit.UserStr) {
            file_->Write(head.Bytes.data(), TStrmHeadRec::kSize);
            Header = head;
            pos = TStrmHeadRec::kSize;
        }
        for (const Cut& c : merged) {
            CopyRange(*src, *file_, pos, c.from);
            pos = c.to;
        }
        CopyRange(*src, *file_, pos, contentEnd);
        src.reset();
        MakeBuffer(TBuffDskObj::kWrite);
        buffer_->Seek(file_->Pos());
        for (std::size_t i = 0; i < edit.Blocks.size(); ++i) {
            TStrmBlockEdit& b = edit.Blocks[i];
            if (b.Block == nullptr) continue;
            AddBookMark(tags[i], b.Name);
            try {
                if (b.Header != nullptr) {
                    b.Header->SetBookMarkStr(b.Name);
                    b.Header->Store(*this);
                }
                b.Block->Store(*this);
            } catch (...) {
                if (b.StoreFailed != nullptr) *b.StoreFailed = true;
                throw;
            }
        }
        // The new file is read back as an open reads it before it takes the old one's place.
        StoreTail();
        ReadBackTail(meth);
        CheckBookMarks();
        TDskFile old;
        old.Borrow(original_->Handle());
        // The blocks that stay keep their order at the front of the tail: the i-th is kept[i].
        // Each region keeps its length, and every byte copied from the old file is as it was.
        {
            const TStrmBookMarks& now = tail_->BookMarks();
            std::vector<std::int64_t> starts;
            starts.reserve(static_cast<std::size_t>(now.Count()));
            for (int m = 0; m < now.Count(); ++m)
                starts.push_back(now.Get(static_cast<std::uint16_t>(m))->Pos);
            std::sort(starts.begin(), starts.end());
            const std::int64_t newTail = tail_->TailPos;
            for (std::size_t i = 0; i < kept.size(); ++i) {
                const TStrmBookMark* bm = i < static_cast<std::size_t>(now.Count())
                                              ? now.Get(static_cast<std::uint16_t>(i))
                                              : nullptr;
                const auto next = bm == nullptr ? starts.end()
                                                : std::upper_bound(starts.begin(), starts.end(),
                                                                   std::int64_t{bm->Pos});
                const std::int64_t to = next != starts.end() ? *next : newTail;
                if (bm == nullptr || bm->Name != kept[i].name ||
                    std::max<std::int64_t>(to, bm->Pos) - bm->Pos != kept[i].to - kept[i].from)
                    throw ESDLoadError(std::string(meth) + ": The block " + kept[i].name +
                                           " lost its place in the new file",
                                       TStrmTail::kId);
            }
            std::int64_t at = edit.UserStr ? TStrmHeadRec::kSize : 0;
            std::int64_t from = at;
            bool same = true;
            for (const Cut& c : merged) {
                same = same && SameBytes(old, from, *this, at, c.from - from);
                at += c.from - from;
                from = c.to;
            }
            same = same && SameBytes(old, from, *this, at, contentEnd - from);
            if (!same)
                throw ESDLoadError(
                    std::string(meth) + ": The new file does not hold the old file's bytes",
                    TStrmTail::kId);
        }
        old.Release();
        if (RewriteCheck) {
            buffer_->Seek(0);
            RewriteCheck(*this);
        }
        CommitWrite();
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
