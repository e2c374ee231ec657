#pragma once
// The stream file: a 268-byte header with a user string, tagged objects one after the other,
// and at the end a tail object with the named bookmarks followed by a 15-byte trailer that
// tells where the tail begins.
//
// Writing:  s.OpenWriteStrm(name); s.WriteHeaderStr(user); s.AddBookMark(0, "A"); obj.Store(s);
//           s.Close();                      // the file appears whole at Close, or not at all
// Reading:  s.OpenReadStrm(name); s.ReadHeaderStr(); auto o = s.ReadBookMark("A"); s.Close();
// Editing a closed file: UpdateBookMark / UpdateBookMarkExt / DeleteBookMark / UpdateHeaderStr,
//           and EditBookMarks for several blocks at once;
//           each builds the new file beside the old one and renames it over, so a failure
//           leaves the old file byte for byte as it was.
//
// A stream class of another subsystem derives from TStrmDskObj and overrides CreateObj: it
// asks TStrmDskObj::CreateObj first and then makes its own ids with LoadNew<T>().
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "store/objstream/blockmap.h"
#include "store/objstream/objbase.h"
#include "store/objstream/regionprint.h"
#include "store/objstream/strmerrors.h"
#include "store/util/bytehash.h"
#include "store/util/filecommit.h"
#include "store/util/tempfile.h"  // TempFilePrefix: the names of a write's temp files

namespace lyro {

class TObjStrmBase;
class TStrmBookMark;
class TStrmBookMarks;
class TStrmBookMarkHeader;
class TStrmTail;
class TBuffDskObj;
class TDskFile;
class UntypedFile;

// Which file a stream has open and in what state: its device and inode, its size, and the times
// of its last modification and last change (nanoseconds). A write of this system makes a new file,
// and any change of a file's bytes moves its change time: an equal identity is the same file
// unchanged.
struct TFileIdentity {
    std::uint64_t Dev = 0;
    std::uint64_t Ino = 0;
    std::int64_t Size = 0;
    std::int64_t ModifiedNs = 0;
    std::int64_t ChangedNs = 0;
    bool operator==(const TFileIdentity&) const = default;
};

// The 268-byte file header: string[9] "DSTRMHEAD", uint16 version 100, string[255] UserStr.
struct TStrmHeadRec {
    static constexpr int kSize = 268;
    std::array<unsigned char, kSize> Bytes{};

    // 268 zero bytes, the head id, version 100 and the user string (cut to 255 characters).
    static TStrmHeadRec Fresh(const std::string& userStr);
    bool Valid() const;
    std::uint16_t Version() const;
    std::string UserStr() const;  // UTF-8
    // Puts a new user string in, leaving the bytes after the new text as they were.
    void SetUserStr(const std::string& userStr);
};

// The 15-byte trailer: string[10] "DSTRMTAIL" (length 9 and one byte 0), int32 TailPos.
struct TStrmTrailerRec {
    static constexpr int kSize = 15;
    std::array<unsigned char, kSize> Bytes{};

    static TStrmTrailerRec Fresh(std::int32_t tailPos);
    bool Valid() const;
    std::int32_t TailPos() const;
};

class TStrmDskObj;

// One block of an in-place edit of a closed file: its bookmark's name, the bookmark header
// written in front of it (none for a plain block) and the block. Without a block the bookmark
// and what it marks are removed.
struct TStrmBlockEdit {
    std::string Name;
    TStrmBookMarkHeader* Header = nullptr;
    TObjStrmBase* Block = nullptr;
    // Set when storing this block (or its header) raised; the edit then wrote nothing.
    bool* StoreFailed = nullptr;
};

// An in-place edit: the blocks to replace, add or remove, in this order, each name once, and
// a new header user string when set. Every block not named stays byte for byte as it was.
// The result is the file that the one-block edits applied in the same order give.
struct TStrmEdit {
    std::vector<TStrmBlockEdit> Blocks;
    std::optional<std::string> UserStr;
    // Called, when set, under the file's lock once the new file is written, read back and
    // synced, right before it is put in place: what must change together with the file changes
    // here. False drops the edit (nothing is written).
    std::function<bool()> BeforeCommit;
};

// Asked on the open, locked file before anything is written, the stream in read mode at the
// start of the file. It may change the edit; false drops it (nothing is written).
using TStrmEditCheck = std::function<bool(TStrmDskObj& strm, TStrmEdit& edit)>;

class TStrmDskObj {
  public:
    enum : std::uint8_t { kClosed = 0, kReadMode = 1, kWriteMode = 2 };

