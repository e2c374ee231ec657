#include "store/prvd/privdata.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <optional>
#include <string_view>

#include "store/objstream/blockmap.h"
#include "store/objstream/bookmarks.h"
#include "store/objstream/buffdsk.h"
#include "store/objstream/regionprint.h"
#include "store/objstream/strmdsk.h"
#include "store/objstream/strmerrors.h"
#include "store/objstream/values.h"
#include "store/prvd/prvdheader.h"
#include "store/prvd/prvdstream.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/util/exception.h"
#include "store/util/iocode.h"
#include "store/util/strutil.h"

namespace lyro {
namespace {

// The load and save logs a store writes when it is given their file names.
class StoreLogs {
  public:
    StoreLogs(TPrvdStrmObj& s, const std::string& loadFile, const std::string& saveFile) {
        if (!loadFile.empty()) {
            load_.open(loadFile, std::ios::out | std::ios::trunc);
            if (load_) s.SetLoadLog(true, &load_);
        }
        if (!saveFile.empty()) {
            save_.open(saveFile, std::ios::out | std::ios::trunc);
            if (save_) s.SetSaveLog(true, &save_);
        }
    }

  private:
    std::ofstream load_;
    std::ofstream save_;
};

// The block kind of every name the kind table does not list.
constexpr TPrvdBlockKind kOtherBlocks = 2;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

[[noreturn]] void RaiseBlockDamaged(const std::string& meth, const std::string& block,
                                    const std::string& what) {
    throw ESDBlockDamaged(meth + ": " + what, TStrmTail::kId, block);
}

// Raises ESDBlockDamaged when a block of a guarded name lies in [from, to) with no bookmark.
void RefuseUnmarkedBlocks(TStrmDskObj& strm, const std::string& meth,
                          const std::vector<std::string>& guarded, std::int64_t from,
                          std::int64_t to) {
    if (to <= from) return;
    std::string name;
    const std::int64_t at = strm.FindFirstBookMarkHeader(guarded, from, to, name);
    if (at >= 0)
        RaiseBlockDamaged(meth, name,
                          "The block " + name + " at " + std::to_string(at) + " has no bookmark");
}

// Runs read, a read of the block under name; a failure of the stream there is the block's
// damage (ESDBlockDamaged).
template <class F>
auto ReadOfBlock(const std::string& meth, const std::string& name, F&& read) {
    try {
        return read();
    } catch (const ESDBlockDamaged&) {
        throw;
    } catch (const EStrmDskError& e) {
        RaiseBlockDamaged(meth, name, "The block " + name + " cannot be read: " + e.Message());
    }
}

// The store's own plain blocks of a customer data file, each with the one class stored under
// its name: a bookmark of such a name on an object of another class marks no block of its name
// (an unknown class there is not another program's block but bytes the bookmark was moved onto).
std::int16_t OwnBlockClass(const std::string& name) {
    if (name == "STAMDATA") return TPrvdStamdataObj::kId;
    if (name == "LBNRKOMMENTAR") return TPrvdLbnrKommentarObj::kId;
    if (name == "OVERFOERSEL") return TPrvdOverfoerselObj::kId;
    return 0;
}

// The head of the block at a bookmark: a bookmark header (whose name TStrmDskObj::CheckBookMarks
// has compared with the bookmark's), or, for a name whose block kind the store header versions
// (STAMDATA, OVERFOERSEL, ...), a data block's head (class id, DescStr, BookMarkStr) bearing the
// name. A guarded name marks a header; one of the store's own blocks an object of its class.
// Where the head ends; at the bookmark for any other block.
struct BlockHead {
    std::int16_t id = 0;  // the class id at the bookmark
    bool header = false;
    std::int32_t version = 0;  // a bookmark header's block version
    std::int64_t end = 0;
};
BlockHead ReadBlockHead(TPrvdStrmObj& strm, const std::string& meth, const TBlockMap::Region& m,
                        const std::vector<std::string>& guarded) {
    strm.Buffer()->Seek(m.From);
    const std::int16_t id = strm.ReadInt16();
    if (id == TStrmBookMarkHeader::kId) {
        strm.Buffer()->Seek(m.From);
        const std::unique_ptr<TStrmBookMarkHeader> header = strm.ReadNextAs<TStrmBookMarkHeader>();
        return {id, true, header ? header->Version : 0, strm.GetStrmPos()};
    }
    const std::int16_t own = OwnBlockClass(m.Name);
    if (Contains(guarded, m.Name) || (own != 0 && id != own))
        RaiseBlockDamaged(meth, m.Name,
                          "Bookmark " + m.Name + " at " + std::to_string(m.From) + " marks no " +
                              (own != 0 ? "block of its name" : "block header"));
    if (PrvdBlockKind(m.Name) == kOtherBlocks) return {id, false, 0, m.From};
    strm.ReadShortBytes();
    if (strm.ReadShortStr() != m.Name)
        RaiseBlockDamaged(
            meth, m.Name,
            "Bookmark " + m.Name + " at " + std::to_string(m.From) + " marks no block of its name");
    strm.ReadInt32();
    return {id, false, 0, strm.GetStrmPos()};
}

// How the checks read the blocks of a file (CheckBlockRegions).
struct RegionRules {
    RegionRules(std::vector<std::string> guarded = {}, std::vector<std::string> unsearched = {})
        : Guarded(std::move(guarded)), Unsearched(std::move(unsearched)) {}
    // Blocks behind a bookmark header that the file holds once, at their bookmark.
    std::vector<std::string> Guarded;
    // Blocks behind a bookmark header whose bytes after the header the caller reads itself or
    // replaces whole: neither read nor searched.
    std::vector<std::string> Unsearched;
    // Blocks behind a bookmark header that are read whole, as the open reads the customer block,
    // to know where they end; after any other header only the header is read.
    std::vector<std::string> ReadWhole;
    // Blocks a write replaces or removes: a region that holds more than its block, when the
    // block is read whole, is refused, for the bytes after the block are another's.
    std::vector<std::string> Replaced;
};

// A region print (TRegionPrint) on the stream's buffer while this lives, from the region's
// first byte: the buffer is refilled from there (bytes buffered before are not seen again), and
// the read position is where it was. With no print it does nothing. The stream may close (and
// free its buffer) before this goes: the tap is then taken off only a buffer the stream still
// holds.
class TappedFrom {
  public:
    TappedFrom(TStrmDskObj& strm, TRegionPrint* print)
        : strm_(strm), buffer_(print != nullptr ? strm.Buffer() : nullptr) {
        if (buffer_ == nullptr) return;
        buffer_->SetTap(print);
        const std::int64_t at = strm.GetStrmPos();
        strm.Buffer()->SeekAnew(print->From());
        // One byte read fills the buffer from the region's start; a read position within what
        // it holds then moves in the buffer alone.
        unsigned char first = 0;
        strm.Read(&first, 1);
        strm.Buffer()->Seek(at);
    }
    ~TappedFrom() {
        if (buffer_ != nullptr && strm_.Buffer() == buffer_) buffer_->SetTap(nullptr);
    }
    TappedFrom(const TappedFrom&) = delete;
    TappedFrom& operator=(const TappedFrom&) = delete;

