// Operations on a closed stream file. Each one opens the file exclusively, builds the new
// contents in a sibling file from the old file's own structure (header, tail position,
// bookmark positions) and renames it over the old one while still holding the old file, so a
// failure at any point leaves the old file byte for byte as it was. An edit of several blocks
// is one such rewrite; the one-block edits are its one-element case.
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "store/objstream/blockmap.h"
#include "store/objstream/bookmarks.h"
#include "store/objstream/buffdsk.h"
#include "store/objstream/dskfile.h"
#include "store/objstream/strmdsk.h"
#include "store/util/fileshare.h"

namespace lyro {

namespace {

// Copies the bytes [from, to) of src to the end of dest, through the memory at chunk.
void CopyRange(TDskFile& src, TDskFile& dest, std::int64_t from, std::int64_t to,
               unsigned char* chunk, std::size_t chunkSize) {
    src.Seek(from);
    while (from < to) {
        std::size_t want = static_cast<std::size_t>(
            std::min<std::int64_t>(to - from, static_cast<std::int64_t>(chunkSize)));
        std::size_t got = src.Read(chunk, want);
        if (got == 0) throw EInOutError("Read: I/O error 100", 100);
        dest.Write(chunk, got);
        from += static_cast<std::int64_t>(got);
    }
}

// Whether the len bytes at from of the old file equal those at at of the stream's file,
// compared through the two halves of the memory at scratch.
bool SameStoredBytes(TDskFile& old, std::int64_t from, TStrmDskObj& strm, std::int64_t at,
                     std::int64_t len, unsigned char* scratch, std::size_t scratchSize) {
    const std::size_t half = scratchSize / 2;
    unsigned char* a = scratch;
    unsigned char* b = scratch + half;
    old.Seek(from);
    strm.Buffer()->Seek(at);
    while (len > 0) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::int64_t>(len, static_cast<std::int64_t>(half)));
        if (old.Read(a, n) != n) return false;
        if (strm.Read(b, static_cast<int>(n)) != static_cast<int>(n)) return false;
        if (std::memcmp(a, b, n) != 0) return false;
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
        DropBuffer();
        struct stat st {};
        int modeFrom = ::fstat(src.Fd(), &st) == 0 ? static_cast<int>(st.st_mode) : -1;
        StartTempFile(original_->OpenedPath(), modeFrom);
        mode_ = kWriteMode;
        file_->Write(Header.Bytes.data(), TStrmHeadRec::kSize);
        if (fileSizeAtOpen_ > TStrmHeadRec::kSize) {
            std::size_t size = 0;
            unsigned char* chunk = Scratch(size, fileSizeAtOpen_ - TStrmHeadRec::kSize);
            CopyRange(src, *file_, TStrmHeadRec::kSize, fileSizeAtOpen_, chunk, size);
        }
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
        [&name](TStrmDskObj& s, TStrmEdit&) { return s.Blocks().IndexOf(name) >= 0; });
}

bool TStrmDskObj::EditBookMarks(const std::string& fileName, TStrmEdit& edit,
                                const TStrmEditCheck& check) {
    if (mode_ != kClosed) throw ESDIsOpen("TStrmDskObj.EditBookMarks: Not in closed mode");
    Restore<std::uint8_t> share(ShareMode, 11);
    return EditBlocks(fileName, "TStrmDskObj.EditBookMarks", edit, check);
}

// What a rewrite does to the old file, decided before anything is written. Positions are
// those of the old file.
struct TStrmDskObj::RewritePlan {
    struct Cut {
        std::int64_t from, to;
    };
    // The regions cut out, sorted and merged.
    std::vector<Cut> cuts;
    // The old file's map, and which of its regions belong to blocks that stay, in the tail's
    // order: the new file holds each one byte for byte, at the front of its tail.
    std::unique_ptr<TBlockMap> old;
    std::vector<int> kept;
    const TBlockMap::Region& Kept(std::size_t i) const { return old->At(kept[i]); }
    // The tag each edited block keeps from the bookmark it replaces.
    std::vector<std::int16_t> tags;
    std::int64_t contentEnd = 0;
    // Where the copy of the old bytes begins: after the header when a new header is written.
    std::int64_t copyFrom = 0;
};

void TStrmDskObj::RefuseDamagedTail(const char* meth) {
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
}