    TStrmDskObj();
    virtual ~TStrmDskObj();  // closes as Close (a write abandoned by an exception is discarded)
    TStrmDskObj(const TStrmDskObj&) = delete;
    TStrmDskObj& operator=(const TStrmDskObj&) = delete;

    // The object factory: a new object of the id, loaded from this stream, or nullptr when
    // the id is unknown. Knows 100, 101, 102, 105-116, 120, 130 and 131.
    virtual std::unique_ptr<TObjStrmBase> CreateObj(std::int16_t id);
    // Called after every object ReadNext / ReadNextID made, when CallAfterCreate is set.
    virtual void AfterCreateObj(TObjStrmBase& obj);

    // Makes a blank T and loads it: the building block of every factory.
    template <class T>
    std::unique_ptr<TObjStrmBase> LoadNew() {
        auto obj = std::make_unique<T>();
        obj->Load(*this);
        obj->AfterLoad();
        return obj;
    }

    // The version of the block being read (its bookmark header's Version), set for the extent
    // of that block by TBlockVersionScope; kNoBlockVersion outside one (the current layout).
    static constexpr std::int32_t kNoBlockVersion = 0x7FFFFFFF;
    std::int32_t BlockVersion() const { return blockVersion_; }

    // Opening and closing.
    void OpenReadStrm(const std::string& fileName);
    void OpenReadShared(const std::string& fileName, std::uint8_t shareMode);
    void OpenWriteStrm(const std::string& fileName);
    void Close();
    std::string ReadHeaderStr();
    void WriteHeaderStr(const std::string& userStr);
    bool HeaderValid() const { return Header.Valid(); }

    // Raw input and output.
    void Write(const void* buf, int count);
    // Reads up to count bytes; at the end of the file fewer, the rest of buf untouched.
    int Read(void* buf, int count);
    void WriteId(std::int16_t id, const std::string& text);
    std::int64_t GetStrmPos();

    // Stored values (little-endian; strings Windows-1252 on disk, UTF-8 in memory). The
    // readers refuse a damaged file with ESDLoadError: a value cut off by the end of the
    // file, or a length or count that does not fit in the rest of the file.
    void WriteByte(std::uint8_t v);
    void WriteInt16(std::int16_t v);
    void WriteUInt16(std::uint16_t v);
    void WriteInt32(std::int32_t v);
    void WriteDouble(double v);
    void WriteShortStr(const std::string& utf8);     // length byte, at most 255 characters
    void WriteLongStr(const std::string& utf8);      // int32 length
    void WriteShortBytes(const std::string& bytes);  // raw bytes, no conversion
    void WriteLongBytes(const std::string& bytes);
    std::uint8_t ReadByte();
    std::int16_t ReadInt16();
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt32();
    double ReadDouble();
    std::string ReadShortStr();
    std::string ReadLongStr();
    std::string ReadShortBytes();
    std::string ReadLongBytes();
    // ReadShortStr and ReadShortBytes into v, reusing its memory: what a field's load does, so
    // loading an object makes no string of its own per field. v is unchanged when the read
    // raises.
    void ReadShortStrInto(std::string& v);
    void ReadShortBytesInto(std::string& v);
    void ReadExact(void* buf, int count);
    // Raises ESDLoadError unless count (>= 0) items of at least itemSize bytes fit in the rest
    // of the file.
    void CheckCount(std::int64_t count, int itemSize);