  private:
    TStrmDskObj& strm_;
    TBuffDskObj* buffer_;
};

// Where the block at a bookmark ends, as far as the store reads it, and whether that is its
// whole extent: after the header of an unsearched block its whole region; after the header of a
// block read whole, the block in the layout of the header's version; after any other header the
// header; an object of a class the store knows is read whole and, when a data block, bears the
// name; of a class it does not know, only its class id.
struct BlockEnd {
    std::int64_t end = 0;
    bool whole = false;
};
BlockEnd ReadBlockEnd(TPrvdStrmObj& strm, const std::string& meth, const TBlockMap::Region& m,
                      const BlockHead& head, const RegionRules& rules) {
    if (head.end > m.To) return {head.end, false};
    std::int64_t at = m.From;
    std::optional<TBlockVersionScope> version;
    if (head.header) {
        if (Contains(rules.Unsearched, m.Name)) return {m.To, false};
        if (!Contains(rules.ReadWhole, m.Name)) return {head.end, false};
        // Bytes proved to read whole to the region's end are not decoded again.
        if (BlockEndProofs().Holds(strm, m.Name, m.From, m.To)) return {m.To, true};
        at = head.end;
        version.emplace(strm, head.version);
    }
    // A block behind a header is fingerprinted as it is read, its header with it.
    std::optional<TRegionPrint> print;
    if (head.header) print.emplace(m.From, m.To);
    const TappedFrom tapped(strm, print ? &*print : nullptr);
    strm.Buffer()->Seek(at);
    const std::int16_t id = head.header ? strm.ReadInt16() : head.id;
    strm.Buffer()->Seek(at);
    try {
        std::unique_ptr<TObjStrmBase> block = strm.ReadNext();
        strm.RaiseReadIOError();
        const auto* data = dynamic_cast<const TPrvdDataBlockObj*>(block.get());
        if (data != nullptr && data->GetBookMarkStr() != m.Name)
            RaiseBlockDamaged(meth, m.Name,
                              "Bookmark " + m.Name + " marks the block " + data->GetBookMarkStr());
        if (!block) return {head.end, false};
        const std::int64_t end = strm.GetStrmPos();
        if (head.header && end == m.To)
            BlockEndProofs().Note(strm, m.Name, m.From, end, true, print->Value());
        return {end, true};
    } catch (const ESDIdNotFound& e) {
        // Another program's class: its bytes are its own.
        if (e.Id != id || strm.GetStrmPos() != at + 2) throw;
        return {std::max(head.end, at + 2), false};
    } catch (const EStrmDskError&) {
        throw;
    } catch (const Exception& e) {
        // A block whose contents its own class refuses cannot be read either.
        RaiseBlockDamaged(meth, m.Name, "The block " + m.Name + " cannot be read: " + e.Message());
    }
}

// Raises ESDBlockDamaged unless every bookmark of the store open in strm (its tail sound and
// its bookmarks checked by TStrmDskObj::CheckBookMarks) marks a block of its own name that ends
// within its region (ReadBlockHead, ReadBlockEnd). A block of a guarded name in the bytes that no
// read block accounts for (before the first block, after a block in its region) is damage too,
// and so is a replaced block read whole that does not fill its region. The heads of all blocks
// are read before any extent: a bookmark moved into another block is named, not the block it
// splits. The read position is kept.
void CheckBlockRegions(TPrvdStrmObj& strm, const std::string& meth, const RegionRules& rules) {
    const std::int64_t remembered = strm.GetStrmPos();
    const TBlockMap& map = strm.Blocks();
    std::vector<BlockHead> heads;
    heads.reserve(map.Regions().size());
    for (const TBlockMap::Region& m : map.Regions())
        heads.push_back(
            ReadOfBlock(meth, m.Name, [&] { return ReadBlockHead(strm, meth, m, rules.Guarded); }));
    struct Range {
        std::int64_t from, to;
    };
    std::vector<Range> loose;
    loose.push_back({TStrmHeadRec::kSize, map.Starts().empty() ? map.End() : map.Starts().front()});
    for (int i = 0; i < map.Count(); ++i) {
        const TBlockMap::Region& m = map.At(i);
        const BlockEnd used = ReadOfBlock(meth, m.Name, [&] {
            return ReadBlockEnd(strm, meth, m, heads[static_cast<std::size_t>(i)], rules);
        });
        const std::string next =
            m.To == map.End() ? std::string("the tail") : "the block at " + std::to_string(m.To);
        if (used.end > m.To)
            RaiseBlockDamaged(meth, m.Name,
                              "The block " + m.Name + " at " + std::to_string(m.From) +
                                  " runs past its region into " + next);
        // A plain block a write cuts out must provably end where the next begins: read whole to
        // the region's end (one behind a bookmark header: ProveReplacedEnd). Bytes after it in
        // its region may be another block whose bookmark was lost or moved; a block that cannot
        // be read to its end leaves its end unknown.
        if (Contains(rules.Replaced, m.Name) && !used.whole &&
            !heads[static_cast<std::size_t>(i)].header)
            RaiseBlockDamaged(meth, m.Name,
                              "The block " + m.Name + " at " + std::to_string(m.From) +
                                  " cannot be read to its end: where " + next +
                                  " begins is not known");
        if (used.whole && used.end < m.To && Contains(rules.Replaced, m.Name))
            RaiseBlockDamaged(meth, m.Name,
                              "The block " + m.Name + " at " + std::to_string(m.From) +
                                  " ends at " + std::to_string(used.end) + " before " + next +
                                  ": the bytes between are no part of it");
        loose.push_back({used.end, m.To});
    }
    for (const Range& r : loose) RefuseUnmarkedBlocks(strm, meth, rules.Guarded, r.from, r.to);
    strm.Buffer()->Seek(remembered);
}

// Whether a name can be a block's: three to 64 capital letters, digits and "_", a letter first,
// as every block name is.
bool IsBlockName(std::string_view name) {
    if (name.size() < 3 || name.size() > 64 || name[0] < 'A' || name[0] > 'Z') return false;
    for (const char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

// Where the head of a block begins in bytes, -1 when nowhere. Every block the store writes
// begins with a head naming it: a bookmark header (its class id, its Version and the name as a
// tagged string) or a data block's head (its class id, DescStr as a short string of printable
// characters, the name as a short string, its Version).
std::int64_t FindBlockHead(std::string_view bytes) {
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const auto le16 = [&](std::size_t i) {
        return static_cast<std::int16_t>(at(i) | (at(i + 1) << 8));
    };
    for (std::size_t p = 0; p + 2 < bytes.size(); ++p) {
        // A bookmark header.
        if (le16(p) == TStrmBookMarkHeader::kId && p + 12 <= bytes.size() &&
            le16(p + 6) == TObjString::kId) {
            const std::size_t length =
                at(p + 8) | (at(p + 9) << 8) | (at(p + 10) << 16) | (std::size_t{at(p + 11)} << 24);
            if (length <= 64 && p + 12 + length <= bytes.size() &&
                IsBlockName(bytes.substr(p + 12, length)))
                return static_cast<std::int64_t>(p);
        }
        // A data block's head.
        const std::size_t desc = at(p + 2);
        std::size_t q = p + 3;
        if (desc > 64 || q + desc >= bytes.size()) continue;
        bool printable = true;
        for (std::size_t i = q; i < q + desc && printable; ++i) printable = at(i) >= 0x20;
        if (!printable) continue;
        q += desc;
        const std::size_t length = at(q);
        if (q + 1 + length + 4 <= bytes.size() && IsBlockName(bytes.substr(q + 1, length)))
            return static_cast<std::int64_t>(p);
    }
    return -1;
}

// Raises unless the block stored behind the bookmark header at the region m, which a write cuts
// out, provably ends where its region ends (the store's checks have passed): the region holds the
// bytes of a proof (TBlockEndProofs), or the block, read whole in the layout of its header's
// version, ends there. Bytes after it are another block whose bookmark was lost or moved. A block
// that cannot be read so is not cut, for where it ends is not known from what was read (the next
// block's head proves where that block begins, not that the region holds one block): contents its
// classes refuse or that read on past the region raise ESDBlockDamaged.
// A block of a newer layout than the one written (a newer edition's, which reads the older layout
// this program writes) ends where its tail entry's region does when nothing in the region after its
// own head is the head of another block: every block the store writes begins with one, so a block
// whose tail entry was lost shows there. Then its Version is returned (0 for every other block);
// else, where it ends not being known, it raises EPrvdVersionRefused.
std::int32_t ProveReplacedEnd(TPrvdStrmObj& strm, const std::string& meth,
                              const TBlockMap::Region& m, std::int32_t writtenVersion) {
    if (BlockEndProofs().Holds(strm, m.Name, m.From, m.To)) return 0;
    const std::string next = m.To == strm.Blocks().End() ? std::string("the tail")
                                                         : "the block at " + std::to_string(m.To);
    const std::string where = "The block " + m.Name + " at " + std::to_string(m.From);
    strm.Buffer()->Seek(m.From);
    std::unique_ptr<TStrmBookMarkHeader> header = strm.ReadNextAs<TStrmBookMarkHeader>();
    strm.RaiseReadIOError();
    if (!header) RaiseBlockDamaged(meth, m.Name, where + " has no readable block header");
    if (header->Version > writtenVersion) {
        const auto refuse = [&](const std::string& why) {
            throw EPrvdVersionRefused(meth + ": " + where + " is of version " +
                                          std::to_string(header->Version) +
                                          ", a layout this program does not read: " + why,
                                      m.Name, header->Version);
        };
        // Its own head: a data block bearing its name.
        if (strm.GetStrmPos() + 2 > m.To) refuse("it has no block head");
        strm.ReadInt16();
        strm.ReadShortBytes();
        const std::string own = strm.ReadShortStr();
        strm.ReadInt32();
        strm.RaiseReadIOError();
        const std::int64_t from = strm.GetStrmPos();
        if (own != m.Name || from > m.To) refuse("it bears no block head of its name");
        std::string bytes(static_cast<std::size_t>(m.To - from), '\0');
        strm.Buffer()->Seek(from);
        const int got = strm.Read(bytes.data(), static_cast<int>(bytes.size()));
        strm.RaiseReadIOError();
        if (got != static_cast<int>(bytes.size()))
            RaiseBlockDamaged(meth, m.Name, where + " cannot be read to its region's end");
        if (const std::int64_t other = FindBlockHead(bytes); other >= 0)
            refuse("the head of another block at " + std::to_string(from + other) +
                   " lies in its region, so where it ends is not known");
        return header->Version;
    }
    std::optional<std::int64_t> end;
    std::string why;
    try {
        TBlockVersionScope version(strm, header->Version);
        std::unique_ptr<TObjStrmBase> block = strm.ReadNext();
        strm.RaiseReadIOError();
        if (block) end = strm.GetStrmPos();
    } catch (const ESDIOError& e) {
        if (StreamIoCode(e) != kIoReadPastEnd) throw;  // not read is not damaged
        why = e.Message();
    } catch (const Exception& e) {
        why = e.Message();  // contents its classes refuse
    }
    if (end && *end == m.To) return 0;
    if (end && *end < m.To)
        RaiseBlockDamaged(meth, m.Name,
                          where + " ends at " + std::to_string(*end) + " before " + next +
                              ": the bytes between are no part of it");
    RaiseBlockDamaged(
        meth, m.Name,
        where + (end ? " runs past its region into " + next
                     : " cannot be read to its end (" + why + "): where it ends is not known"));
}

// Raises ESDInvalidHeader unless the stream header (its id "DSTRMHEAD" and version) is sound and
// its text no longer than a store's header text can be (kPrvdHeaderMaxLen): a store whose header
// is damaged is refused as damage, not read as one without a header text, or with one that no
// write can put back, and then refused by every write. The read position is kept.
void RefuseInvalidHeader(TPrvdStrmObj& strm, const std::string& meth) {
    const std::int64_t remembered = strm.GetStrmPos();
    strm.Buffer()->Seek(0);
    try {
        strm.ReadHeaderStr();
    } catch (const ESDInvalidHeader&) {
        throw ESDInvalidHeader(meth + ": Invalid stream header");
    }
    constexpr std::size_t kTextLength = 12;  // the length byte of the header's text
    if (strm.Header.Bytes[kTextLength] > kPrvdHeaderMaxLen)
        throw ESDInvalidHeader(meth + ": The stream header's text is " +
                               std::to_string(strm.Header.Bytes[kTextLength]) +
                               " characters long, more than a store header holds");
    strm.Buffer()->Seek(remembered);
}

// What RefuseDamagedTail refuses (TPrivDataObj::CheckTail), and every write before it changes a
// file: a damaged stream header, a tail that cannot be trusted and the bookmarks and regions
// CheckBlockRegions refuses.
void CheckSoundTail(TPrvdStrmObj& strm, const char* meth, const RegionRules& rules) {
    RefuseInvalidHeader(strm, meth);
    strm.RaiseReadIOError();  // a tail that could not be read for an input-output error
    // A bare stream header is no file this system writes: every one ends in a tail.
    if (strm.TailDamaged() || strm.FileSizeAtOpen() == TStrmHeadRec::kSize)
        throw ESDLoadError(std::string(meth) + ": Damaged tail", TStrmTail::kId);
    strm.CheckBookMarks();
    CheckBlockRegions(strm, meth, rules);
}

// Raises ESDLoadError (TStrmTail's id) when the block read under name up to end runs past its
// region, or a block of a guarded name lies unmarked after it in its region.
void CheckReadEnd(TPrvdStrmObj& strm, const std::string& meth, const std::string& name,
                  std::int64_t end, const std::vector<std::string>& guarded) {
    const std::int64_t regionEnd = strm.BookMarkRegionEnd(name);
    if (end > regionEnd)
        RaiseBlockDamaged(meth, name,
                          "The block " + name + " runs past its region, to " + std::to_string(end) +
                              " beyond " + std::to_string(regionEnd));
    RefuseUnmarkedBlocks(strm, meth, guarded, end, regionEnd);
}

// Raises ESDLoadError (TStrmTail's id) when a block stored behind a bookmark header under the
// name is marked by a bookmark that marks no header.
void CheckHeaderBlock(TStrmDskObj& strm, const std::string& name, const std::string& meth) {
    if (strm.GetBookMarks().IndexOf(name) < 0 || strm.ReadBookMarkHeader(name)) return;
    strm.RaiseReadIOError();
    RaiseBlockDamaged(meth, name, "No block header at " + name);
}

void AddName(std::vector<std::string>& names, const std::string& name) {
    if (!name.empty() && !Contains(names, name)) names.push_back(name);
}

std::vector<std::string> With(std::vector<std::string> names, const std::string& name) {
    AddName(names, name);
    return names;
}

}  // namespace

void TPrivDataObj::CheckHeaderBlocks(const std::string& fileName,
                                     const std::vector<std::string>& names) {
    TPrvdStrmObj s;
    s.BufferSize = kPrvdBufferSize;
    s.LockWaitMs = kPrvdLockWaitMs;  // another user's write is waited for
    s.OpenReadStrm(fileName);
    std::vector<std::string> guarded = CustomerFileGuardedBlocks();
    for (const std::string& name : names) guarded = With(guarded, name);
    CheckSoundTail(s, "TPrivDataObj.CheckHeaderBlocks", {guarded, UnsearchedBlocks});
    for (const std::string& name : names)
        CheckHeaderBlock(s, name, "TPrivDataObj.CheckHeaderBlocks");
    s.Close();
}

void CheckPrvdBlocks(TPrvdStrmObj& strm, const char* meth, const std::vector<std::string>& guarded,
                     const std::vector<std::string>& unsearched) {
    CheckSoundTail(strm, meth, {guarded, unsearched});
}

void TPrivDataObj::CheckTail(TPrvdStrmObj& strm, const char* meth,
                             const std::string& headerBlock) const {
    if (RefuseDamagedTail)
        CheckSoundTail(
            strm, meth,
            {With(CustomerFileGuardedBlocks(), headerBlock), With(UnsearchedBlocks, headerBlock)});
}

bool IsStoreDamage(const std::exception& e) {
    if (dynamic_cast<const ESDLoadError*>(&e) != nullptr ||
        dynamic_cast<const ESDInvalidHeader*>(&e) != nullptr ||
        dynamic_cast<const EObjError*>(&e) != nullptr)
        return true;
    if (dynamic_cast<const ESDIOError*>(&e) != nullptr ||
        dynamic_cast<const EInOutError*>(&e) != nullptr)
        return StreamIoCode(e) == kIoReadPastEnd;
    return false;
}

bool IsNamedStoreFailure(const std::exception& e) {
    return dynamic_cast<const ESDFileInUse*>(&e) != nullptr ||
           dynamic_cast<const ESDFileNotFound*>(&e) != nullptr || StreamIoCode(e) != 0 ||
           IsStoreDamage(e) || dynamic_cast<const EPrvdVersionRefused*>(&e) != nullptr;
}

std::string StoreFailureCause(const std::exception& e) {
    if (const auto* refused = dynamic_cast<const EPrvdVersionRefused*>(&e)) return refused->Cause();
    return IsStoreDamage(e) ? "filen er beskadiget" : StreamWriteFailureCause(e);
}

[[gnu::noinline]] EPrvdVersionRefused::EPrvdVersionRefused(std::string message, std::string block,
                                                           int version)
    : EStrmDskError(std::move(message)), Block(std::move(block)), Version(version) {
    RaisedFrom(__builtin_return_address(0));
}

std::string EPrvdVersionRefused::Cause() const {
    if (Version <= 0) return "filens hoved ikke angiver en gyldig version af blokken " + Block;
    return "filen har blokken " + Block + " i version " + std::to_string(Version) +
           ", som dette program ikke kan skrive";
}

namespace {
// The proofs kept: a few open customers' blocks, each with its last versions.
constexpr std::size_t kKeptProofs = 16;
}  // namespace

std::optional<TBlockEndProofs::Print> TBlockEndProofs::PrintOf(TStrmDskObj& strm, std::int64_t from,
                                                               std::int64_t end) {
    const std::int64_t remembered = strm.GetStrmPos();
    ByteHash hash;
    std::vector<char> chunk(static_cast<std::size_t>(std::min<std::int64_t>(end - from, 1 << 16)));
    strm.Buffer()->SeekAnew(from);
    bool whole = true;
    for (std::int64_t at = from; at < end && whole;) {
        const int want = static_cast<int>(std::min<std::int64_t>(end - at, 1 << 16));
        const int got = strm.Read(chunk.data(), want);
        whole = got == want;
        hash.Add(chunk.data(), static_cast<std::size_t>(std::max(got, 0)));
        at += want;
    }
    strm.Buffer()->Seek(remembered);
    if (!whole) return std::nullopt;
    return hash.Value();
}

bool TBlockEndProofs::Holds(TStrmDskObj& strm, const std::string& name, std::int64_t from,
                            std::int64_t end) const {
    std::vector<Print> candidates;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (const Proof& p : proofs_)
            if (p.Name == name && p.Length == end - from) candidates.push_back(p.Bytes);
    }
    if (candidates.empty()) return false;
    const std::optional<Print> print = PrintOf(strm, from, end);
    return print && std::find(candidates.begin(), candidates.end(), *print) != candidates.end();
}

bool TBlockEndProofs::UnchangedSinceOpen(const TStrmDskObj& strm) const {
    TFileIdentity before, after;
    std::int64_t openedAt = 0;
    if (!strm.IdentityAtOpen(before, openedAt) || !strm.OpenFileIdentity(after)) return false;
    if (CoarseTimesForTesting && TimeTickNs > 0)
        for (TFileIdentity* id : {&before, &after}) {
            id->ModifiedNs -= id->ModifiedNs % TimeTickNs;
            id->ChangedNs -= id->ChangedNs % TimeTickNs;
        }
    // A change in the tick of the last one may leave every time as it was.
    const std::int64_t settled = openedAt - TimeTickNs;
    return before == after && before.ChangedNs < settled && before.ModifiedNs < settled;
}

void TBlockEndProofs::Note(TStrmDskObj& strm, const std::string& name, std::int64_t from,
                           std::int64_t end, bool fromRead, std::optional<Print> bytes) {
    if (fromRead && AfterBlockReadForTesting) AfterBlockReadForTesting();
    const std::optional<Print> print = bytes ? bytes : PrintOf(strm, from, end);
    if (!print || (fromRead && !UnchangedSinceOpen(strm))) return;
    const std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(proofs_, [&](const Proof& p) { return p.Name == name && p.Bytes == *print; });
    if (proofs_.size() >= kKeptProofs) proofs_.erase(proofs_.begin());
    proofs_.push_back({name, end - from, *print});
}

void TBlockEndProofs::Clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    proofs_.clear();
}

TBlockEndProofs& BlockEndProofs() {
    static TBlockEndProofs proofs;
    return proofs;
}

const std::vector<std::string>& CustomerFileGuardedBlocks() {
    static const std::vector<std::string> names = {"ANLAEG", "ANLAEG2NQ", "ANLAEG2SK"};
    return names;
}

std::string PrvdBlockName(const TObjStrmBase& block) {
    if (auto* b = dynamic_cast<const TPrvdDataBlockObj*>(&block)) return b->GetBookMarkStr();
    return std::string();
}

std::string ReadPrvdHeaderText(TPrvdStrmObj& strm) {
    try {
        return strm.ReadHeaderStr();
    } catch (const ESDInvalidHeader&) {
        return std::string();
    }
}

std::unique_ptr<TObjBase> TPrivDataObj::Clone() const {
    auto copy = std::make_unique<TPrivDataObj>();
    AssignTo(*copy);
    return copy;
}

void TPrivDataObj::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = DestAs<TPrivDataObj>(dest);
    std::vector<std::unique_ptr<TObjStrmBase>> blocks;
    for (const auto& b : blocks_)
        if (auto c = OwnedAs<TObjStrmBase>(b->Clone())) blocks.push_back(std::move(c));
    d.blocks_ = std::move(blocks);
    d.StrmLoadFile = StrmLoadFile;
    d.StrmSaveFile = StrmSaveFile;
    d.DescStr = DescStr;
    d.RefuseDamagedTail = RefuseDamagedTail;
}

