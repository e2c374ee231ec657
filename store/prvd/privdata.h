#pragma once
// The customer data store: a stream file with a PRVD header holding named, versioned blocks.
// Every operation works on a file given by name and keeps nothing open between calls. Reads
// wait for another user's write within the store's lock budget.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "store/objstream/objbase.h"
#include "store/objstream/strmdsk.h"
#include "store/objstream/strmerrors.h"
#include "store/prvd/prvdblock.h"
#include "store/util/bytehash.h"

namespace lyro {

class TStrmBookMarkHeader;
class TPrvdStrmObj;

// A write refused because the file's header records a version of the block's kind that this
// program does not accept (a file last written by an edition with a newer block, a changed
// digit): the block stored there is not this program's to replace, and nothing is written.
class EPrvdVersionRefused : public EStrmDskError {
  public:
    EPrvdVersionRefused(std::string message, std::string block, int version);
    const char* ClassName() const noexcept override { return "EPrvdVersionRefused"; }
    // Why, in Danish to follow "fordi".
    std::string Cause() const;
    std::string Block;  // the block refused
    int Version;        // the version the header records for its kind (0: no number)
};

// One block of a write of several blocks in one rewrite (TPrivDataObj::WriteBlocks).
struct TPrvdBlockWrite {
    TObjStrmBase* Block = nullptr;  // stored under its BookMarkStr
    // With a bookmark header (written in front of the block) the block is checked as
    // WriteBlockExt checks it: with CheckExisting a header stored under its name must be
    // admitted by Validator (none admits every header), else it is not written and Result is
    // false; a stored header that cannot be read raises.
    TStrmBookMarkHeader* BookMarkHeader = nullptr;
    TPrvdBlockHeaderValidatorObj* Validator = nullptr;
    bool CheckExisting = false;
    // Without one it is checked as WriteBlock checks it: with CheckHeader the file's header
    // must admit the block's kind, else the whole write raises EPrvdVersionRefused and nothing
    // is written; a written block puts its kind's version into the file's header.
    bool CheckHeader = false;
    // When this block is not written, no later block of the list is written either.
    bool LaterBlocksNeedIt = false;
    // When this block is not written, no block of the list is written at all, the earlier ones
    // neither (their Result is false then too).
    bool AllBlocksNeedIt = false;
    // Instead of writing the block, remove the one stored under its name (no checks).
    bool Remove = false;
    // Set when storing the block raised (nothing was written then).
    bool StoreFailed = false;
    bool Written = false;  // out
    bool Result = false;   // out: what the one-block write would have answered
    // Out: the Version of a newer edition's block behind a bookmark header that the write
    // replaced (its end proved by its tail entry, see WriteBlocks); 0 when none.
    std::int32_t ReplacedNewerVersion = 0;
};

class TPrivDataObj : public TObjStrmBase {
  public:
    const char* ClassName() const override { return "TPrivDataObj"; }
    std::unique_ptr<TObjBase> Clone() const override;
    // A clone of the block list and the three texts.
    void AssignTo(TObjBase& dest) const override;
    void DumpToText(std::ostream& f, int indent) const override;

    // Blocks: the list holds what the file's bookmarks point at (for an extended block that is
    // its bookmark header).
    void AddBlock(std::unique_ptr<TObjStrmBase> block);
    int BlockCount() const { return static_cast<int>(blocks_.size()); }
    TObjStrmBase* GetBlock(int index) const;  // nullptr outside the list
    int IndexOfBlock(const std::string& name) const;