    // Objects; the caller owns what they return.
    std::unique_ptr<TObjStrmBase> ReadNext();
    std::unique_ptr<TObjStrmBase> ReadNextID(std::int16_t id);
    // The code of the last input-output error since the open that a reader answered with no
    // object (ReadNext, ReadNextID, and the tail read at the open); 0 when there was none. A
    // caller that finds no object at an existing bookmark tells damage from absence by it.
    int ReadIOError() const { return readIOError_; }
    // Raises that error as ESDReadError with its code; nothing when there was none.
    void RaiseReadIOError() const;
    // ReadNext into an object the caller has, when the next object is of obj's class: the same
    // load (Load, AfterLoad, AfterCreateObj, the load log) without making a new object, so a
    // check that only reads objects can reuse one. False, the position kept, when the next id
    // is another class's (or fewer than two bytes are left); false too on an input-output
    // error, noted as ReadNext notes it (ReadIOError). Fields the block's version does not
    // hold keep obj's values.
    bool ReadNextInto(TObjStrmBase& obj);
    // ReadNextID of T's id, as a T; ESDLoadError when no such object could be read.
    template <class T>
    std::unique_ptr<T> ReadNextAs() {
        std::unique_ptr<T> t = OwnedAs<T>(ReadNextID(T::kId));
        if (!t) RaiseNotRead(T::kId);
        return t;
    }
    // The bytes of the tagged string that comes next, a TObjShortString or a TObjString: what
    // ReadNextAs of that class reads and raises, without making the object (it is made when a
    // load log is kept or CallAfterCreate is set).
    std::string ReadTaggedShortBytes();
    std::string ReadTaggedLongBytes();

    // Whether the file opened to read lacks the tail it should have: its trailer names a tail
    // that cannot be read (a position outside the file or not at a tail object, bookmarks past
    // the tail, a tail that does not end at the trailer or whose reserved byte is not 0), or it has
    // no trailer at all while it is anything but a bare header (cut short, bytes lost or added at
    // its end, the trailer overwritten). The readers still read such a file as one without
    // bookmarks; a caller that must not take damage for absence asks this, and the edits of a
    // closed file refuse such a file.
    bool TailDamaged() const { return tailDamaged_; }
    // Raises ESDLoadError with TStrmTail's id when the bookmarks cannot be trusted: a name
    // stands twice in the tail, a bookmark lies before the first object (inside the stream
    // header), or marks a bookmark header that names another block (a name damaged in the
    // tail: the block would be taken for missing). With a guarded block name it also raises
    // when the objects hold a bookmark header of that name at any place but the one its
    // bookmark marks: a block the tail lost, or a second block of the name beside the marked
    // one (FindBookMarkHeaders). The read position is kept.
    void CheckBookMarks(const std::string& guardedName = std::string());
    // The positions of the bookmark headers named name that begin in the bytes [from, to),
    // whether a bookmark marks them or not: each place where such a header's bytes begin and a
    // whole header of that name loads. The bytes are read in chunks, never whole; to is cut to
    // the tail. The default range is every object before the tail. The read position is kept.
    std::vector<std::int64_t> FindBookMarkHeaders(const std::string& name, std::int64_t from = 0,
                                                  std::int64_t to = -1);
    // The first bookmark header named by one of names that begins in [from, to), as
    // FindBookMarkHeaders finds them, in one pass over the bytes: its position, and its name in
    // name; -1 when there is none.
    std::int64_t FindFirstBookMarkHeader(const std::vector<std::string>& names, std::int64_t from,
                                         std::int64_t to, std::string& name);
    // Where the tail begins (the trailer's TailPos) when the file opened to read has a sound
    // tail, else -1.
    std::int64_t TailPos() const { return tailDamaged_ ? -1 : tailPos_; }
    // Where the region of the bookmark named name ends: the next larger position of any other
    // bookmark, or the tail. -1 when there is no such bookmark.
    std::int64_t BookMarkRegionEnd(const std::string& name);
    // The map of the blocks the tail marks (each bookmark with its region), made once per tail.
    const TBlockMap& Blocks();
    // The identity of the file open to read; false when it cannot be known.
    bool OpenFileIdentity(TFileIdentity& id) const;
    // The identity of the file open to read as it was opened, before any of it was read, and the
    // system's real time (nanoseconds since 1970) taken just before it; false when not known.
    bool IdentityAtOpen(TFileIdentity& id, std::int64_t& clockNs) const {
        id = openIdentity_;
        clockNs = openClockNs_;
        return openIdentityKnown_ && mode_ == kReadMode;
    }
    // The identity of the file the last write put in place (Close in write mode, an edit), as it
    // was right after its rename; false when none was put in place or it cannot be known.
    bool CommittedIdentity(TFileIdentity& id) const {
        id = committed_;
        return committedKnown_;
    }
    // The same regions for a reader that takes each block once in the tail's order: the map
    // when it is made already, else read off the tail (TBlockWalk). Valid while the tail stays.
    TBlockWalk WalkBlocks();