void TPrivDataObj::DumpToText(std::ostream& f, int indent) const {
    TObjStrmBase::DumpToText(f, indent);
    f << Spaces(indent + 3) << "StrmLoadFile =" << StrmLoadFile << '\n';
    f << Spaces(indent + 3) << "StrmSaveFile =" << StrmSaveFile << '\n';
    // The block list dumps as a TObjList: its description, the count, then the blocks.
    std::string desc = "<TObjList:";
    for (const auto& b : blocks_) desc += b->GetDescription();
    f << Spaces(indent + 3) << desc << ">\n";
    f << Spaces(indent + 3) << "COUNT=" << blocks_.size() << '\n';
    for (const auto& b : blocks_) b->DumpToText(f, indent + 3 + 5);
}

void TPrivDataObj::AddBlock(std::unique_ptr<TObjStrmBase> block) {
    if (block) blocks_.push_back(std::move(block));
}

TObjStrmBase* TPrivDataObj::GetBlock(int index) const {
    if (index < 0 || index >= BlockCount()) return nullptr;
    return blocks_[static_cast<std::size_t>(index)].get();
}

int TPrivDataObj::IndexOfBlock(const std::string& name) const {
    for (int i = 0; i < BlockCount(); ++i) {
        auto* b =
            dynamic_cast<const TPrvdDataBlockObj*>(blocks_[static_cast<std::size_t>(i)].get());
        if (b != nullptr && b->GetBookMarkStr() == name) return i;
    }
    return -1;
}

