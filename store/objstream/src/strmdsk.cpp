/*
 * Reads and writes object streams on disk: a fixed header, tagged objects, and a tail of bookmarks
 * found through a trailer at the very end. An open for reading borrows the locked file's handle
 * and loads the tail. An open for writing fills a temp file, which takes the target's place once
 * Close has stored the tail, read it back and committed. mode_ decides which calls are allowed,
 * while the buffer has a mode of its own. Input-output errors met while objects load are kept in
 * readIOError_, where a caller that got no object can ask for them.
 */
#include "store/objstream/strmdsk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>

#include "store/objstream/bookmarks.h"
#include "store/objstream/buffdsk.h"
#include "store/objstream/dskfile.h"
#include "store/objstream/objlist.h"
#include "store/objstream/values.h"
#include "store/util/codec.h"
#include "store/util/fileops.h"
#include "store/util/fileshare.h"
#include "store/util/iocode.h"
#include "store/util/lebytes.h"
#include "store/util/paths.h"
#include "store/util/strutil.h"
#include "store/util/tempfile.h"

namespace lyro {

namespace {

// The records store these nine characters behind a length byte of 9; the terminating zero is
// neither stored nor compared.
const char kHeadId[] = "DSTRMHEAD";
// A damaged file must not nest objects deeper than any stored class does.
constexpr int kMaxLoadDepth = 200;
const char kTailId[] = "DSTRMTAIL";

// Keeps the id of the object being loaded for the damaged-file errors of the field readers.
class LoadingId {
  public:
    // saved_ takes the outer id before the slot is overwritten, so when a nested object ends, by
    // return or by exception, errors name the enclosing object again.
    LoadingId(std::int16_t& slot, std::int16_t id) : slot_(slot), saved_(slot) { slot = id; }
    ~LoadingId() { slot_ = saved_; }