    // Write mode: runs store, which writes at the write position, and takes the fingerprint of
    // the bytes it wrote as they go to the file, so that the new file is not read again for it.
    void StoreFingerprinted(const std::function<void()>& store);
    // The fingerprint StoreFingerprinted took of exactly the bytes [from, to) of the file this
    // stream wrote last, once they went to the file (the tail stored); none when it took none
    // of that region.
    std::optional<ByteHash::Digest> WrittenPrint(std::int64_t from, std::int64_t to) const;

    // Bookmarks.
    TStrmBookMarks& GetBookMarks();
    TStrmBookMark& AddBookMark(std::int16_t tag, const std::string& name);
    std::unique_ptr<TObjStrmBase> ReadBookMark(const std::string& name);
    std::unique_ptr<TStrmBookMarkHeader> ReadBookMarkHeader(const std::string& name);

    // Operations on a closed file; each leaves the stream closed.
    std::string ReadHeaderFile(const std::string& fileName);
    std::unique_ptr<TStrmBookMarkHeader> ReadBookMarkHeaderFile(const std::string& fileName,
                                                                const std::string& name);
    void UpdateHeaderStr(const std::string& fileName, const std::string& userStr);
    bool UpdateBookMarkExt(const std::string& fileName, const std::string& name,
                           TStrmBookMarkHeader* header, TObjStrmBase& block);
    bool UpdateBookMark(const std::string& fileName, const std::string& name, TObjStrmBase& block);
    bool DeleteBookMark(const std::string& fileName, const std::string& name);
    // Several blocks in one rewrite: one temp file, one sync, one rename, the file locked from
    // the first read to the rename. A file whose tail cannot be read is refused (ESDLoadError)
    // rather than appended to. False when the check dropped the edit.
    bool EditBookMarks(const std::string& fileName, TStrmEdit& edit,
                       const TStrmEditCheck& check = nullptr);

    // Diagnostic logs, written to a text stream the caller keeps open.
    void SetSaveLog(bool on, std::ostream* f);
    void SetLoadLog(bool on, std::ostream* f);
    void WrSaveTxt(const std::string& idText, const std::string& text);
    void WrLoadTxt(std::int64_t pos, std::int16_t id);
    // Ends the load-log line that WrLoadTxt left open when LogNames is set.
    void CompleteLoadLog(const std::string& text);
    bool SaveLogOn() const { return saveLog_ != nullptr; }
    bool LoadLogOn() const { return loadLog_ != nullptr; }

    std::uint8_t Mode() const { return mode_; }
    std::int64_t FileSizeAtOpen() const { return fileSizeAtOpen_; }
    int LoadLevel() const { return loadLevel_; }
    TStrmTail& Tail() { return *tail_; }
    TBuffDskObj* Buffer() { return buffer_.get(); }

    // Asked before a write puts its new file in place (Close in write mode, and every edit of a
    // closed file), with the stream reading the new file from its start: it raises to refuse the
    // file, which then never replaces the old one. Before it, the stream has read the new tail
    // back and found it as written; an edit has also checked that every bookmark lies on an
    // object of its own region (CheckBookMarks) and that each block it did not replace holds
    // the bytes it held in the old file.
    std::function<void(TStrmDskObj& written)> RewriteCheck;

    // Settings, used by the next open.
    std::uint8_t ShareMode = 0;
    bool LogNames = false;
    std::uint8_t LoadIndent = 1;
    std::uint16_t BufferSize = 0;
    bool CallAfterCreate = false;
    int ReadRetries = 0;
    int WriteRetries = 0;
    // -1: opens wait for another user's lock by ReadRetries / WriteRetries. From 0 on: they
    // poll for it (ResetFileWaiting), all opens of this object drawing on this many
    // milliseconds; the retries are then not used.
    int LockWaitMs = -1;
    // A write that only makes a new file: OpenWriteStrm raises ESDFileExists when the file
    // exists, and Close puts the new file in place only under a name nobody has taken since
    // (deciding and placing in one step), else it raises ESDFileExists and writes nothing.
    bool CreateOnly = false;
    // The header last read or written.
    TStrmHeadRec Header;