bool TPrivDataObj::ReadAllBlocks(const std::string& fileName) {
    TPrvdStrmObj s;
    StoreLogs logs(s, StrmLoadFile, "");
    s.BufferSize = kPrvdBufferSize;
    s.LockWaitMs = kPrvdLockWaitMs;  // another user's write is waited for
    s.OpenReadStrm(fileName);
    const std::string text = ReadPrvdHeaderText(s);
    CheckTail(s, "TPrivDataObj.ReadAllBlocks");
    if (!PrvdHeaderOk(text, 0)) return false;
    std::vector<std::unique_ptr<TObjStrmBase>> blocks;
    const TStrmBookMarks& marks = s.GetBookMarks();
    for (int i = 0; i < marks.Count(); ++i) {
        const std::string name = marks.Get(static_cast<std::uint16_t>(i))->GetName();
        if (auto obj = s.ReadBookMark(name)) blocks.push_back(std::move(obj));
    }
    s.RaiseReadIOError();
    s.Close();
    blocks_ = std::move(blocks);
    return true;
}

bool TPrivDataObj::WriteAllBlocks(const std::string& fileName, bool really) {
    if (!really) return false;
    const std::string header = NewPrvdHeader(DescStr);
    TPrvdStrmObj s;
    StoreLogs logs(s, "", StrmSaveFile);
    s.BufferSize = kPrvdBufferSize;
    s.CreateOnly = CreateOnly;
    s.OpenWriteStrm(fileName);
    s.WriteHeaderStr(header);
    for (const auto& b : blocks_) {
        s.AddBookMark(0, PrvdBlockName(*b));
        b->Store(s);
    }
    s.Close();
    return true;
}