    // Replaces the block list with all blocks of the file; false (list unchanged) when the
    // header check refuses the file.
    bool ReadAllBlocks(const std::string& fileName);
    // Writes the block list as a new file; false and nothing written unless really.
    bool WriteAllBlocks(const std::string& fileName, bool really);
    // The block stored plainly under the name, nullptr when absent or refused.
    std::unique_ptr<TObjStrmBase> ReadBlock(const std::string& fileName,
                                            const std::string& blockName);
    // A new file, or the block replaced in place and the header's version of its kind
    // updated. A header the check refuses raises EPrvdVersionRefused, the file untouched.
    bool WriteBlock(const std::string& fileName, bool newFile, bool checkHeader,
                    TPrvdDataBlockObj& block);
    // The block behind a bookmark header, when the validator accepts that header (a null
    // validator accepts every header). bookMarkHeader receives the header read, if any.
    std::unique_ptr<TObjStrmBase> ReadBlockExt(
        const std::string& fileName, const std::string& blockName,
        TPrvdBlockHeaderValidatorObj* validator,
        std::unique_ptr<TStrmBookMarkHeader>& bookMarkHeader);
    // Writes the bookmark header and the block; with checkExisting a stored header must be
    // accepted by the validator, else false and nothing written.
    bool WriteBlockExt(const std::string& fileName, bool newFile, bool checkExisting,
                       TObjStrmBase& block, TStrmBookMarkHeader* bookMarkHeader,
                       TPrvdBlockHeaderValidatorObj* validator);
    // Writes the blocks in their order as one rewrite of the file, each checked as its
    // one-block write would check it, all under one lock: the bytes are those of the one-block
    // writes applied in the same order (with newFile the first of them creates the file), but
    // a failure leaves the file as it was and no mix of old and new blocks. Every block not
    // named stays byte for byte as it was. A file the strict readers refuse is refused (raises,
    // nothing written), and so is one where a named block's region holds more than its block or
    // a kept block behind a bookmark header, read whole, runs into the region of a named one. A
    // named block behind a bookmark header is cut only where it provably ends (TBlockEndProofs, or
    // read whole to its region's end). One of a newer layout than the one written (a newer
    // edition's) ends where its tail entry's region ends when no other block's head lies in that
    // region after its own head: it is replaced and its Version set in ReplacedNewerVersion;
    // else, where it ends not being known, the write raises EPrvdVersionRefused. One that cannot
    // be read to its region's end raises ESDBlockDamaged.
    // beforeWrite, when given, runs once the checks have decided (Written set) and before any
    // block is stored: it may still fill the blocks.
    void WriteBlocks(const std::string& fileName, bool newFile,
                     std::vector<TPrvdBlockWrite>& blocks,
                     const std::function<void()>& beforeWrite = nullptr);

    // Raises ESDLoadError (TStrmTail's id) where WriteBlocks would refuse to replace the blocks
    // stored behind bookmark headers under these names as damage: a damaged tail (whatever
    // RefuseDamagedTail says), a name twice in it, a bookmark that does not mark a block of its
    // own name or whose block runs past its region, a block of one of the names that the tail
    // does not mark, or a bookmark of one of them that marks no header. Errors opening the file
    // raise as for the readers.
    void CheckHeaderBlocks(const std::string& fileName, const std::vector<std::string>& names);

    // Set by ReadBlockExt: the file has a bookmark of the name, but the bookmark header behind
    // it could not be read (a damaged block, not a missing one).
    bool BookMarkHeaderUnreadable = false;

    std::string StrmLoadFile;
    std::string StrmSaveFile;
    std::string DescStr;
    // When set, the readers raise ESDLoadError (TStrmTail's id) for a file whose tail is damaged
    // (TStrmDskObj::TailDamaged), whose bookmark does not mark a block of its own name, or whose
    // block runs past its region into the next block or the tail (ESDBlockDamaged), instead
    // of reading it as a file without that block; ReadBlockExt also when the file holds a header
    // of the block's name that the tail does not mark, or its block runs past its region.
    bool RefuseDamagedTail = false;
    // When set, the writes that make a new file (WriteAllBlocks, and the others with newFile)
    // make it only while the file does not exist, deciding and placing in one step: a file made
    // meanwhile by another user raises ESDFileExists and is left as it is.
    bool CreateOnly = false;
    // Blocks behind a bookmark header whose bytes after the header the caller reads itself or
    // replaces whole (a large block): the checks neither read nor search them.
    std::vector<std::string> UnsearchedBlocks;

  private:
    // With headerBlock, a block of that name stored behind a bookmark header that the tail does
    // not mark is damage too, and the bytes after its header are left to the caller.
    void CheckTail(TPrvdStrmObj& strm, const char* meth,
                   const std::string& headerBlock = std::string()) const;