  protected:
    [[noreturn]] void RaiseNotRead(std::int16_t id);
    std::string ReadTaggedBytes(std::int16_t id, bool longString);

  private:
    // Opens file with the sharing mode, waiting as LockWaitMs or retries say.
    bool OpenLocked(UntypedFile& file, int modeIndex, int retries);
    friend class TBlockVersionScope;
    std::int32_t blockVersion_ = kNoBlockVersion;

  private:
    // A buffer of BufferSize for the file in file_, in bufMode: the memory of the one DropBuffer
    // kept when it has that size, else new memory. A file read that holds no more than
    // fileBytes (the size it was opened with) gets a buffer of its size and a byte more, in
    // whole pages, where that is smaller: each of its reads asks for all that is left of it as
    // before, and the list files of a few hundred bytes that every command reads take no
    // buffer of 60 KB each.
    void MakeBuffer(std::uint8_t bufMode, std::int64_t fileBytes = -1);
    // Lets the buffer go without writing what it holds, its memory kept for the next MakeBuffer:
    // an edit reads the old file, writes the new one and reads it back, with one buffer's memory.
    void DropBuffer() noexcept;
    // Memory for an edit's copies and comparisons of file bytes, kept by the stream and made
    // larger only when a pass needs more (not zeroed: each use reads into it before it looks at
    // it): for a pass over `bytes` at once, as many whole pages, 64 KB at the most (a larger
    // pass goes in pieces of that size).
    unsigned char* Scratch(std::size_t& size, std::int64_t bytes);
    void ReadTail();
    // The tail object at the read position, as ReadNextAs<TStrmTail> reads it. The tail of
    // every file opened and of every edit's read-back holds a bookmark for each block: they
    // are made and loaded here one after the other, not each through the factory.
    std::unique_ptr<TStrmTail> ReadTailObject();
    // ReadTailObject's own reading; nullptr where the bytes are no tail of bookmarks, which
    // ReadNextAs then reads (and refuses) itself.
    std::unique_ptr<TStrmTail> ReadBookMarkTail();
    // The value readers' common case, the bytes wholly in the read buffer, inline; ReadExact
    // of what it leaves (strmdsk.cpp).
    void ReadValueBytes(void* buf, int count);
    // A short string's bytes: in place when the read buffer holds it whole, else read into b.
    std::string_view ReadShortBytesView(char (&b)[255]);
    void ReadExactSlow(void* buf, int count);
    // Read of the two bytes of a class id, from the read buffer when they are in it.
    int ReadIdBytes(unsigned char* b);
    // The value writers' common case, the bytes fitting in the write buffer, inline; Write of
    // what it leaves.
    void WriteValueBytes(const void* buf, int count);
    bool DeleteTail();
    void SwitchBuffer(std::uint8_t bufMode);
    void BufferWrite(const void* buf, int count);
    std::unique_ptr<TObjStrmBase> FinishRead(std::int64_t pos, std::int16_t id, const char* meth,
                                             std::int16_t shownId);
    // Runs load, the loading of an object of id found at pos, in the frame every object is
    // loaded in: its load-log line and level, the nesting limit, and the id the value readers'
    // errors name.
    template <class Load>
    void InLoadFrame(std::int64_t pos, std::int16_t id, Load&& load);
    void StartTempFile(const std::string& target, int modeFrom, bool createOnly = false);
    void DiscardWrite() noexcept;
    // From a catch block of a write into the temp file: drops the temp file and raises again,
    // an input-output error as the stream's write error.
    [[noreturn]] void DiscardAndRethrow();
    // Syncs the new file and puts it in place; beforePlace, when set, is asked between the two
    // (false: the new file is dropped and the result is false).
    bool CommitWrite(const std::function<bool()>& beforePlace = {});
    void ReleaseFiles() noexcept;
    void NoteIdentityAtOpen();  // IdentityAtOpen of the file just opened to read
    // An edit of a closed file, in its steps: the old file opened and checked (its tail sound,
    // no name it edits twice), the plan (which regions are cut, which kept), the new file
    // written, read back and compared with the plan, and the commit.
    bool EditBlocks(const std::string& fileName, const char* meth, TStrmEdit& edit,
                    const TStrmEditCheck& check);
    struct RewritePlan;
    void RefuseDamagedTail(const char* meth);
    void RefuseNamesTwice(const char* meth, const TStrmEdit& edit);
    RewritePlan PlanRewrite(const char* meth, const TStrmEdit& edit);
    void WriteRewrite(const char* meth, TStrmEdit& edit, const RewritePlan& plan);
    void ReadBackRewrite(const char* meth, const RewritePlan& plan);
    // Write mode: stores the tail and the trailer at the end of the new file and flushes.
    void StoreTail();
    // Write mode, the tail stored: reads the new file back (the stream is in read mode on it
    // afterwards) and raises ESDLoadError (TStrmTail's id) unless its tail reads as written.
    void ReadBackTail(const char* meth);