std::unique_ptr<TObjStrmBase> TPrivDataObj::ReadBlock(const std::string& fileName,
                                                      const std::string& blockName) {
    TPrvdStrmObj s;
    StoreLogs logs(s, StrmLoadFile, "");
    s.BufferSize = kPrvdBufferSize;
    s.LockWaitMs = kPrvdLockWaitMs;  // another user's write is waited for
    s.OpenReadStrm(fileName);
    const std::string text = ReadPrvdHeaderText(s);
    CheckTail(s, "TPrivDataObj.ReadBlock");
    if (!PrvdHeaderOk(text, PrvdBlockKind(blockName))) return nullptr;
    std::unique_ptr<TObjStrmBase> obj = s.ReadBookMark(blockName);
    s.RaiseReadIOError();
    if (RefuseDamagedTail && obj)
        CheckReadEnd(s, "TPrivDataObj.ReadBlock", blockName, s.GetStrmPos(),
                     CustomerFileGuardedBlocks());
    s.Close();
    return obj;
}

bool TPrivDataObj::WriteBlock(const std::string& fileName, bool newFile, bool checkHeader,
                              TPrvdDataBlockObj& block) {
    std::vector<TPrvdBlockWrite> one(1);
    one[0].Block = &block;
    one[0].CheckHeader = checkHeader;
    WriteBlocks(fileName, newFile, one);
    return one[0].Result;
}