    std::vector<std::unique_ptr<TObjStrmBase>> blocks_;
};

// Whether a store operation failed for what the file holds (a damaged block, tail or header, a
// structure that runs past the file's end) rather than for the store itself (not found, in use,
// an input-output error, no memory). A read that fails for the store itself is never a block the
// file lacks: what it should have read is not known.
bool IsStoreDamage(const std::exception& e);
// Why a store operation on a file failed, in Danish to follow "fordi": "filen er beskadiget" for
// damage (IsStoreDamage), the refused version of a block (EPrvdVersionRefused), else the
// input-output cause (StreamWriteFailureCause).
std::string StoreFailureCause(const std::exception& e);
// Whether a store operation failed for a cause its message names (in use, missing, an
// input-output error such as no access or a full disk, damage, a block of another version),
// so it is no program fault.
bool IsNamedStoreFailure(const std::exception& e);
// Raises ESDLoadError (TStrmTail's id; ESDBlockDamaged where a block is to blame) unless the
// store open in strm can be trusted as the strict readers trust it: a sound stream header whose
// text a store header can hold, a sound tail, each name once in it, every bookmark on a block of
// its own name (the master data, run-number comment and transfer-year blocks of their own class)
// that ends within its region (the bytes up to the next bookmarked block or the tail), and no
// block of a guarded name that no bookmark marks.
// The bytes after the header of an unsearched block are neither read nor searched.
void CheckPrvdBlocks(TPrvdStrmObj& strm, const char* meth, const std::vector<std::string>& guarded,
                     const std::vector<std::string>& unsearched);

// Ends of blocks behind a bookmark header that this process proved, by the blocks' bytes: a
// strict read (RefuseDamagedTail) reads its block whole and knows where it ends, a write knows
// where each block it wrote ends. A block is read in the layout its own header names, so bytes
// that once read whole to their last byte do so wherever they stand: a write whose replaced
// region holds exactly the bytes of a proof (its name, its length and the fingerprint of its
// bytes, read under the write's lock) cuts the region out without decoding it again, whatever
// changed in the file around it or in its times. A proof holds only a block that fills its region.
// A read proves only what it read while the file was provably unchanged: its identity taken at
// the open, before anything was read, and again after the proof's bytes were read, equal, and the
// file's times older than the file system's granularity (TimeTickNs) at the open, so a rewrite in
// the same tick as the last change cannot pass for the file read.
class TBlockEndProofs {
  public:
    // A 128-bit fingerprint of a run of bytes.
    using Print = ByteHash::Digest;
    struct Proof {
        std::string Name;
        std::int64_t Length = 0;  // the block's bytes, its bookmark header included
        Print Bytes;
    };
    // The fingerprint of the bytes [from, end) of the file open to read in strm, read anew; none
    // when they cannot all be read. The read position is kept.
    static std::optional<Print> PrintOf(TStrmDskObj& strm, std::int64_t from, std::int64_t end);
    // Whether the region [from, end) of the file open to read in strm holds the bytes of a proof
    // of the block name. Reads the region only when a proof of its name and length is known.
    bool Holds(TStrmDskObj& strm, const std::string& name, std::int64_t from,
               std::int64_t end) const;
    // Adds the proof of the block name that fills [from, end) of the file open in strm, read
    // whole; with fromRead, only when the file is provably the one opened (see above). bytes:
    // the fingerprint of the region taken from the bytes as they were read or written
    // (TRegionPrint); without it the region is read anew for it.
    void Note(TStrmDskObj& strm, const std::string& name, std::int64_t from, std::int64_t end,
              bool fromRead, std::optional<Print> bytes = std::nullopt);
    // Forgets every proof (tests).
    void Clear();

    // The granularity of file times this system trusts: a file whose last change is not older
    // than this at the open proves nothing (a rewrite within it may keep every time the same).
    std::int64_t TimeTickNs = 2'000'000'000;
    // Tests: file times as a file system of TimeTickNs granularity keeps them (cut down to it).
    bool CoarseTimesForTesting = false;
    // Tests: runs after a read's block is read whole, before its bytes are read for the proof.
    std::function<void()> AfterBlockReadForTesting;

  private:
    // Whether the file open to read in strm is provably unchanged since its open (see above).
    bool UnchangedSinceOpen(const TStrmDskObj& strm) const;
    mutable std::mutex mutex_;   // reads and writes may run on more than one thread
    std::vector<Proof> proofs_;  // the last few, the latest last
};
TBlockEndProofs& BlockEndProofs();

// The blocks a customer data file holds behind a bookmark header, each once at its bookmark: the
// customer block and the two transfer blocks. Every store guards them from its making: a header
// of such a name that no bookmark marks, or a bookmark of such a name on no header, is damage
// for the strict readers, CheckHeaderBlocks and every write, whichever block it reads or writes,
// so no writer cuts one of them with the block before it or leaves one behind unmarked.
const std::vector<std::string>& CustomerFileGuardedBlocks();

// The name under which a block is stored: its BookMarkStr ("" for other objects).
std::string PrvdBlockName(const TObjStrmBase& block);
// The stream's header text; a header that is not valid counts as an empty text.
std::string ReadPrvdHeaderText(TPrvdStrmObj& strm);

}  // namespace lyro