    std::uint8_t mode_ = kClosed;
    std::unique_ptr<UntypedFile> original_;  // the file opened to read, with its lock
    std::unique_ptr<TDskFile> file_;         // the file the buffer works on
    std::unique_ptr<TBuffDskObj> buffer_;
    std::unique_ptr<TBuffDskObj> spareBuffer_;  // see DropBuffer
    std::unique_ptr<unsigned char[]> scratch_;  // see Scratch
    std::size_t scratchSize_ = 0;
    std::unique_ptr<TStrmTail> tail_;
    std::unique_ptr<TBlockMap> blockMap_;  // of tail_, made when first asked (Blocks)
    std::ostream* saveLog_ = nullptr;
    std::ostream* loadLog_ = nullptr;
    int loadLevel_ = 0;
    std::int64_t fileSizeAtOpen_ = 0;
    std::int64_t sizeLimit_ = 0;  // what the size checks of the readers measure against
    std::int16_t loadingId_ = 0;  // class id of the object being loaded
    bool tailDamaged_ = false;    // see TailDamaged
    std::int64_t tailPos_ = -1;   // where the tail begins, when the file has one
    TFileIdentity committed_;     // the file the last write put in place
    TFileIdentity openIdentity_;  // read mode: the file as it was opened (IdentityAtOpen)
    std::int64_t openClockNs_ = 0;
    bool openIdentityKnown_ = false;
    bool committedKnown_ = false;
    FileCommit commit_;            // write mode: the temp sibling and its rename over the target
    TRegionPrints writtenPrints_;  // see StoreFingerprinted
    std::unique_ptr<UntypedFile> targetLock_;  // write mode: the existing target, locked
    int uncaughtAtOpen_ = 0;
    int writeError_ = 0;   // a write failed: Close puts nothing in place
    int loadDepth_ = 0;    // nesting of the objects being loaded
    int readIOError_ = 0;  // see ReadIOError
    void NoteReadIOError(const ESDIOError& e);
};

// Sets the stream's block version for its lifetime and restores the one before.
class TBlockVersionScope {
  public:
    TBlockVersionScope(TStrmDskObj& strm, std::int32_t version)
        : strm_(strm), before_(strm.blockVersion_) {
        strm_.blockVersion_ = version;
    }
    ~TBlockVersionScope() { strm_.blockVersion_ = before_; }
    TBlockVersionScope(const TBlockVersionScope&) = delete;
    TBlockVersionScope& operator=(const TBlockVersionScope&) = delete;

  private:
    TStrmDskObj& strm_;
    std::int32_t before_;
};

// Test seam: when set, called with the path of every new stream file once it is written whole
// and before it is read back and checked, so a test can spoil it as a faulty write would.
using TRewriteTamper = void (*)(const std::string& path);
void SetRewriteTamperForTesting(TRewriteTamper tamper);

// Removes the len bytes at pos from an open file by moving the rest down in chunks of 4096
// bytes and truncating; returns len.
std::int64_t CutFileRegion(TDskFile& file, std::int64_t pos, std::int64_t len);

}  // namespace lyro