std::unique_ptr<TObjStrmBase> TPrivDataObj::ReadBlockExt(
    const std::string& fileName, const std::string& blockName,
    TPrvdBlockHeaderValidatorObj* validator, std::unique_ptr<TStrmBookMarkHeader>& bookMarkHeader) {
    bookMarkHeader.reset();
    BookMarkHeaderUnreadable = false;
    TPrvdStrmObj s;
    StoreLogs logs(s, StrmLoadFile, "");
    s.BufferSize = kPrvdBufferSize;
    s.LockWaitMs = kPrvdLockWaitMs;  // another user's write is waited for
    s.OpenReadStrm(fileName);
    const std::string text = ReadPrvdHeaderText(s);
    CheckTail(s, "TPrivDataObj.ReadBlockExt", blockName);
    // The block's region is fingerprinted as it is read, for the proof of where it ends.
    const int index = s.Blocks().IndexOf(blockName);
    std::optional<TRegionPrint> print;
    if (index >= 0) print.emplace(s.Blocks().At(index).From, s.Blocks().At(index).To);
    const TappedFrom tapped(s, print ? &*print : nullptr);
    bookMarkHeader = s.ReadBookMarkHeader(blockName);
    s.RaiseReadIOError();
    if (!bookMarkHeader) {
        BookMarkHeaderUnreadable = s.GetBookMarks().IndexOf(blockName) >= 0;
        return nullptr;
    }
    if (validator != nullptr && !validator->Validate(text, *bookMarkHeader)) return nullptr;
    // The block is read in the layout of the version its header names.
    TBlockVersionScope version(s, bookMarkHeader->Version);
    std::unique_ptr<TObjStrmBase> obj = s.ReadNext();
    s.RaiseReadIOError();
    // No block is read past its region: the bytes there belong to the next block or the tail.
    if (RefuseDamagedTail && obj) {
        const std::int64_t end = s.GetStrmPos();
        CheckReadEnd(s, "TPrivDataObj.ReadBlockExt", blockName, end,
                     With(CustomerFileGuardedBlocks(), blockName));
        // A block read whole to its region's end: a write that finds the same bytes there may
        // cut them out without reading them whole again.
        const TBlockMap::Region& m = s.Blocks().At(index);
        if (end == m.To) BlockEndProofs().Note(s, blockName, m.From, end, true, print->Value());
    }
    s.Close();
    return obj;
}