  private:
    std::int16_t& slot_;
    std::int16_t saved_;
};

// Spaces stay, so the line drawn under a log heading keeps its columns: "AB  CDE" gives "--  ---".
std::string Dashed(std::string s) {
    for (char& c : s)
        if (c != ' ') c = '-';
    return s;
}

}  // namespace

// TStrmHeadRec

TStrmHeadRec TStrmHeadRec::Fresh(const std::string& userStr) {
    // Layout: length byte 9, nine id characters, version 100 at bytes 10 and 11 with the low byte
    // first, then the user string as a length byte at 12 and its characters from 13.
    TStrmHeadRec h;
    h.Bytes[0] = 9;
    std::memcpy(&h.Bytes[1], kHeadId, 9);
    h.Bytes[10] = 100;
    h.Bytes[11] = 0;
    h.SetUserStr(userStr);
    return h;
}

// A version other than 100 is refused even behind the right id; the user string plays no part in
// the answer.
bool TStrmHeadRec::Valid() const {
    return Bytes[0] == 9 && std::memcmp(&Bytes[1], kHeadId, 9) == 0 && Version() == 100;
}

std::uint16_t TStrmHeadRec::Version() const {
    return GetLE<std::uint16_t>(&Bytes[10]);
}

std::string TStrmHeadRec::UserStr() const {
    // The length byte can ask for at most 255 characters, so the last byte touched is 13 + 254 =
    // 267.
    return Cp1252ToUtf8(std::string(reinterpret_cast<const char*>(&Bytes[13]), Bytes[12]));
}

void TStrmHeadRec::SetUserStr(const std::string& userStr) {
    // Cut after the conversion: the limit is 255 stored bytes, and a character that takes one byte
    // in Windows-1252 may take several in UTF-8, so an earlier cut could split one.
    std::string b = Utf8ToCp1252(userStr).substr(0, 255);
    Bytes[12] = static_cast<unsigned char>(b.size());
    // A shorter text leaves the bytes behind it as they were; the length byte keeps UserStr from
    // reading them.
    std::memcpy(&Bytes[13], b.data(), b.size());
}

// TStrmTrailerRec

TStrmTrailerRec TStrmTrailerRec::Fresh(std::int32_t tailPos) {
    // Layout: length byte 9, nine id characters, then the tail's position as a little-endian int32
    // from byte 11. Byte 10 is not set here.
    TStrmTrailerRec t;
    t.Bytes[0] = 9;
    std::memcpy(&t.Bytes[1], kTailId, 9);
    PutLE(&t.Bytes[11], tailPos);
    return t;
}

// Tests the mark only. Whether the position lies inside the file is for ReadTail and DeleteTail to
// check, which know the file's size.
bool TStrmTrailerRec::Valid() const {
    return Bytes[0] == 9 && std::memcmp(&Bytes[1], kTailId, 9) == 0;
}

std::int32_t TStrmTrailerRec::TailPos() const {
    return GetLE<std::int32_t>(&Bytes[11]);
}

// TStrmDskObj

TStrmDskObj::TStrmDskObj()
    : Header(TStrmHeadRec::Fresh("DEFAULT TSTRMHEADREC.USERSTR")),
      tail_(std::make_unique<TStrmTail>()) {}

TStrmDskObj::~TStrmDskObj() {
    // The counts are compared, not tested for zero, so a stream opened and finished while another
    // exception unwinds still commits: opened at 1 and destroyed at 1 it closes, opened at 0 and
    // destroyed at 1 it discards.
    if (mode_ == kWriteMode && std::uncaught_exceptions() > uncaughtAtOpen_) {
        DiscardWrite();  // a write abandoned by an exception leaves the old file as it was
        return;
    }
    try {
        // Close may throw, which a destructor must not let out. The error is swallowed here, so a
        // caller that has to know whether the file was written must call Close itself.
        Close();
    } catch (...) {
        DiscardWrite();
    }
}

// Reached from FinishRead and ReadNextInto once the object has been made and loaded, and only
// while CallAfterCreate is set.
void TStrmDskObj::AfterCreateObj(TObjStrmBase& /*obj*/) {}

// Chooses a size, takes the kept buffer if it fits or makes a new one, and ties it to file_, which
// must be set before. A negative fileBytes stands for no known size and gives the full BufferSize.
void TStrmDskObj::MakeBuffer(std::uint8_t bufMode, std::int64_t fileBytes) {
    constexpr std::int64_t kPage = 4096;
    int size = BufferSize;
    if (fileBytes >= 0 && fileBytes < size) {
        // One byte more than the file, rounded up to whole pages: 4095 bytes get a buffer of 4096,
        // 4096 bytes one of 8192. BufferSize stays the upper limit.
        const std::int64_t pages = (fileBytes + 1 + kPage - 1) / kPage;
        size = static_cast<int>(std::min<std::int64_t>(size, pages * kPage));
    }
    // A kept buffer serves if it holds what this one must, and no more than BufferSize.
    if (spareBuffer_ &&
        (spareBuffer_->BufSize() == size ||
         (size > 0 && spareBuffer_->BufSize() >= size && spareBuffer_->BufSize() <= BufferSize))) {
        buffer_ = std::move(spareBuffer_);
        buffer_->Restart();
    } else {
        spareBuffer_.reset();
        bool ok = false;
        buffer_ = std::make_unique<TBuffDskObj>(size, ok);
        if (!ok) {
            // BufferSize is lowered as well, so the next MakeBuffer does not ask again for the
            // size that failed.
            BufferSize = 0;
            buffer_ = std::make_unique<TBuffDskObj>(0, ok);
        }
    }
    buffer_->SetMode(bufMode);
    buffer_->SetFile(file_.get());
}

// A buffer that has not failed is kept for the next MakeBuffer, which restarts it; a failed one is
// freed. Nothing is flushed here: ReadBackTail relies on StoreTail having done that.
void TStrmDskObj::DropBuffer() noexcept {
    if (buffer_ && !buffer_->Failed()) spareBuffer_ = std::move(buffer_);
    buffer_.reset();
}

// Work memory kept between calls, in whole pages up to 64 KB: 1 byte asked gives 4096, 5000 give
// 8192, 100000 give 65536. size returns what is really there, which is less than asked above the
// limit and may be more after an earlier, larger call. A call that has to grow the memory makes
// pointers from earlier calls invalid.
unsigned char* TStrmDskObj::Scratch(std::size_t& size, std::int64_t bytes) {
    constexpr std::int64_t kPage = 4096;
    constexpr std::int64_t kScratchSize = std::int64_t{1} << 16;
    const std::int64_t pages = (std::max<std::int64_t>(bytes, 1) + kPage - 1) / kPage;
    const auto wanted = static_cast<std::size_t>(std::min(kScratchSize, pages * kPage));
    if (!scratch_ || scratchSize_ < wanted) {
        // The old block goes first, so the two are not held together. If new throws, scratch_ is
        // null, which makes the next call allocate whatever scratchSize_ still says.
        scratch_.reset();
        scratch_.reset(new unsigned char[wanted]);
        scratchSize_ = wanted;
    }
    size = scratchSize_;
    return scratch_.get();
}

bool TStrmDskObj::OpenLocked(UntypedFile& file, int modeIndex, int retries) {
    // A negative LockWaitMs chooses the open that takes a retry count. From 0 upward LockWaitMs is
    // handed on instead, and the caller's retries are not used.
    if (LockWaitMs < 0) return ResetFile(file, 1, modeIndex, retries);
    return ResetFileWaiting(file, 1, modeIndex, LockWaitMs);
}

void TStrmDskObj::OpenReadStrm(const std::string& fileName) {
    const std::string path = ResolvePath(fileName);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw ESDFileNotFound("\n\rOpenReadStrm: File not found:\n\r" + fileName + "\n\r");
    if (mode_ != kClosed) throw ESDIsOpen("OpenReadStrm: Stream already open");
    auto original = std::make_unique<UntypedFile>(fileName);
    // A folder is never handed to the lock; it goes straight to the switch below as a file in use,
    // with access denied as its code.
    bool opened = !S_ISDIR(st.st_mode) && OpenLocked(*original, ShareMode, ReadRetries);
    if (!opened) {
        int r = S_ISDIR(st.st_mode) ? kFileInUse : FileResult();
        switch (r) {
            case kFileOk:
                throw ESDOtherError("OpenReadStrm: Resetfile=false,FileResult=FileOk");
            case kFileInUse:
                // With why: a file the system refuses (read-only for a write) is not in use.
                throw ESDFileInUse("OpenReadStrm: File in use",
                                   S_ISDIR(st.st_mode) ? kIoAccessDenied : FileResultCode());
            case kFileNotFound:
                throw ESDFileNotFound("OpenReadStrm: File not found");
            default:
                throw ESDOtherError("OpenReadStrm: SysMulti.FileResult wrong:" + std::to_string(r));
        }
    }
    // original_ owns the locked handle and file_ reads through it, which is why ReleaseFiles lets
    // file_ go first.
    original_ = std::move(original);
    NoteIdentityAtOpen();
    file_ = std::make_unique<TDskFile>();
    file_->Borrow(original_->Handle());
    try {
        fileSizeAtOpen_ = file_->Size();
    } catch (const EInOutError& e) {
        // mode_ is still kClosed, so a later Close would return without releasing anything; the
        // files have to be let go here.
        ReleaseFiles();
        RaiseIOError<ESDReadError>("OpenReadStrm: ", e.ErrorCode());
    }
    sizeLimit_ = fileSizeAtOpen_;
    readIOError_ = 0;
    mode_ = kReadMode;
    MakeBuffer(TBuffDskObj::kRead, fileSizeAtOpen_);
    // Comes last because it reads through GetStrmPos and Read, which need mode_ and the buffer. A
    // bad tail does not fail the open: it shows in tailDamaged_, and a failed read also in
    // readIOError_.
    ReadTail();
}

void TStrmDskObj::NoteReadIOError(const ESDIOError& e) {
    // 0 in readIOError_ means no error, so an exception without a code is noted as kIoReadPastEnd,
    // a value InLoadFrame does not pass on as a failed read.
    readIOError_ = e.IOCode != 0 ? e.IOCode : kIoReadPastEnd;
}

// Tells a caller that got a null object or an empty tail whether a read error was the cause. The
// code stays set after the throw, so a second call raises it again.
void TStrmDskObj::RaiseReadIOError() const {
    if (readIOError_ != 0) RaiseIOError<ESDReadError>("TStrmDskObj.Read: ", readIOError_);
}

// Works backwards: the trailer at the end gives the tail's position, and the tail read there is
// taken only if it is sound. tailPos_ is set from any valid trailer, even when the tail it points
// to is refused, so tailDamaged_ and not tailPos_ tells whether the bookmarks can be relied on.
// The stream position is put back afterwards.
void TStrmDskObj::ReadTail() {
    tail_ = std::make_unique<TStrmTail>();
    blockMap_.reset();
    tailPos_ = -1;
    // Every file this system writes ends in a tail and its trailer; only a bare header has
    // neither. Anything else counts as damaged until a sound tail has been read.
    tailDamaged_ = fileSizeAtOpen_ != TStrmHeadRec::kSize;
    constexpr int kTrailerSize = TStrmTrailerRec::kSize;
    // An empty file leaves here too, and counts as damaged because its size is not that of a bare
    // header.
    if (fileSizeAtOpen_ < kTrailerSize) return;
    std::int64_t remembered = 0;
    try {
        remembered = GetStrmPos();
        TStrmTrailerRec t;
        buffer_->Seek(fileSizeAtOpen_ - kTrailerSize);
        if (Read(t.Bytes.data(), kTrailerSize) == kTrailerSize && t.Valid()) {
            std::int64_t tp = t.TailPos();
            tailPos_ = tp;
            // Needed for a file of exactly the header's size whose last bytes form a trailer: by
            // its size alone it had passed for a bare header.
            tailDamaged_ = true;
            if (tp >= 0 && tp <= fileSizeAtOpen_ - kTrailerSize) {
                buffer_->Seek(tp);
                std::unique_ptr<TStrmTail> tail = ReadTailObject();
                // The tail ends with the file's own trailer, and its reserved byte is 0: stray
                // bytes in it (a name grown or changed in length) make another tail of it.
                bool sound = tail->BookMarks().Reserved == 0 &&
                             buffer_->GetPos() == fileSizeAtOpen_ && tail->TailPos == tp;
                for (int i = 0; i < tail->BookMarks().Count(); ++i) {
                    std::int64_t p = tail->BookMarks().Get(static_cast<std::uint16_t>(i))->Pos;
                    // A mark exactly at the tail passes here, as one added after the last block
                    // gets that position; CheckBookMarks is stricter and refuses it.
                    if (p < 0 || p > tp) sound = false;
                }
                if (sound) {
                    tail_ = std::move(tail);
                    // Blocks compares only the number of bookmarks, so a map of another tail with
                    // the same count would pass for this one's.
                    blockMap_.reset();
                    tailDamaged_ = false;
                }
            }
        }
    } catch (const ESDIOError& e) {
        NoteReadIOError(e);
    } catch (const std::exception&) {
        // A tail that cannot be read leaves the stream with no bookmarks.
    }
    try {
        buffer_->Seek(remembered);
    } catch (const std::exception&) {
    }
}

// The direct read is a shortcut. On a foreign id or an exception the position goes back and
// ReadNextAs reads the same bytes, so a damaged tail is reported by the ordinary path.
std::unique_ptr<TStrmTail> TStrmDskObj::ReadTailObject() {
    // A load log and the hook after each object made see every object the factory makes.
    if (loadLog_ == nullptr && !CallAfterCreate) {
        const std::int64_t at = GetStrmPos();
        try {
            if (std::unique_ptr<TStrmTail> tail = ReadBookMarkTail()) return tail;
        } catch (const std::exception&) {
            // Read again below, for the error ReadNextAs gives.
        }
        buffer_->Seek(at);
    }
    return ReadNextAs<TStrmTail>();
}

std::unique_ptr<TStrmTail> TStrmDskObj::ReadBookMarkTail() {
    // The tail, its bookmark list and the list's items, tagged as their objects: the same
    // bytes as the classes' field lists read (TStrmTail, TStrmBookMarks, TObjList), whose
    // classes the factory of every stream makes of these ids.
    const auto nextIdIs = [this](std::int16_t id) {
        unsigned char b[2] = {0, 0};
        return ReadIdBytes(b) == 2 && GetLE<std::int16_t>(b) == id;
    };
    // The ids are consumed in stored order and the test stops at the first that differs, with the
    // position already past it; ReadTailObject seeks back.
    if (!nextIdIs(TStrmTail::kId) || !nextIdIs(TStrmBookMarks::kId) || !nextIdIs(TObjList::kId))
        return nullptr;
    auto tail = std::make_unique<TStrmTail>();
    TStrmBookMarks& marks = tail->BookMarks();
    const std::int16_t count = ReadInt16();
    // Each item has at least its 2-byte id, so a count of 1000 with fewer than 2000 bytes left is
    // refused before Reserve asks for memory.
    CheckCount(count, 2);
    marks.Reserve(count);
    for (int i = 0; i < count; ++i) {
        if (!nextIdIs(TStrmBookMark::kId)) return nullptr;
        TStrmBookMark& mark = marks.Add();
        mark.Load(*this);
        mark.AfterLoad();
    }
    // These follow the items in the file. ReadTail then requires that Reserved is 0 and that
    // TailPos equals the position where the tail was found.
    marks.Reserved = ReadByte();
    CTrailer::Read(*this, tail->TailPos);
    return tail;
}

void TStrmDskObj::OpenReadShared(const std::string& fileName, std::uint8_t shareMode) {
    ShareMode = shareMode;
    OpenReadStrm(fileName);
    // Bit 7 is masked off, so 0x84 counts as 4. For 4 to 11 the tail is to be cut only after
    // OpenReadStrm has loaded it, so the bookmarks stay at hand in tail_.
    int index = shareMode & 0x7F;
    if (index >= 4 && index <= 11) DeleteTail();
}

// True also when the file has no valid trailer and nothing was cut; false means a closed stream or
// an error on the way.
bool TStrmDskObj::DeleteTail() {
    if (mode_ == kClosed) return false;
    try {
        std::int64_t remembered = GetStrmPos();
        // The trailer is read and the file cut through file_, past the buffer, so bytes still
        // waiting in a write buffer must go out first.
        if (buffer_->Mode() == TBuffDskObj::kWrite) buffer_->Flush(false);
        constexpr int kTrailerSize = TStrmTrailerRec::kSize;
        if (fileSizeAtOpen_ >= kTrailerSize) {
            TStrmTrailerRec t;
            file_->Seek(fileSizeAtOpen_ - kTrailerSize);
            if (file_->Read(t.Bytes.data(), kTrailerSize) == kTrailerSize && t.Valid()) {
                std::int64_t tp = t.TailPos();
                // Never lengthen the file for a tail position outside it.
                if (tp >= 0 && tp <= fileSizeAtOpen_ - kTrailerSize) {
                    file_->Truncate(tp);
                    // CheckCount measures against sizeLimit_, so it has to follow the cut.
                    // fileSizeAtOpen_ keeps the old size.
                    sizeLimit_ = tp;
                }
            }
        }
        // A position inside the removed tail moves to the new end: 900 with a tail that began at
        // 800 becomes 800.
        buffer_->Seek(std::min(remembered, sizeLimit_));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void TStrmDskObj::StartTempFile(const std::string& target, int modeFrom, bool createOnly) {
    // Created marked live: no sweep of another writer can take it for a stale one.
    if (const int err = commit_.Start(target, modeFrom, createOnly); err != 0) {
        const int code = IoCodeFromErrno(err, true);
        if (code == kIoAccessDenied) throw ESDFileInUse("OpenWriteStrm: File in use", code);
        // The folder is missing: the same answer as a file that cannot be found.
        if (code == kIoFileNotFound) throw ESDFileNotFound("OpenWriteStrm: File not found", code);
        RaiseRunError(code);
    }
    // commit_ keeps the temp's descriptor and file_ only borrows it, so file_ must be gone before
    // commit_ gives the descriptor up.
    file_ = std::make_unique<TDskFile>();
    file_->Borrow(commit_.Fd());
    // Nothing of an earlier write on this stream may reach the new one: an old writeError_ would
    // make Close discard it, and old regions could answer WrittenPrint. The exception count is the
    // base the destructor compares with.
    writtenPrints_.Clear();
    writeError_ = 0;
    uncaughtAtOpen_ = std::uncaught_exceptions();
}

void TStrmDskObj::OpenWriteStrm(const std::string& fileName) {
    if (mode_ != kClosed) throw ESDIsOpen("OpenWriteStrm: Stream already open");
    const std::string path = ResolvePath(fileName);
    struct stat st {};
    // Stays -1 when there is no old file to take a mode from.
    int modeFrom = -1;
    const bool there = Fs().Status(path.c_str(), &st, true) == 0;
    // A file whose status cannot be read may be there: it is neither replaced by a new one
    // nor taken for a missing one.
    if (!there && errno != ENOENT && errno != ENOTDIR)
        RaiseIOError<ESDReadError>("OpenWriteStrm: ", IoCodeFromErrno(errno));
    if (there) {
        if (CreateOnly) throw ESDFileExists("OpenWriteStrm: File exists");
        if (S_ISDIR(st.st_mode)) throw ESDFileInUse("OpenWriteStrm: File in use");
        // Others may go on reading the old file; an exclusive holder makes it "in use".
        auto lock = std::make_unique<UntypedFile>(fileName);
        if (!OpenLocked(*lock, 0, WriteRetries)) {
            int r = FileResult();
            switch (r) {
                case kFileOk:
                    throw ESDOtherError("OpenWriteStrm: ReWritefile=false,FileResult=FileOk");
                case kFileInUse:
                    throw ESDFileInUse("OpenWriteStrm: File in use", FileResultCode());
                case kFileNotFound:
                    break;  // gone meanwhile: nothing to hold
                default:
                    throw ESDOtherError("OpenWriteStrm: SysMulti.FileResult wrong:" +
                                        std::to_string(r));
            }
        } else {
            // Held until ReleaseFiles, that is, until the new file has been placed or the write is
            // given up.
            targetLock_ = std::move(lock);
        }
        modeFrom = static_cast<int>(st.st_mode);
    }
    try {
        StartTempFile(path, modeFrom, CreateOnly);
    } catch (...) {
        // mode_ is still kClosed, so Close would not let go of the lock; it ends here before the
        // error goes on.
        targetLock_.reset();
        throw;
    }
    mode_ = kWriteMode;
    // The new file starts without content and with an empty tail, which AddBookMark fills and
    // Close stores.
    fileSizeAtOpen_ = 0;
    sizeLimit_ = 0;
    MakeBuffer(TBuffDskObj::kWrite);
    tail_ = std::make_unique<TStrmTail>();
    blockMap_.reset();
    tailPos_ = -1;
    tailDamaged_ = false;
}

// The buffer and file_ go before the owners of the descriptors they work on. CommitWrite calls
// this after the rename and asks commit_ for the folder sync afterwards, so commit_.Discard has to
// leave a placed file and its folder alone. tail_ is kept, and GetBookMarks still answers after a
// close.
void TStrmDskObj::ReleaseFiles() noexcept {
    buffer_.reset();
    spareBuffer_.reset();
    scratch_.reset();
    file_.reset();
    original_.reset();
    targetLock_.reset();
    commit_.Discard();
    openIdentityKnown_ = false;
    mode_ = kClosed;
}

void TStrmDskObj::DiscardWrite() noexcept {
    file_.reset();
    commit_.Discard();
    ReleaseFiles();
}

// To be called only inside a catch block, because the bare throw needs a current exception. The
// cleanup comes first, so the stream is closed when the error reaches the caller. An EInOutError
// leaves as ESDWriteError with its code; other exceptions pass unchanged.
void TStrmDskObj::DiscardAndRethrow() {
    DiscardWrite();
    try {
        throw;
    } catch (const EInOutError& e) {
        RaiseIOError<ESDWriteError>("TStrmDskObj.Write: ", e.ErrorCode());
    }
}

namespace {
void IdentityOf(const struct stat& st, TFileIdentity& id) {
    id.Dev = static_cast<std::uint64_t>(st.st_dev);
    id.Ino = static_cast<std::uint64_t>(st.st_ino);
    id.Size = static_cast<std::int64_t>(st.st_size);
    // Seconds and nanoseconds become one 64-bit count: 2 s and 5 ns give 2000000005. The cast
    // comes before the multiplication so that it is done in 64 bits.
    id.ModifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    id.ChangedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
}
}  // namespace

void TStrmDskObj::NoteIdentityAtOpen() {
    timespec now{};
    struct stat st {};
    // The clock is read before the status, so openClockNs_ comes from before the moment the
    // identity describes. If either call fails, the identity counts as unknown and the open goes
    // on.
    openIdentityKnown_ =
        ::clock_gettime(CLOCK_REALTIME, &now) == 0 && ::fstat(original_->Handle(), &st) == 0;
    if (!openIdentityKnown_) return;
    openClockNs_ = static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
    IdentityOf(st, openIdentity_);
}

// Asks the open handle and not the path, so the answer describes the file being read even when
// another has since taken its name. On false, id is left untouched.
bool TStrmDskObj::OpenFileIdentity(TFileIdentity& id) const {
    struct stat st {};
    if (mode_ != kReadMode || !original_ || ::fstat(original_->Handle(), &st) != 0) return false;
    IdentityOf(st, id);
    return true;
}

// The order matters: the data is synced before the rename, so that a crash does not leave the
// target's name on content that never reached the disk. The caller must have flushed the buffer,
// since Sync works on the file. False means beforePlace refused and the write was discarded.
// Failures throw with the temp still in hand, and Close then discards it.
bool TStrmDskObj::CommitWrite(const std::function<bool()>& beforePlace) {
    committedKnown_ = false;
    try {
        file_->Sync();
    } catch (const EInOutError& e) {
        RaiseIOError<ESDWriteError>("TStrmDskObj.Write: ", e.ErrorCode());
    }
    if (beforePlace && !beforePlace()) {
        DiscardWrite();
        return false;
    }
    struct stat placed {};
    if (const int err = commit_.Place(&placed); err != 0) {
        if (commit_.CreateOnly() && err == EEXIST)
            throw ESDFileExists("TStrmDskObj.Write: File exists");
        RaiseIOError<ESDWriteError>("TStrmDskObj.Write: ", IoCodeFromErrno(err, true));
    }
    // The new file in its place, as it is after the rename (which moves its change time).
    committedKnown_ = placed.st_ino != 0;
    if (committedKnown_) IdentityOf(placed, committed_);
    // The lock ends with the rename: it guards the old file, which others already find
    // replaced (the temp carries no sharing lock). Nobody waits for the folder sync.
    ReleaseFiles();
    commit_.SyncFolder();
    return true;
}

void TStrmDskObj::Close() {
    if (mode_ == kClosed) return;
    if (mode_ == kWriteMode) {
        // A failure noted by BufferWrite counts even if the caller swallowed its exception: the
        // file may lack bytes, so it is discarded instead of placed.
        if (writeError_ != 0) {
            int code = writeError_;
            DiscardWrite();
            RaiseIOError<ESDWriteError>("TStrmDskObj.Write: ", code);
        }
        try {
            StoreTail();
            ReadBackTail("TStrmDskObj.Close");
            if (RewriteCheck) {
                // The check gets the new file as a read stream at position 0 with its bookmarks
                // loaded, while the target is still the old one. An exception from it discards the
                // write.
                buffer_->Seek(0);
                RewriteCheck(*this);
            }
            CommitWrite();
        } catch (...) {
            DiscardAndRethrow();
        }
        return;
    }
    try {
        // A stream opened for reading has a write buffer here after writes in share mode 11. The
        // files are released even when the flush fails, so a second Close finds nothing to do.
        if (buffer_ && buffer_->Mode() == TBuffDskObj::kWrite) buffer_->Flush(false);
    } catch (const EInOutError& e) {
        ReleaseFiles();
        RaiseIOError<ESDWriteError>("TStrmDskObj.Write: ", e.ErrorCode());
    }
    ReleaseFiles();
}

namespace {
// Null unless a test sets it, and shared by all streams of the process, so the test has to set it
// back to null.
TRewriteTamper rewriteTamper = nullptr;
}  // namespace

void SetRewriteTamperForTesting(TRewriteTamper tamper) {
    rewriteTamper = tamper;
}

// The region runs from the position before store to the one after it. Its last bytes may still
// wait in the buffer when this returns, and WrittenPrint gives no value until they have passed the
// tap. Writing again over bytes already taken spoils the print.
void TStrmDskObj::StoreFingerprinted(const std::function<void()>& store) {
    if (mode_ != kWriteMode)
        throw ESDNotWriteMode("TStrmDskObj.StoreFingerprinted: Not in write mode");
    TRegionPrint& region = writtenPrints_.Begin(GetStrmPos());
    // The tap stays on the buffer to the end of the write: the region's last bytes go to the
    // file with the next flush.
    buffer_->SetTap(&writtenPrints_);
    store();
    region.End(GetStrmPos());
}

std::optional<ByteHash::Digest> TStrmDskObj::WrittenPrint(std::int64_t from,
                                                          std::int64_t to) const {
    // Both bounds must be those of one region; a part of a region, or two joined, gives no value.
    return writtenPrints_.Value(from, to);
}

void TStrmDskObj::StoreTail() {
    // Size counts only bytes that have reached the file, so the buffer goes out first. The tail is
    // then written at the end even if the position had been moved back.
    buffer_->Flush(false);
    std::int64_t end = file_->Size();
    buffer_->Seek(end);
    // Set before Store, because the trailer stored with the tail carries this position.
    tail_->TailPos = static_cast<std::int32_t>(end);
    tail_->Store(*this);
    buffer_->Flush(false);
}

// Reopens the finished temp for reading and compares its bookmarks with those in memory, so a file
// whose tail would not be found later does not replace the old one. On success mode_ stays
// kReadMode and tail_ is the list read back from the file.
void TStrmDskObj::ReadBackTail(const char* meth) {
    if (rewriteTamper != nullptr) rewriteTamper(commit_.TempPath());
    // ReadTail replaces tail_, so the list to compare with is moved aside first.
    std::unique_ptr<TStrmTail> written = std::move(tail_);
    // The new file as an open would find it: its size, its trailer, its tail.
    DropBuffer();
    fileSizeAtOpen_ = file_->Size();
    sizeLimit_ = fileSizeAtOpen_;
    readIOError_ = 0;
    mode_ = kReadMode;
    MakeBuffer(TBuffDskObj::kRead, fileSizeAtOpen_);
    ReadTail();
    // A read error is raised as such before the comparison, which would otherwise report it as a
    // tail that differs.
    RaiseReadIOError();
    bool same = !tailDamaged_ && tail_->TailPos == written->TailPos &&
                tail_->BookMarks().Count() == written->BookMarks().Count();
    // Equal counts are required before the loop starts, so Get(i) stays inside both lists.
    for (int i = 0; same && i < written->BookMarks().Count(); ++i) {
        const TStrmBookMark& a = *tail_->BookMarks().Get(static_cast<std::uint16_t>(i));
        const TStrmBookMark& b = *written->BookMarks().Get(static_cast<std::uint16_t>(i));
        same = a.Pos == b.Pos && a.Tag == b.Tag && a.Name == b.Name;
    }
    if (!same)
        throw ESDLoadError(
            std::string(meth) + ": The new file's tail does not read back as written",
            TStrmTail::kId);
}

std::string TStrmDskObj::ReadHeaderStr() {
    if (mode_ != kReadMode) throw ESDNotReadMode("TStrmDskObj.ReadHeaderStr: Not in readmode");
    int got = 0;
    try {
        if (buffer_->Mode() == TBuffDskObj::kWrite) SwitchBuffer(TBuffDskObj::kRead);
        // Reads at the current position, so the header must be read before any object. Header
        // takes over the bytes even when they are refused below.
        buffer_->Read(Header.Bytes.data(), TStrmHeadRec::kSize, got);
    } catch (const EInOutError& e) {
        RaiseIOError<ESDPosError>("TStrmDskObj.ReadHeaderStr: ", e.ErrorCode());
    }
    if (got < TStrmHeadRec::kSize || !Header.Valid())
        throw ESDInvalidHeader("TStrmDskObj.ReadHeaderStr: Invalid stream header");
    return Header.UserStr();
}

void TStrmDskObj::WriteHeaderStr(const std::string& userStr) {
    if (mode_ != kWriteMode) throw ESDNotWriteMode("TStrmDskObj.WriteHeaderStr: Not in write mode");
    Header = TStrmHeadRec::Fresh(userStr);
    try {
        int written = 0;
        // Written at the current position, so it has to come before the first object:
        // CheckBookMarks refuses a bookmark that lies below TStrmHeadRec::kSize.
        buffer_->Write(Header.Bytes.data(), TStrmHeadRec::kSize, written);
    } catch (const EInOutError& e) {
        RaiseIOError<ESDPosError>("TStrmDskObj.WriteHeaderStr: ", e.ErrorCode());
    }
}

void TStrmDskObj::SwitchBuffer(std::uint8_t bufMode) {
    if (buffer_->Mode() == bufMode) return;
    // Bytes waiting to be written must reach the file before the buffer is used for reading. Only
    // the buffer's mode changes; the stream's own mode_ stays.
    if (buffer_->Mode() == TBuffDskObj::kWrite) buffer_->Flush(false);
    buffer_->SetMode(bufMode);
}

void TStrmDskObj::BufferWrite(const void* buf, int count) {
    try {
        if (buffer_->Mode() != TBuffDskObj::kWrite) SwitchBuffer(TBuffDskObj::kWrite);
        int written = 0;
        buffer_->Write(buf, count, written);
    } catch (const EInOutError& e) {
        // Kept for Close, which discards the file if this is set. 0 would read as no error, so a
        // failure without a code becomes kIoDiskWriteError.
        writeError_ = e.ErrorCode() != 0 ? e.ErrorCode() : kIoDiskWriteError;
        RaiseIOError<ESDWriteError>("TStrmDskObj.Write: ", e.ErrorCode());
    }
}

void TStrmDskObj::Write(const void* buf, int count) {
    if (mode_ == kWriteMode && buffer_->TryWriteFast(buf, count)) return;
    // Besides write mode, share mode 11 allows writes to a stream that was opened for reading;
    // those go straight into the opened file, not into a temp.
    if (mode_ != kWriteMode && !(mode_ == kReadMode && (ShareMode & 0x7F) == 11))
        throw ESDNotWriteMode("TStrmDskObj.Write: Not in writemode");
    BufferWrite(buf, count);
    // Appended data may be read back, so the limit for counts grows with it: 50 bytes written at a
    // limit of 800 give 850, while an overwrite inside the file leaves it at 800.
    if (mode_ == kReadMode) sizeLimit_ = std::max(sizeLimit_, buffer_->GetPos());
}

// At the end of the file this returns fewer bytes than asked instead of failing; ReadExactSlow
// makes an error of that.
int TStrmDskObj::Read(void* buf, int count) {
    if (mode_ != kReadMode) throw ESDNotReadMode("TStrmDskObj.Read: Not in readmode");
    if (buffer_->TryReadFast(buf, count)) return count;
    int got = 0;
    try {
        if (buffer_->Mode() != TBuffDskObj::kRead) SwitchBuffer(TBuffDskObj::kRead);
        buffer_->Read(buf, count, got);
    } catch (const EInOutError& e) {
        RaiseIOError<ESDReadError>("TStrmDskObj.Read: ", e.ErrorCode());
    }
    return got;
}

void TStrmDskObj::WriteId(std::int16_t id, const std::string& text) {
    // Logged before the id is written, so the line shows the position of the id itself.
    if (saveLog_ != nullptr) WrSaveTxt(std::to_string(id), text);
    WriteInt16(id);
}

std::int64_t TStrmDskObj::GetStrmPos() {
    if (mode_ == kClosed) throw ESDNotOpen("TStrmDskObj.GetStrmPos: Streamfile not open");
    try {
        return buffer_->GetPos();
    } catch (const EInOutError& e) {
        RaiseIOError<ESDPosError>("TStrmDskObj.GetStrmPos: FilePos ", e.ErrorCode());
    }
}

// Stored values.

inline void TStrmDskObj::WriteValueBytes(const void* buf, int count) {
    // Small values try the buffer first; what does not go that way takes Write, with its mode
    // check and error handling.
    if (mode_ != kWriteMode || !buffer_->TryWriteFast(buf, count)) Write(buf, count);
}

void TStrmDskObj::WriteByte(std::uint8_t v) {
    WriteValueBytes(&v, 1);
}

void TStrmDskObj::WriteInt16(std::int16_t v) {
    WriteUInt16(static_cast<std::uint16_t>(v));
}

void TStrmDskObj::WriteUInt16(std::uint16_t v) {
    unsigned char b[2];
    PutLE(b, v);
    WriteValueBytes(b, 2);
}

void TStrmDskObj::WriteInt32(std::int32_t v) {
    unsigned char b[4];
    PutLE(b, v);
    WriteValueBytes(b, 4);
}

void TStrmDskObj::WriteDouble(double v) {
    unsigned char b[8];
    PutLE(b, v);
    WriteValueBytes(b, 8);
}

// Plain ASCII is its own Windows-1252 form: written as it stands.
void TStrmDskObj::WriteShortStr(const std::string& utf8) {
    if (IsAscii(utf8))
        WriteShortBytes(utf8);
    else
        WriteShortBytes(Utf8ToCp1252(utf8));
}

void TStrmDskObj::WriteLongStr(const std::string& utf8) {
    if (IsAscii(utf8))
        WriteLongBytes(utf8);
    else
        WriteLongBytes(Utf8ToCp1252(utf8));
}

void TStrmDskObj::WriteShortBytes(const std::string& bytes) {
    // Longer text is cut without an error: 300 bytes are stored as the length 255 and the first
    // 255 bytes.
    std::size_t n = std::min<std::size_t>(bytes.size(), 255);
    unsigned char len = static_cast<unsigned char>(n);
    WriteValueBytes(&len, 1);
    if (n > 0) WriteValueBytes(bytes.data(), static_cast<int>(n));
}

void TStrmDskObj::WriteLongBytes(const std::string& bytes) {
    // The length is stored as an int32, so a longer text is refused before any of its bytes go
    // out.
    if (bytes.size() > 0x7FFFFFFFu)
        RaiseIOError<ESDWriteError>("TStrmDskObj.Write: ", kIoDiskWriteError);
    WriteInt32(static_cast<std::int32_t>(bytes.size()));
    if (!bytes.empty()) WriteValueBytes(bytes.data(), static_cast<int>(bytes.size()));
}

inline int TStrmDskObj::ReadIdBytes(unsigned char* b) {
    // Fewer than 2 bytes at the end of the file is an answer here, not an error, so that ReadNext,
    // ReadNextID and the others can each decide what a missing object means.
    return mode_ == kReadMode && buffer_->TryReadFast(b, 2) ? 2 : Read(b, 2);
}

void TStrmDskObj::ReadExactSlow(void* buf, int count) {
    int got = Read(buf, count);
    // The position is already past the bytes that came, so they are taken off to show where the
    // value began: 4 wanted at 100 with 2 there gives 102 - 2 = 100.
    if (got < count)
        throw ESDLoadError("TStrmDskObj.Read: Unexpected end of file at " +
                               std::to_string(buffer_->GetPos() - got),
                           loadingId_);
}

inline void TStrmDskObj::ReadValueBytes(void* buf, int count) {
    if (mode_ != kReadMode || !buffer_->TryReadFast(buf, count)) ReadExactSlow(buf, count);
}

void TStrmDskObj::ReadExact(void* buf, int count) {
    ReadValueBytes(buf, count);
}

// Stops a count from a damaged file before memory is asked for it: at position 900 of 1000, items
// of 4 bytes allow at most 25. An itemSize below 1 counts as 1. Outside read mode there is no room
// at all, so only 0 passes.
void TStrmDskObj::CheckCount(std::int64_t count, int itemSize) {
    std::int64_t rest = mode_ == kReadMode ? sizeLimit_ - buffer_->GetPos() : 0;
    if (count < 0 || count * std::max(itemSize, 1) > rest)
        throw ESDLoadError("TStrmDskObj.Read: Count out of range:" + std::to_string(count),
                           loadingId_);
}

std::uint8_t TStrmDskObj::ReadByte() {
    std::uint8_t v;
    ReadValueBytes(&v, 1);
    return v;
}

std::int16_t TStrmDskObj::ReadInt16() {
    return static_cast<std::int16_t>(ReadUInt16());
}

std::uint16_t TStrmDskObj::ReadUInt16() {
    unsigned char b[2];
    ReadValueBytes(b, 2);
    return GetLE<std::uint16_t>(b);
}

std::int32_t TStrmDskObj::ReadInt32() {
    unsigned char b[4];
    ReadValueBytes(b, 4);
    return GetLE<std::int32_t>(b);
}

double TStrmDskObj::ReadDouble() {
    unsigned char b[8];
    ReadValueBytes(b, 8);
    return GetLE<double>(b);
}

std::string TStrmDskObj::ReadShortBytes() {
    // One length byte limits the allocation to 255, so no CheckCount is needed here.
    std::uint8_t n = ReadByte();
    std::string s(n, '\0');
    if (n > 0) ReadValueBytes(s.data(), n);
    return s;
}

std::string TStrmDskObj::ReadLongBytes() {
    std::int32_t n = ReadInt32();
    // Refuses a negative length as well, which would become a huge size in the cast below.
    CheckCount(n, 1);
    std::string s(static_cast<std::size_t>(n), '\0');
    if (n > 0) ReadValueBytes(s.data(), n);
    return s;
}

std::string TStrmDskObj::ReadShortStr() {
    return Cp1252ToUtf8Owned(ReadShortBytes());
}

namespace {
// The n bytes at b into v, its memory reused: a text of v's length is copied over it, as a
// field's text mostly is when one object is loaded again and again.
void AssignBytes(std::string& v, const char* b, std::size_t n) {
    if (v.size() != n)
        v.assign(b, n);
    else if (n > 0)
        std::memcpy(v.data(), b, n);
}
}  // namespace

// A short string wholly in the read buffer is taken in place, the position moved past it;
// otherwise it is read into b the usual way.
std::string_view TStrmDskObj::ReadShortBytesView(char (&b)[255]) {
    // PeekFast shows the length byte without moving, and TakeFast takes length and text together:
    // 6 bytes for a length of 5. If it gives null, the read below starts again at the length byte.
    // The view points into the read buffer or into b, so it must be used before the next read and
    // while b lives.
    if (mode_ == kReadMode) {
        if (const unsigned char* len = buffer_->PeekFast()) {
            if (const unsigned char* p = buffer_->TakeFast(1 + *len))
                return {reinterpret_cast<const char*>(p + 1), *p};
        }
    }
    const std::uint8_t n = ReadByte();
    if (n > 0) ReadValueBytes(b, n);
    return {b, n};
}

void TStrmDskObj::ReadShortStrInto(std::string& v) {
    char b[255];
    const std::string_view bytes = ReadShortBytesView(b);
    // ASCII bytes are the same in both encodings and can go straight into v's memory; other text
    // has to be converted first.
    if (IsAscii(bytes))
        AssignBytes(v, bytes.data(), bytes.size());
    else
        v = Cp1252ToUtf8(bytes);
}

void TStrmDskObj::ReadShortBytesInto(std::string& v) {
    char b[255];
    const std::string_view bytes = ReadShortBytesView(b);
    AssignBytes(v, bytes.data(), bytes.size());
}

std::string TStrmDskObj::ReadLongStr() {
    return Cp1252ToUtf8Owned(ReadLongBytes());
}

// Objects.

template <class Load>
void TStrmDskObj::InLoadFrame(std::int64_t pos, std::int16_t id, Load&& load) {
    // Runs load inside one level of nesting. The guards count down again when load throws, so a
    // failure caught further out does not use up depth for later objects. on is fixed at entry, so
    // the log level stays balanced even if the log is switched while load runs.
    struct Level {
        TStrmDskObj& s;
        bool on;
        ~Level() {
            if (on) --s.loadLevel_;
        }
    } level{*this, loadLog_ != nullptr};
    if (level.on) {
        WrLoadTxt(pos, id);
        ++loadLevel_;
    }
    // Checked before the count goes up: with 200 objects open, the next one inside them is
    // refused.
    if (loadDepth_ >= kMaxLoadDepth)
        throw ESDLoadError("TStrmDskObj.ReadNext: Objects nested too deep:" + std::to_string(id),
                           id);
    struct Depth {
        int& d;
        explicit Depth(int& x) : d(x) { ++d; }
        ~Depth() { --d; }
    } depth(loadDepth_);
    LoadingId loading(loadingId_, id);
    // An error noted before this load must not be taken for the cause of what goes wrong in it.
    const int ioErrorBefore = readIOError_;
    try {
        load();
    } catch (const ESDLoadError&) {
        // A load that stopped because one of its reads failed (an object inside it answered
        // none for an input-output error) stopped for the read, not for what the file holds:
        // the read's error goes on, and each load around it stops for it as well.
        if (readIOError_ != ioErrorBefore && readIOError_ != kIoReadPastEnd) RaiseReadIOError();
        throw;
    }
}

// pos serves the load log alone, so ReadNext may pass 0 when there is no log. No object from
// CreateObj means that the id is unknown, and becomes ESDIdNotFound.
std::unique_ptr<TObjStrmBase> TStrmDskObj::FinishRead(std::int64_t pos, std::int16_t id,
                                                      const char* meth, std::int16_t shownId) {
    std::unique_ptr<TObjStrmBase> obj;
    InLoadFrame(pos, id, [&] {
        obj = CreateObj(id);
        if (obj && CallAfterCreate) AfterCreateObj(*obj);
    });
    if (!obj)
        throw ESDIdNotFound(std::string(meth) + "ID not found:" + std::to_string(shownId), id);
    return obj;
}

// Loads into an object the caller already has, if the next id is its own. With another id, or at
// the end of the file, the position goes back and obj is untouched. An input-output error also
// gives false, but it is noted in readIOError_ and obj may be partly loaded. Other load errors go
// on to the caller.
bool TStrmDskObj::ReadNextInto(TObjStrmBase& obj) {
    try {
        const std::int64_t p = GetStrmPos();
        unsigned char b[2] = {0, 0};
        const int got = ReadIdBytes(b);
        const auto id = GetLE<std::int16_t>(b);
        if (got < 2 || id != obj.GetId()) {
            buffer_->Seek(p);
            return false;
        }
        // As the factory loads a new object (LoadNew), then as FinishRead goes on.
        InLoadFrame(p, id, [&] {
            obj.Load(*this);
            obj.AfterLoad();
            if (CallAfterCreate) AfterCreateObj(obj);
        });
        return true;
    } catch (const ESDIOError& e) {
        NoteReadIOError(e);
        return false;
    }
}

std::string TStrmDskObj::ReadTaggedShortBytes() {
    // The log and the hook need a real object, so with either on the factory makes one; otherwise
    // the same bytes are read without it.
    if (loadLog_ != nullptr || CallAfterCreate) return ReadNextAs<TObjShortString>()->GetBytes();
    return ReadTaggedBytes(TObjShortString::kId, false);
}

std::string TStrmDskObj::ReadTaggedLongBytes() {
    if (loadLog_ != nullptr || CallAfterCreate) return ReadNextAs<TObjString>()->GetBytes();
    return ReadTaggedBytes(TObjString::kId, true);
}

// ReadNextID and FinishRead of a string object, and the object's Load, in place.
std::string TStrmDskObj::ReadTaggedBytes(std::int16_t id, bool longString) {
    try {
        const std::int64_t p = GetStrmPos();
        unsigned char b[2] = {0, 0};
        const int got = ReadIdBytes(b);
        const auto r = GetLE<std::int16_t>(b);
        if (got < 2 || r != id) {
            // Put back as in ReadNextID, so the caller can still read what really stands here.
            buffer_->Seek(p);
            throw ESDIdWrong("TStrmDskObj.ReadNextID: ID wrong:RegId=" + std::to_string(id), r);
        }
        // A string holds no further objects, so the depth is checked as for an object but not
        // raised.
        if (loadDepth_ >= kMaxLoadDepth)
            throw ESDLoadError(
                "TStrmDskObj.ReadNext: Objects nested too deep:" + std::to_string(id), id);
        const LoadingId loading(loadingId_, id);
        return longString ? ReadLongBytes() : ReadShortBytes();
    } catch (const ESDIOError& e) {
        NoteReadIOError(e);
    }
    // Reached only after an ESDIOError, whose code readIOError_ now holds; it throws, so nothing
    // is returned.
    RaiseNotRead(id);
}

// Null means an input-output error, noted in readIOError_. The end of the file and an unknown id
// throw ESDIdNotFound instead, so a loop over objects has to know where to stop.
std::unique_ptr<TObjStrmBase> TStrmDskObj::ReadNext() {
    std::int64_t p = 0;
    if (loadLog_ != nullptr) {
        try {
            p = GetStrmPos();
        } catch (const ESDIOError& e) {
            throw ESDIdNotFound("TStrmDskObj.ReadNext: Filepod-error:" + std::to_string(e.IOCode),
                                e.IOCode);
        }
    }
    try {
        unsigned char b[2] = {0, 0};
        int got = ReadIdBytes(b);
        auto id = GetLE<std::int16_t>(b);
        if (got < 2)
            throw ESDIdNotFound("TStrmDskObj.ReadNext: ID not found:" + std::to_string(id), id);
        return FinishRead(p, id, "TStrmDskObj.ReadNext: ", id);
    } catch (const ESDIOError& e) {
        NoteReadIOError(e);
        return nullptr;
    }
}

// Takes only the id asked for. On a mismatch the position goes back before the throw, so the
// caller may try another id. Null again means an input-output error noted in readIOError_.
std::unique_ptr<TObjStrmBase> TStrmDskObj::ReadNextID(std::int16_t id) {
    try {
        std::int64_t p = GetStrmPos();
        unsigned char b[2] = {0, 0};
        int got = ReadIdBytes(b);
        auto r = GetLE<std::int16_t>(b);
        if (got < 2 || r != id) {
            buffer_->Seek(p);
            throw ESDIdWrong("TStrmDskObj.ReadNextID: ID wrong:RegId=" + std::to_string(id), r);
        }
        return FinishRead(p, r, "TStrmDskObj.ReadNextID: ", id);
    } catch (const ESDIOError& e) {
        NoteReadIOError(e);
        return nullptr;
    }
}

void TStrmDskObj::RaiseNotRead(std::int16_t id) {
    throw ESDLoadError("TStrmDskObj.ReadNextID: Object not read:" + std::to_string(id), id);
}

// Bookmarks.

TStrmBookMarks& TStrmDskObj::GetBookMarks() {
    return tail_->BookMarks();
}

// Marks the current position, so it must be called before the block itself is written. A closed
// stream is refused. In read mode the mark stays in memory, as Close stores the tail only after a
// write.
TStrmBookMark& TStrmDskObj::AddBookMark(std::int16_t tag, const std::string& name) {
    if (mode_ == kClosed) throw ESDNotWriteMode("AddBookMark: Not in write mode");
    std::int64_t pos = GetStrmPos();
    TStrmBookMark& bm = tail_->BookMarks().Add();
    blockMap_.reset();
    bm.Tag = tag;
    bm.SetName(name);
    bm.Pos = static_cast<std::int32_t>(pos);
    return bm;
}

std::unique_ptr<TObjStrmBase> TStrmDskObj::ReadBookMark(const std::string& name) {
    if (mode_ != kReadMode) throw ESDNotReadMode("TStrmDskObj.ReadBookMark: Not in read mode");
    int i = tail_->BookMarks().IndexOf(name);
    // Null has two causes, told apart by RaiseReadIOError: no bookmark of the name here, or a
    // failed read in ReadNext.
    if (i < 0) return nullptr;
    if (buffer_->Mode() != TBuffDskObj::kRead) SwitchBuffer(TBuffDskObj::kRead);
    buffer_->Seek(tail_->BookMarks().Get(static_cast<std::uint16_t>(i))->Pos);
    return ReadNext();
}

// Made on demand and reused while the number of bookmarks is the same; a change that keeps the
// number, such as a moved Pos, is not noticed. The content ends at the tail if a trailer named
// one, otherwise at the file's end. A rebuild makes references from earlier calls invalid.
const TBlockMap& TStrmDskObj::Blocks() {
    if (!blockMap_ || blockMap_->Count() != tail_->BookMarks().Count())
        blockMap_ = std::make_unique<TBlockMap>(tail_->BookMarks(),
                                                tailPos_ >= 0 ? tailPos_ : fileSizeAtOpen_);
    return *blockMap_;
}

TBlockWalk TStrmDskObj::WalkBlocks() {
    // Uses a map that is there and fits, but does not build one: without it the walk goes over the
    // bookmark list itself.
    if (blockMap_ && blockMap_->Count() == tail_->BookMarks().Count())
        return TBlockWalk(*blockMap_);
    return TBlockWalk(tail_->BookMarks(), tailPos_ >= 0 ? tailPos_ : fileSizeAtOpen_);
}

// Throws ESDLoadError if a name is used twice, if a mark lies outside the stored blocks, or if a
// block's own header has another name. With guardedName it also searches the content for headers
// of that name that no bookmark marks. The position is put back only when all checks pass.
void TStrmDskObj::CheckBookMarks(const std::string& guardedName) {
    if (mode_ != kReadMode) throw ESDNotReadMode("TStrmDskObj.CheckBookMarks: Not in read mode");
    if (buffer_->Mode() != TBuffDskObj::kRead) SwitchBuffer(TBuffDskObj::kRead);
    const std::int64_t remembered = buffer_->GetPos();
    const TBlockMap& map = Blocks();
    // Lookups find the first of a name and an edit replaces only that one: which of the two is
    // the block cannot be known.
    if (const std::string* twice = map.NameTwice())
        throw ESDLoadError("TStrmDskObj.CheckBookMarks: Bookmark " + *twice + " named twice",
                           TStrmTail::kId);
    for (const TBlockMap::Region& m : map.Regions()) {
        // Every object follows the stream header: a bookmark inside it marks nothing stored.
        if (m.From < TStrmHeadRec::kSize)
            throw ESDLoadError("TStrmDskObj.CheckBookMarks: Bookmark " + m.Name +
                                   " lies before the first object, at " + std::to_string(m.From),
                               TStrmTail::kId);
        // At the tail it marks no object at all: an edit would put the next new block there.
        if (tailPos_ >= 0 && m.From >= tailPos_)
            throw ESDLoadError("TStrmDskObj.CheckBookMarks: Bookmark " + m.Name +
                                   " marks no block, at the tail " + std::to_string(m.From),
                               TStrmTail::kId);
        // A bookmark header marked under another name: the block of the bookmark's name would be
        // taken for missing.
        buffer_->Seek(m.From);
        unsigned char b[2] = {0, 0};
        // A block that begins with another class has no name of its own to compare.
        if (Read(b, 2) < 2 || GetLE<std::int16_t>(b) != TStrmBookMarkHeader::kId) continue;
        // ReadNextAs reads the id itself, so the two bytes looked at are given back.
        buffer_->Seek(m.From);
        std::unique_ptr<TStrmBookMarkHeader> header = ReadNextAs<TStrmBookMarkHeader>();
        RaiseReadIOError();
        if (header->BookMarkStr() != m.Name)
            throw ESDLoadError("TStrmDskObj.CheckBookMarks: Bookmark " + m.Name +
                                   " marks the block " + header->BookMarkStr(),
                               TStrmTail::kId);
    }
    if (!guardedName.empty()) {
        // A header of the name that the bookmark does not mark is a second block of the name
        // (or the only one, when the tail lost its bookmark): which one holds the data cannot
        // be known, and an edit would cut it away with the bytes around it or leave it behind.
        const int marked = map.IndexOf(guardedName);
        // -1 is a position no header can have, so without a bookmark of the name each header found
        // is one too many.
        const std::int64_t markedPos = marked >= 0 ? map.At(marked).From : -1;
        for (const std::int64_t at : FindBookMarkHeaders(guardedName))
            if (at != markedPos)
                throw ESDLoadError("TStrmDskObj.CheckBookMarks: The block " + guardedName + " at " +
                                       std::to_string(at) + " has no bookmark",
                                   TStrmTail::kId);
    }
    buffer_->Seek(remembered);
}

// Gives the positions in rising order, and an empty list if there is none. A negative to searches
// up to the end of the content.
std::vector<std::int64_t> TStrmDskObj::FindBookMarkHeaders(const std::string& name,
                                                           std::int64_t from, std::int64_t to) {
    // One pass: each search goes on from the byte after the header found before.
    const std::int64_t end = to < 0 ? std::numeric_limits<std::int64_t>::max() : to;
    std::vector<std::int64_t> found;
    std::string hit;
    for (std::int64_t at = FindFirstBookMarkHeader({name}, from, end, hit); at >= 0;
         at = FindFirstBookMarkHeader({name}, at + 1, end, hit))
        found.push_back(at);
    return found;
}

// Searches the raw bytes between stream header and tail, so it finds blocks that no bookmark
// marks. Places are picked by their id bytes and the stored name, then confirmed by loading the
// header there. Returns the lowest position that matches and sets name to the one found; on -1
// name is left as it was. The stream position is restored.
std::int64_t TStrmDskObj::FindFirstBookMarkHeader(const std::vector<std::string>& names,
                                                  std::int64_t from, std::int64_t to,
                                                  std::string& name) {
    if (mode_ != kReadMode)
        throw ESDNotReadMode("TStrmDskObj.FindFirstBookMarkHeader: Not in read mode");
    if (names.empty()) return -1;
    if (buffer_->Mode() != TBuffDskObj::kRead) SwitchBuffer(TBuffDskObj::kRead);
    const std::int64_t remembered = buffer_->GetPos();
    const std::int64_t contentEnd =
        tailPos_ >= 0 ? std::min(tailPos_, fileSizeAtOpen_) : fileSizeAtOpen_;
    const std::int64_t last = std::min(to, contentEnd);  // a header starts before
    const std::int64_t start = std::max<std::int64_t>(from, TStrmHeadRec::kSize);
    // The names as stored, and the bytes they all begin with: one search finds each of them.
    std::vector<std::string> stored;
    std::size_t longest = 0;
    for (const std::string& n : names) {
        stored.push_back(Utf8ToCp1252(n));
        longest = std::max(longest, stored.back().size());
    }
    std::string common = stored.front();
    for (const std::string& n : stored) {
        std::size_t k = 0;
        while (k < common.size() && k < n.size() && common[k] == n[k]) ++k;
        // "ORDERS" and "ORDLIST" leave "ORD". Names with no common start leave an empty text, and
        // then the ids and lengths alone do the first sorting out.
        common.resize(k);
    }
    // A header: its id, its Version, the name as a tagged string (id, int32 length, bytes).
    constexpr std::int64_t kBefore = 2 + 4 + 2 + 4;
    const std::int64_t whole = kBefore + static_cast<std::int64_t>(longest);
    // A header may begin as late as last - 1 and must still be read whole: with a longest name of
    // 8 bytes, whole is 20 and the search reads up to last + 19, but not past the content.
    const std::int64_t end = std::min(last + whole - 1, contentEnd);
    std::int64_t found = -1;
    constexpr std::int64_t kChunk = 1 << 16;
    std::string chunk;
    for (std::int64_t at = start; found < 0 && last > start && at + kBefore < end;) {
        const std::int64_t n = std::min(kChunk, end - at);
        chunk.resize(static_cast<std::size_t>(n));
        buffer_->Seek(at);
        // Cut to the bytes that really came; a short chunk ends the search after it has been
        // looked through.
        chunk.resize(static_cast<std::size_t>(Read(chunk.data(), static_cast<int>(n))));
        const char* base = chunk.data();
        const char* stop = base + chunk.size();
        // Each place a header may begin holds the low byte of its class id, which the customer
        // data seldom hold: memchr finds those places, and the rest of a header and the names'
        // common start are compared where one stands.
        constexpr auto kIdLow = static_cast<unsigned char>(TStrmBookMarkHeader::kId & 0xFF);
        const char* p = base;
        while (found < 0 && p < stop) {
            const void* hit = std::memchr(p, kIdLow, static_cast<std::size_t>(stop - p));
            if (hit == nullptr) break;
            const char* start = static_cast<const char*>(hit);
            const char* h = start + kBefore;  // where the name begins
            // The common start would run past the chunk. Places further on have even less room, so
            // the chunk is done, and the overlap brings this place back in the next one.
            if (stop - h < static_cast<std::ptrdiff_t>(common.size())) break;
            p = start + 1;
            const auto* u = reinterpret_cast<const unsigned char*>(start);
            const std::int64_t pos = at + (start - base);
            // Offsets from the start of a header: its id at 0, Version at 2, the string's id at 6,
            // its length at 8, the name at 12.
            if (pos >= last || GetLE<std::int16_t>(u) != TStrmBookMarkHeader::kId ||
                GetLE<std::int16_t>(u + 6) != TObjString::kId ||
                std::memcmp(h, common.data(), common.size()) != 0)
                continue;
            const std::int32_t len = GetLE<std::int32_t>(u + 8);
            for (std::size_t i = 0; i < stored.size() && found < 0; ++i) {
                // The whole length must agree, so a search for "AB" does not stop at "ABC".
                if (len != static_cast<std::int32_t>(stored[i].size()) ||
                    stop - h < static_cast<std::ptrdiff_t>(len) ||
                    std::memcmp(h, stored[i].data(), stored[i].size()) != 0)
                    continue;
                // Loading bytes that are no header may note a read error; it is taken back below,
                // so that it does not pass for a failure of the stream.
                const int ioErrorBefore = readIOError_;
                try {
                    // The trial load moves the buffer, but chunk is a copy and each round seeks to
                    // its own start, so the scan goes on undisturbed.
                    buffer_->Seek(pos);
                    std::unique_ptr<TStrmBookMarkHeader> header = ReadNextAs<TStrmBookMarkHeader>();
                    if (header->BookMarkStr() == names[i]) {
                        found = pos;
                        name = names[i];
                    }
                } catch (const EStrmDskError&) {
                    // Bytes that only look like the start of a header.
                }
                readIOError_ = ioErrorBefore;
            }
        }
        if (static_cast<std::int64_t>(chunk.size()) < n || at + n >= end) break;
        // Chunks overlap by whole - 1 bytes, so a header cut by the end of one stands complete in
        // the next: with whole 20 the next begins 65536 - 19 = 65517 bytes further on.
        at += n - (whole - 1);
    }
    buffer_->Seek(remembered);
    return found;
}

std::int64_t TStrmDskObj::BookMarkRegionEnd(const std::string& name) {
    const TBlockMap& map = Blocks();
    const int i = map.IndexOf(name);
    // -1 means there is no bookmark of the name; otherwise the region is looked up by the position
    // where it begins.
    return i < 0 ? -1 : map.RegionEnd(map.At(i).From);
}

// Null stands for every failure but a wrong mode: no such bookmark, an object of another class, or
// a load that threw. readIOError_ tells whether a failed read was behind it. The class is tested
// before ownership passes on.
std::unique_ptr<TStrmBookMarkHeader> TStrmDskObj::ReadBookMarkHeader(const std::string& name) {
    if (mode_ != kReadMode)
        throw ESDNotReadMode("TStrmDskObj.ReadBookMarkHeader: Not in read mode");
    try {
        std::unique_ptr<TObjStrmBase> obj = ReadBookMark(name);
        if (!IsObjOfClass<TStrmBookMarkHeader>(obj.get())) return nullptr;
        return OwnedAs<TStrmBookMarkHeader>(std::move(obj));
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Logs.

void TStrmDskObj::SetSaveLog(bool on, std::ostream* f) {
    // The stream does not own f, which must live as long as the log is on. A null f turns the log
    // off even when on is true.
    saveLog_ = on ? f : nullptr;
    if (saveLog_ == nullptr) return;
    std::string head = OverlayStr("FILPOS", "REGID", 10);
    *saveLog_ << head << '\n' << Dashed(head) << '\n';
}

void TStrmDskObj::SetLoadLog(bool on, std::ostream* f) {
    loadLog_ = on ? f : nullptr;
    if (loadLog_ == nullptr) return;
    // 10 and 16 are the offsets at which WrLoadTxt puts the level and, at level 0, the id.
    std::string head = OverlayStr(OverlayStr("FILPOS", "LEVEL", 10), "REGID", 16);
    *loadLog_ << head << '\n' << Dashed(head) << '\n';
}

void TStrmDskObj::WrSaveTxt(const std::string& idText, const std::string& text) {
    if (saveLog_ == nullptr) return;
    *saveLog_ << OverlayStr(std::to_string(GetStrmPos()), idText, 10) << text << '\n';
    // A log that cannot be written stops the save with an ESDWriteError.
    if (!*saveLog_) RaiseIOError<ESDWriteError>("TStrmDskObj.WrSaveTxt: ", kIoDiskWriteError);
}

void TStrmDskObj::WrLoadTxt(std::int64_t pos, std::int16_t id) {
    if (loadLog_ == nullptr) return;
    // The id moves right with the nesting: with LoadIndent 2, an object at level 3 has its id at
    // offset 2 * 3 + 16 = 22.
    std::string line = OverlayStr(OverlayStr(std::to_string(pos), std::to_string(loadLevel_), 10),
                                  std::to_string(id), LoadIndent * loadLevel_ + 16);
    *loadLog_ << line;
    // With LogNames the line stays open, for CompleteLoadLog to add its text and the line end.
    if (!LogNames) *loadLog_ << '\n';
    if (!*loadLog_) RaiseIOError<ESDWriteError>("TStrmDskObj.WrLoadTxt: ", kIoDiskWriteError);
}

void TStrmDskObj::CompleteLoadLog(const std::string& text) {
    if (loadLog_ != nullptr) *loadLog_ << text << '\n';
}

// 0 stands for an exception that carries no code, or whose code is 0. The first class that fits
// decides.
int StreamIoCode(const std::exception& e) {
    if (const auto* io = dynamic_cast<const ESDIOError*>(&e)) return io->IOCode;
    if (const auto* open = dynamic_cast<const ESDAccessError*>(&e)) return open->IOCode;
    if (const auto* run = dynamic_cast<const ERunError*>(&e)) return run->Code();
    if (const auto* io = dynamic_cast<const EInOutError*>(&e)) return io->ErrorCode();
    return 0;
}

std::string StreamWriteFailureCause(const std::exception& e) {
    const int code = StreamIoCode(e);
    // A code names the cause most exactly, so it goes before the class of the exception; a load
    // error that carries none is then put down to damage.
    if (code != 0) return IoCodeText(code);
    // A file that does not read as it must (before the write, or once written) is damaged.
    if (dynamic_cast<const ESDLoadError*>(&e) != nullptr) return "filen er beskadiget";
    return FileFailureCause(e);
}

}  // namespace lyro