void TStrmDskObj::RefuseNamesTwice(const char* meth, const TStrmEdit& edit) {
    for (std::size_t i = 0; i < edit.Blocks.size(); ++i)
        for (std::size_t j = i + 1; j < edit.Blocks.size(); ++j)
            if (edit.Blocks[i].Name == edit.Blocks[j].Name)
                throw ESDOtherError(std::string(meth) +
                                    ": Bookmark named twice: " + edit.Blocks[i].Name);
    // A name the tail holds twice: only the first would be replaced and the other would stay,
    // so which block the file holds would flip with every edit.
    const TBlockMap& map = Blocks();
    for (const TStrmBlockEdit& b : edit.Blocks)
        if (map.HeldTwice(b.Name))
            throw ESDLoadError(
                std::string(meth) + ": Bookmark " + b.Name + " named twice in the tail",
                TStrmTail::kId);
}

TStrmDskObj::RewritePlan TStrmDskObj::PlanRewrite(const char* meth, const TStrmEdit& edit) {
    const TBlockMap& map = Blocks();
    RewritePlan plan;
    plan.contentEnd = map.End();
    plan.copyFrom = edit.UserStr ? TStrmHeadRec::kSize : 0;
    plan.tags.assign(edit.Blocks.size(), 0);
    // Each edited name stands at most once in the tail (RefuseNamesTwice).
    std::vector<bool> edited(static_cast<std::size_t>(map.Count()), false);
    for (const TStrmBlockEdit& b : edit.Blocks)
        if (const int index = map.IndexOf(b.Name); index >= 0)
            edited[static_cast<std::size_t>(index)] = true;
    plan.kept.reserve(static_cast<std::size_t>(map.Count()));
    for (int i = 0; i < map.Count(); ++i)
        if (!edited[static_cast<std::size_t>(i)]) plan.kept.push_back(i);
    // Each named block that the file holds is cut out with its region; a bookmark that shares
    // its place with one that stays takes no bytes along.
    std::vector<RewritePlan::Cut> cuts;
    for (std::size_t i = 0; i < edit.Blocks.size(); ++i) {
        const int index = map.IndexOf(edit.Blocks[i].Name);
        if (index < 0) continue;
        const TBlockMap::Region& r = map.At(index);
        plan.tags[i] = r.Tag;
        // A block never begins inside the header: cutting there would lose the header.
        if (r.From < TStrmHeadRec::kSize || r.From > plan.contentEnd)
            throw ESDLoadError(std::string(meth) + ": Damaged bookmark " + edit.Blocks[i].Name,
                               TStrmBookMark::kId);
        bool sharedWithKept = false;
        for (const int k : plan.kept) sharedWithKept |= map.At(k).From == r.From;
        if (!sharedWithKept && r.To > r.From) cuts.push_back({r.From, r.To});
    }
    std::sort(cuts.begin(), cuts.end(), [](const RewritePlan::Cut& a, const RewritePlan::Cut& b) {
        return a.from < b.from || (a.from == b.from && a.to > b.to);
    });
    for (const RewritePlan::Cut& c : cuts) {
        if (!plan.cuts.empty() && c.from <= plan.cuts.back().to)
            plan.cuts.back().to = std::max(plan.cuts.back().to, c.to);
        else
            plan.cuts.push_back(c);
    }
    plan.old = std::move(blockMap_);  // the map of the tail the rewrite changes next
    return plan;
}