bool TPrivDataObj::WriteBlockExt(const std::string& fileName, bool newFile, bool checkExisting,
                                 TObjStrmBase& block, TStrmBookMarkHeader* bookMarkHeader,
                                 TPrvdBlockHeaderValidatorObj* validator) {
    std::vector<TPrvdBlockWrite> one(1);
    one[0].Block = &block;
    one[0].BookMarkHeader = bookMarkHeader;
    one[0].Validator = validator;
    one[0].CheckExisting = checkExisting;
    WriteBlocks(fileName, newFile, one);
    return one[0].Result;
}

namespace {

// Decides, block by block in their order, which blocks go into the file and what its header
// text becomes, as the one-block writes would have one after the other. storedHeader gives
// the bookmark header stored under a name (nullptr when none; it raises when unreadable).
template <class StoredHeader>
void PlanBlocks(std::vector<TPrvdBlockWrite>& blocks, std::size_t first, std::string& text,
                StoredHeader storedHeader) {
    bool dropRest = false;
    for (std::size_t i = first; i < blocks.size(); ++i) {
        TPrvdBlockWrite& w = blocks[i];
        w.Written = false;
        w.Result = false;
        if (dropRest) continue;
        const std::string name = PrvdBlockName(*w.Block);
        bool go = true;
        if (w.Remove) {
            w.Written = true;
            continue;
        }
        if (w.BookMarkHeader != nullptr) {
            if (w.CheckExisting) {
                std::unique_ptr<TStrmBookMarkHeader> stored = storedHeader(name);
                if (stored && w.Validator != nullptr && !w.Validator->Validate(text, *stored))
                    go = false;
            }
            w.Result = go;
        } else {
            const TPrvdBlockKind kind = PrvdBlockKind(name);
            // Another version of the block's kind: the block stored is another edition's, and a
            // write that went ahead without it would report what it did not do.
            if (w.CheckHeader && !PrvdHeaderOk(text, kind)) {
                const int version = ParsePrvdHeader(text, kind).Version;
                throw EPrvdVersionRefused("TPrivDataObj.WriteBlocks: The header records version " +
                                              std::to_string(version) + " of the kind of " + name,
                                          name, version);
            }
            // The new header text is made first, so a header the joiner refuses writes nothing.
            text = UpdatePrvdHeader(text, kind);
            w.Result = true;
        }
        w.Written = go;
        if (!go && w.LaterBlocksNeedIt) dropRest = true;
    }
}

// A block that the whole list needs and that is not written takes every block along: true then,
// with nothing written and every Result false.
bool WholeListRefused(std::vector<TPrvdBlockWrite>& blocks) {
    bool refused = false;
    for (const TPrvdBlockWrite& w : blocks) refused = refused || (w.AllBlocksNeedIt && !w.Written);
    if (refused)
        for (TPrvdBlockWrite& w : blocks) w.Written = w.Result = false;
    return refused;
}

bool NeedsHeaderText(const std::vector<TPrvdBlockWrite>& blocks, std::size_t first) {
    for (std::size_t i = first; i < blocks.size(); ++i)
        if (blocks[i].BookMarkHeader == nullptr || blocks[i].CheckExisting) return true;
    return false;
}

}  // namespace