void TStrmDskObj::WriteRewrite(const char* meth, TStrmEdit& edit, const RewritePlan& plan) {
    // The tail of the new file: the bookmarks that stay, moved down by the bytes cut before
    // them, then one for each block written.
    {
        TStrmBookMarks& marks = tail_->BookMarks();
        // The edited names' places, found in the old map (each stands once: RefuseNamesTwice),
        // removed from the last down so that each index still holds.
        std::vector<int> removed;
        for (const TStrmBlockEdit& b : edit.Blocks) {
            int index = plan.old->IndexOf(b.Name);
            if (index >= 0) {
                const TStrmBookMark* at = marks.Get(static_cast<std::uint16_t>(index));
                if (at == nullptr || at->Name != b.Name) index = marks.IndexOf(b.Name);
            }
            if (index >= 0) removed.push_back(index);
        }
        std::sort(removed.begin(), removed.end(), std::greater<>());
        for (const int index : removed) {
            std::int64_t unused = 0;
            marks.Delete(index, unused, true, false);
        }
        for (int m = 0; m < marks.Count(); ++m) {
            TStrmBookMark* bm = marks.Get(static_cast<std::uint16_t>(m));
            std::int64_t below = 0;
            for (const RewritePlan::Cut& c : plan.cuts)
                if (c.to <= bm->Pos) below += c.to - c.from;
            bm->Pos = static_cast<std::int32_t>(bm->Pos - below);
        }
        blockMap_.reset();
    }
    std::unique_ptr<TDskFile> src = std::move(file_);
    DropBuffer();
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
    if (edit.UserStr) {
        file_->Write(head.Bytes.data(), TStrmHeadRec::kSize);
        Header = head;
    }
    std::size_t chunkSize = 0;
    unsigned char* chunk = Scratch(chunkSize, plan.contentEnd - plan.copyFrom);
    std::int64_t pos = plan.copyFrom;
    for (const RewritePlan::Cut& c : plan.cuts) {
        CopyRange(*src, *file_, pos, c.from, chunk, chunkSize);
        pos = c.to;
    }
    CopyRange(*src, *file_, pos, plan.contentEnd, chunk, chunkSize);
    src.reset();
    MakeBuffer(TBuffDskObj::kWrite);
    buffer_->Seek(file_->Pos());
    for (std::size_t i = 0; i < edit.Blocks.size(); ++i) {
        TStrmBlockEdit& b = edit.Blocks[i];
        if (b.Block == nullptr) continue;
        AddBookMark(plan.tags[i], b.Name);
        try {
            // A block behind a bookmark header is fingerprinted as it is written, for the proof
            // of where it ends that the write may note (WrittenPrint).
            if (b.Header != nullptr) {
                StoreFingerprinted([&] {
                    b.Header->SetBookMarkStr(b.Name);
                    b.Header->Store(*this);
                    b.Block->Store(*this);
                });
            } else {
                b.Block->Store(*this);
            }
        } catch (...) {
            if (b.StoreFailed != nullptr) *b.StoreFailed = true;
            throw;
        }
    }
    StoreTail();
}

void TStrmDskObj::ReadBackRewrite(const char* meth, const RewritePlan& plan) {
    // The new file is read back as an open reads it before it takes the old one's place.
    ReadBackTail(meth);
    CheckBookMarks();
    // The blocks that stay keep their order at the front of the tail: the i-th is kept[i].
    // Each region keeps its length, and every byte copied from the old file is as it was.
    const TBlockMap& now = Blocks();
    for (std::size_t i = 0; i < plan.kept.size(); ++i) {
        const TBlockMap::Region& was = plan.Kept(i);
        const bool same =
            static_cast<int>(i) < now.Count() && now.At(static_cast<int>(i)).Name == was.Name &&
            now.At(static_cast<int>(i)).To - now.At(static_cast<int>(i)).From == was.To - was.From;
        if (!same)
            throw ESDLoadError(
                std::string(meth) + ": The block " + was.Name + " lost its place in the new file",
                TStrmTail::kId);
    }
    TDskFile old;
    old.Borrow(original_->Handle());
    std::int64_t at = plan.copyFrom;
    std::int64_t from = at;
    std::size_t scratchSize = 0;
    // Two halves, each for the old file's bytes and the new file's of one piece.
    unsigned char* scratch = Scratch(scratchSize, 2 * (plan.contentEnd - plan.copyFrom));
    bool same = true;
    for (const RewritePlan::Cut& c : plan.cuts) {
        same = same && SameStoredBytes(old, from, *this, at, c.from - from, scratch, scratchSize);
        at += c.from - from;
        from = c.to;
    }
    same =
        same && SameStoredBytes(old, from, *this, at, plan.contentEnd - from, scratch, scratchSize);
    old.Release();
    if (!same)
        throw ESDLoadError(std::string(meth) + ": The new file does not hold the old file's bytes",
                           TStrmTail::kId);
    if (RewriteCheck) {
        buffer_->Seek(0);
        RewriteCheck(*this);
    }
}

bool TStrmDskObj::EditBlocks(const std::string& fileName, const char* meth, TStrmEdit& edit,
                             const TStrmEditCheck& check) {
    OpenReadStrm(fileName);  // exclusively: the lock is held until the new file is in place
    try {
        RefuseDamagedTail(meth);
        if (check && !check(*this, edit)) {
            ReleaseFiles();
            return false;
        }
        RefuseNamesTwice(meth, edit);
        if (edit.Blocks.empty() && !edit.UserStr) {
            ReleaseFiles();
            return true;
        }
        const RewritePlan plan = PlanRewrite(meth, edit);
        WriteRewrite(meth, edit, plan);
        ReadBackRewrite(meth, plan);
        return CommitWrite(edit.BeforeCommit);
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