namespace {

// The new file of a write, read back as an open reads it before it takes the old one's place:
// every bookmark on a block of its own name that ends within its region. Each block written
// behind a bookmark header fills its region in the new file: bytes a later write may cut out
// without reading them whole (TBlockEndProofs), proved by the fingerprint the write took of them.
void CheckWrittenFile(TStrmDskObj& newFile, const std::vector<TPrvdBlockWrite>& blocks) {
    auto& strm = static_cast<TPrvdStrmObj&>(newFile);
    strm.CheckBookMarks();
    CheckBlockRegions(strm, "TPrivDataObj.WriteBlocks", {});
    for (const TPrvdBlockWrite& w : blocks) {
        if (!w.Written || w.Remove || w.BookMarkHeader == nullptr) continue;
        const int index = strm.Blocks().IndexOf(PrvdBlockName(*w.Block));
        if (index < 0) continue;
        const TBlockMap::Region& m = strm.Blocks().At(index);
        BlockEndProofs().Note(strm, m.Name, m.From, m.To, false, strm.WrittenPrint(m.From, m.To));
    }
}

// WriteBlocks' new file: the first block makes it, the others follow as if written into it
// afterwards.
void WriteNewFile(TPrvdStrmObj& s, const std::string& fileName, const std::string& desc,
                  std::vector<TPrvdBlockWrite>& blocks, const std::function<void()>& beforeWrite) {
    std::string text = NewPrvdHeader(desc);
    blocks[0].Written = blocks[0].Result = !blocks[0].Remove;
    PlanBlocks(blocks, 1, text,
               [](const std::string&) { return std::unique_ptr<TStrmBookMarkHeader>(); });
    if (beforeWrite) beforeWrite();
    // A new file is made only where no file is: one the caller did not see (made meanwhile,
    // or one whose status could not be read) is never written over.
    s.CreateOnly = true;
    s.OpenWriteStrm(fileName);
    s.WriteHeaderStr(text);
    for (TPrvdBlockWrite& w : blocks) {
        if (!w.Written || w.Remove) continue;  // nothing to remove from a new file
        const std::string name = PrvdBlockName(*w.Block);
        s.AddBookMark(0, name);
        try {
            if (w.BookMarkHeader != nullptr) {
                s.StoreFingerprinted([&] {
                    w.BookMarkHeader->SetBookMarkStr(name);
                    w.BookMarkHeader->Store(s);
                    w.Block->Store(s);
                });
            } else {
                w.Block->Store(s);
            }
        } catch (...) {
            w.StoreFailed = true;
            for (TPrvdBlockWrite& x : blocks) x.Written = false;
            throw;
        }
    }
    s.Close();
}

// WriteBlocks' edit of an existing file, decided on the old file under the edit's lock: the
// checks, the plan of the blocks and the edit e; false when the whole list is refused.
bool PlanBlockEdit(TPrvdStrmObj& s, TStrmEdit& e, std::vector<TPrvdBlockWrite>& blocks,
                   const std::vector<std::string>& unsearched,
                   const std::function<void()>& beforeWrite) {
    TStrmDskObj& strm = s;
    // The checks read the file that the edit replaces, under the edit's own lock: the
    // ones the strict open runs, so no write goes into a file the open refuses. Every
    // block behind a bookmark header that stays is read whole, as the open reads the
    // customer block: a region replaced here begins where the block before it ends. A
    // replaced block that does not fill its region, or a block replaced here whose
    // bookmark marks no header, is damage: the edit would cut another block or leave
    // the block it lost behind.
    RegionRules rules(CustomerFileGuardedBlocks(), unsearched);
    rules.Replaced.reserve(blocks.size());
    for (const TPrvdBlockWrite& w : blocks) {
        const std::string name = PrvdBlockName(*w.Block);
        if (w.BookMarkHeader != nullptr && !w.Remove) AddName(rules.Guarded, name);
        AddName(rules.Replaced, name);
    }
    for (const std::string& name : rules.Guarded)
        if (!Contains(rules.Replaced, name)) rules.ReadWhole.push_back(name);
    CheckSoundTail(s, "TPrivDataObj.WriteBlocks", rules);
    std::string text;
    const bool withText = NeedsHeaderText(blocks, 0);
    if (withText) text = strm.ReadHeaderStr();
    for (const TPrvdBlockWrite& w : blocks)
        if (w.BookMarkHeader != nullptr && !w.Remove)
            CheckHeaderBlock(strm, PrvdBlockName(*w.Block), "TPrivDataObj.WriteBlocks");
    const std::string before = text;
    PlanBlocks(blocks, 0, text, [&strm](const std::string& name) {
        std::unique_ptr<TStrmBookMarkHeader> stored = strm.ReadBookMarkHeader(name);
        strm.RaiseReadIOError();  // a header that could not be read is not a missing one
        return stored;
    });
    if (WholeListRefused(blocks)) return false;
    // What is cut out is the block and no more: each block behind a bookmark header
    // that is replaced or removed provably ends where its region does.
    for (TPrvdBlockWrite& w : blocks) {
        if (!w.Written) continue;
        const std::string name = PrvdBlockName(*w.Block);
        const int index = strm.Blocks().IndexOf(name);
        if (index < 0) continue;
        const TBlockMap::Region& m = strm.Blocks().At(index);
        strm.Buffer()->Seek(m.From);
        if (strm.ReadInt16() != TStrmBookMarkHeader::kId) continue;
        const std::int32_t newer = ProveReplacedEnd(s, "TPrivDataObj.WriteBlocks", m,
                                                    w.BookMarkHeader != nullptr
                                                        ? w.BookMarkHeader->Version
                                                        : std::numeric_limits<std::int32_t>::max());
        if (!w.Remove) w.ReplacedNewerVersion = newer;
    }
    for (TPrvdBlockWrite& w : blocks)
        if (w.Written)
            e.Blocks.push_back({PrvdBlockName(*w.Block), w.BookMarkHeader,
                                w.Remove ? nullptr : w.Block, &w.StoreFailed});
    if (withText && text != before) e.UserStr = text;
    if (beforeWrite && !e.Blocks.empty()) beforeWrite();
    return true;
}

}  // namespace

void TPrivDataObj::WriteBlocks(const std::string& fileName, bool newFile,
                               std::vector<TPrvdBlockWrite>& blocks,
                               const std::function<void()>& beforeWrite) {
    for (TPrvdBlockWrite& w : blocks) {
        w.Written = w.Result = w.StoreFailed = false;
        w.ReplacedNewerVersion = 0;
    }
    if (blocks.empty()) return;
    TPrvdStrmObj s;
    StoreLogs logs(s, "", StrmSaveFile);
    s.BufferSize = kPrvdBufferSize;
    s.RewriteCheck = [&blocks](TStrmDskObj& written) { CheckWrittenFile(written, blocks); };
    if (newFile) {
        WriteNewFile(s, fileName, DescStr, blocks, beforeWrite);
        return;
    }
    s.LockWaitMs = kPrvdLockWaitMs;  // one budget for the whole call
    TStrmEdit edit;
    try {
        s.EditBookMarks(fileName, edit, [&](TStrmDskObj&, TStrmEdit& e) {
            return PlanBlockEdit(s, e, blocks, UnsearchedBlocks, beforeWrite);
        });
    } catch (...) {
        for (TPrvdBlockWrite& w : blocks) {  // nothing was written
            w.Written = false;
            w.ReplacedNewerVersion = 0;
        }
        throw;
    }
}

}  // namespace lyro
