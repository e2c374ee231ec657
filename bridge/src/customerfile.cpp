// Reading and writing the customer block, and the save of the whole customer file.
#include "bridge/customerfile.h"

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "bridge/programinfo.h"
#include "bridge/src/blockio.h"
#include "bridge/transferslot.h"
#include "domain/edition.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/userinteraction.h"
#include "store/objstream/bookmarks.h"
#include "store/objstream/strmerrors.h"
#include "store/prvd/privdata.h"
#include "store/prvd/prvdheader.h"
#include "store/prvd/prvdstream.h"
#include "store/prvd/stamdata.h"
#include "store/util/existence.h"
#include "store/util/iocode.h"
#include "store/util/notifier.h"
#include "store/util/strutil.h"

namespace lyro {

[[gnu::noinline]] ECustomerBlockTooNew::ECustomerBlockTooNew(std::int32_t version)
    : ECustomerFileError("Kundefilen er gemt af en nyere version af programmet (filversion " +
                         std::to_string(version) +
                         ") og kan ikke åbnes af denne version (filversion " +
                         std::to_string(kCustomerFileVersion) + ")."),
      Version(version) {
    RaisedFrom(__builtin_return_address(0));
}

[[gnu::noinline]] ECustomerBlockDamaged::ECustomerBlockDamaged(const std::string& fileName,
                                                               const std::string& where,
                                                               std::string detail)
    : ECustomerFileError("Kundefilen " + fileName + " er beskadiget og kan ikke åbnes (" + where +
                         " kan ikke læses)."),
      File(fileName),
      Where(where),
      Detail(std::move(detail)) {
    RaisedFrom(__builtin_return_address(0));
}

namespace {
const std::string kWhereTail = "filens slutning";
const std::string kWhereBlock = std::string("blokken ") + kAnlaegBlockName;
const std::string kWhereHead = "filens hoved";
constexpr const char* kStamdataBlockName = "STAMDATA";
const std::string kWhereStamdata = std::string("blokken ") + kStamdataBlockName;

[[noreturn]] void RaiseDamaged(const std::string& fileName, const std::string& where,
                               const std::string& detail) {
    throw ECustomerBlockDamaged(fileName, where, detail);
}
[[noreturn]] void RaiseDamaged(const std::string& fileName, const Exception& e) {
    const std::string detail = std::string(e.ClassName()) + ": " + e.Message();
    // A damaged stream header ("DSTRMHEAD" and its version).
    if (dynamic_cast<const ESDInvalidHeader*>(&e) != nullptr)
        RaiseDamaged(fileName, kWhereHead, detail);
    // A bookmark or region that is wrong names its block.
    if (const auto* block = dynamic_cast<const ESDBlockDamaged*>(&e))
        RaiseDamaged(fileName, "blokken " + block->Block, detail);
    RaiseDamaged(fileName,
                 dynamic_cast<const ESDLoadError*>(&e) != nullptr &&
                         static_cast<const ESDLoadError&>(e).Id == TStrmTail::kId
                     ? kWhereTail
                     : kWhereBlock,
                 detail);
}

// The blocks stored behind a bookmark header that a customer file holds once each.
const std::vector<std::string>& CustomerHeaderBlocks() {
    return CustomerFileGuardedBlocks();
}

// The object stored under "ANLAEG" behind its header, as the store's reader gives it. A file
// without a tail to trust, or whose bookmark "ANLAEG" leads to no readable header, is damaged:
// only a sound tail without that bookmark means the file holds no customer (nullptr and no
// header). Other errors of the store pass unchanged.
std::unique_ptr<TObjStrmBase> ReadAnlaegObj(const std::string& fileName,
                                            TAnlaegValidatorObj& validator,
                                            std::unique_ptr<TStrmBookMarkHeader>& header) {
    TPrivDataObj prvd;
    prvd.RefuseDamagedTail = true;
    std::unique_ptr<TObjStrmBase> obj;
    try {
        obj = prvd.ReadBlockExt(fileName, kAnlaegBlockName, &validator, header);
    } catch (const ESDInvalidHeader& e) {
        RaiseDamaged(fileName, e);
    } catch (const ESDLoadError& e) {
        if (e.Id == TStrmTail::kId) RaiseDamaged(fileName, e);
        throw;
    }
    if (!header && prvd.BookMarkHeaderUnreadable)
        RaiseDamaged(fileName, kWhereBlock, "The bookmark ANLAEG marks no readable block header");
    return obj;
}

// Raises ECustomerBlockDamaged unless a save could replace the customer block and the transfer
// blocks whole: what the save would refuse as damage is refused when the file is opened, so a
// customer that opens can be saved, and a save never resolves the damage by a guess.
void CheckBlocksReplaceable(const std::string& fileName) {
    try {
        TPrivDataObj().CheckHeaderBlocks(fileName, CustomerHeaderBlocks());
    } catch (const ESDInvalidHeader& e) {
        RaiseDamaged(fileName, e);
    } catch (const ESDLoadError& e) {
        RaiseDamaged(fileName, e);
    }
}

// Raises ECustomerBlockDamaged when the open stream, holding no customer block, is no customer
// data file either: a stream file without the store's header, or a store without any block of
// a customer data file (a customer list, the operator list). Such a file is neither shown as an
// empty customer nor has a customer written into it.
void RefuseNoCustomerData(TPrvdStrmObj& s, const std::string& fileName) {
    const std::string text = ReadPrvdHeaderText(s);
    // A block only a customer data file holds: master data, the transfer blocks a customer
    // block was saved with, the transfer-year block, the run-number comments.
    bool customerData = false;
    for (const char* name :
         {kStamdataBlockName, kNqBlockName, kSkBlockName, "OVERFOERSEL", "LBNRKOMMENTAR"})
        customerData = customerData || s.GetBookMarks().IndexOf(name) >= 0;
    s.RaiseReadIOError();
    if (text.compare(0, std::char_traits<char>::length(kPrvdMagic), kPrvdMagic) != 0)
        RaiseDamaged(fileName, kWhereHead, "No customer data file: the header is no store header");
    if (!customerData)
        RaiseDamaged(fileName, kWhereStamdata,
                     "No customer data file: no block of a customer data file");
}

// RefuseNoCustomerData of the file; with onlyWithoutCustomer, a file whose tail marks a
// customer block, or that has no tail to trust, passes (the save's own checks judge it).
void RefuseNoCustomerDataFile(const std::string& fileName, bool onlyWithoutCustomer) {
    TPrvdStrmObj s;
    s.BufferSize = kPrvdBufferSize;
    s.LockWaitMs = kPrvdLockWaitMs;  // another user's write is waited for
    s.OpenReadStrm(fileName);
    if (!onlyWithoutCustomer ||
        (!s.TailDamaged() && s.GetBookMarks().IndexOf(kAnlaegBlockName) < 0))
        RefuseNoCustomerData(s, fileName);
    s.Close();
}
}  // namespace

std::unique_ptr<TAnlaegDataBlockObj> ReadAnlaegData(const std::string& fileName) {
    TAnlaegValidatorObj validator;
    std::unique_ptr<TStrmBookMarkHeader> header;
    return blockio::As<TAnlaegDataBlockObj>(ReadAnlaegObj(fileName, validator, header),
                                            "ReadAnlaegData");
}

std::unique_ptr<TKunde> ReadCustomerFile(const std::string& fileName) {
    TAnlaegValidatorObj validator;
    std::unique_ptr<TStrmBookMarkHeader> header;
    std::unique_ptr<TObjStrmBase> obj;
    // A setting the load could not write is named once this file is read, never as its damage.
    (void)TakeLoadSettingFailure();
    struct ForgetSettingFailure {
        ~ForgetSettingFailure() {
            if (std::uncaught_exceptions() > 0) (void)TakeLoadSettingFailure();
        }
    } forgetOnRefusal;
    try {
        obj = ReadAnlaegObj(fileName, validator, header);
    } catch (const ESDAccessError&) {
        throw;  // the file cannot be opened (missing, in use): the caller's message
    } catch (const ECustomerBlockDamaged&) {
        // A file of another kind says so rather than which of its blocks looks wrong.
        try {
            RefuseNoCustomerDataFile(fileName, true);
        } catch (const ECustomerBlockDamaged&) {
            throw;
        } catch (const std::exception&) {
        }
        throw;
    } catch (const Exception& e) {
        // A read the disk failed (an input-output error) says nothing of what the file holds:
        // it passes with its code, and only what the file holds is told as damage.
        if (StreamIoCode(e) != 0 && !IsStoreDamage(e)) throw;
        RaiseDamaged(fileName, e);
    }
    if (!header) {
        RefuseNoCustomerDataFile(fileName, false);
        CheckBlocksReplaceable(fileName);
        return nullptr;
    }
    if (header->Version > kCustomerFileVersion) throw ECustomerBlockTooNew(header->Version);
    const std::string stored = obj ? obj->ClassName() : "no object";
    auto block = OwnedAs<TAnlaegDataBlockObj>(std::move(obj));
    if (!block) RaiseDamaged(fileName, kWhereBlock, "Not a customer block: " + stored);
    std::unique_ptr<TKunde> kunde = block->ReleaseKunde();
    if (!kunde) RaiseDamaged(fileName, kWhereBlock, "The customer block holds no customer");
    // The read checked every block a save replaces as it read the customer: no second pass.
    // A calculation the load ran that failed on the data read whole is no damage: the customer
    // is given and the failure named, now that the file is closed.
    if (std::exception_ptr failure = std::exchange(kunde->LoadCalcFailure, nullptr)) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            Ui().ReportCalcError(e);
        }
    }
    if (const std::string failure = TakeLoadSettingFailure(); !failure.empty())
        Ui().ShowMessageDlgCentered(failure, mtWarning, mbOK, 0);
    return kunde;
}

std::optional<std::int32_t> PeekAnlaegVersion(const std::string& fileName) {
    TPrvdStrmObj s;
    s.BufferSize = kPrvdBufferSize;
    s.LockWaitMs = kPrvdLockWaitMs;  // another user's write is waited for
    s.OpenReadStrm(fileName);
    s.RaiseReadIOError();
    if (s.TailDamaged() || s.FileSizeAtOpen() == TStrmHeadRec::kSize)
        RaiseDamaged(fileName, kWhereTail, "The tail cannot be read");
    try {
        CheckPrvdBlocks(s, "PeekAnlaegVersion", CustomerHeaderBlocks(), {kAnlaegBlockName});
    } catch (const ESDInvalidHeader& e) {
        RaiseDamaged(fileName, e);
    } catch (const ESDLoadError& e) {
        RaiseDamaged(fileName, e);
    }
    std::unique_ptr<TStrmBookMarkHeader> header = s.ReadBookMarkHeader(kAnlaegBlockName);
    const bool marked = s.GetBookMarks().IndexOf(kAnlaegBlockName) >= 0;
    s.RaiseReadIOError();
    s.Close();
    if (header) return header->Version;
    if (marked)
        RaiseDamaged(fileName, kWhereBlock, "The bookmark ANLAEG marks no readable block header");
    return std::nullopt;
}

bool WriteAnlaegData(const std::string& fileName, TAnlaegDataBlockObj& block) {
    auto header = blockio::MakeHeader(kCustomerFileVersion, kAnlaegVersionStr, kApplicationTitle,
                                      ProgramBaseName(), kWrProgVersion);
    TAnlaegValidatorObj validator;
    return blockio::WriteBlock(fileName, block, *header, &validator, true);
}

namespace {

// Tells once, after the save, which blocks of a newer edition it replaced by the blocks this
// program writes (a newer edition reads the older layout); nothing when it replaced none.
void TellNewerBlocksReplaced(const std::string& fileName,
                             const std::vector<TPrvdBlockWrite>& blocks) {
    std::vector<std::string> newer, written;
    for (const TPrvdBlockWrite& w : blocks) {
        if (!w.Written || w.ReplacedNewerVersion == 0 || w.BookMarkHeader == nullptr) continue;
        newer.push_back(PrvdBlockName(*w.Block) + " i version " +
                        std::to_string(w.ReplacedNewerVersion));
        written.push_back(std::to_string(w.BookMarkHeader->Version));
    }
    if (newer.empty()) return;
    const auto joined = [](const std::vector<std::string>& parts) {
        std::string text;
        for (std::size_t i = 0; i < parts.size(); ++i)
            text += (i == 0 ? "" : i + 1 == parts.size() ? " og " : ", ") + parts[i];
        return text;
    };
    const bool one = newer.size() == 1;
    NotifyFiles(NoticeKind::Information,
                "Kunden er gemt i filen " + fileName + ". Filen havde " +
                    (one ? "blokken " : "blokkene ") + joined(newer) + " fra en nyere udgave. " +
                    (one ? "Den" : "De") + " er erstattet af " + (one ? "blokken" : "blokkene") +
                    " i version " + joined(written) + ", som dette program skriver.",
                {fileName});
}

// The blocks one save writes, in the order they go into the file (TPrivDataObj::WriteBlocks):
// the master data when given, the customer block and the two transfer blocks, each behind its
// header. The list points into the object, which stays where it was made.
struct CustomerSaveBlocks {
    CustomerSaveBlocks(TKunde& kunde, TPrvdStamdataObj* stamdata, bool exists);
    CustomerSaveBlocks(const CustomerSaveBlocks&) = delete;
    CustomerSaveBlocks& operator=(const CustomerSaveBlocks&) = delete;

    TPrvdBlockWrite& Anlaeg() { return List[anlaeg]; }
    TPrvdBlockWrite& NqWrite() { return List[anlaeg + 1]; }
    TPrvdBlockWrite& SkWrite() { return List[anlaeg + 2]; }
    // After a write that failed: a transfer block that could not be stored (nothing was
    // written) is left out and, after a failed NQ block, the tax-program block too, the file's
    // old ones removed rather than left beside the new customer. False when no transfer block
    // failed.
    bool LeaveOutFailedTransfer() {
        const bool nqFailed = NqWrite().StoreFailed;
        if (!nqFailed && !SkWrite().StoreFailed) return false;
        NqWrite().Remove = nqFailed;
        SkWrite().Remove = true;
        return true;
    }

    TAnlaegDataBlockObj Block;
    std::unique_ptr<TStrmBookMarkHeader> AnlaegHeader;
    TAnlaegValidatorObj Validator;
    TAPData2NqObj Nq;
    TASData2SkObj Sk;
    std::unique_ptr<TStrmBookMarkHeader> NqHeader;
    std::unique_ptr<TStrmBookMarkHeader> SkHeader;
    std::vector<TPrvdBlockWrite> List;

  private:
    std::size_t anlaeg = 0;
};

CustomerSaveBlocks::CustomerSaveBlocks(TKunde& kunde, TPrvdStamdataObj* stamdata, bool exists) {
    Block.LendKunde(&kunde);
    AnlaegHeader = blockio::MakeHeader(kCustomerFileVersion, kAnlaegVersionStr, kApplicationTitle,
                                       ProgramBaseName(), kWrProgVersion);
    // The transfer blocks swap the two texts of the customer block's header.
    NqHeader = blockio::MakeHeader(kNqBlockVersion, kNqBlockVersionStr, ProgramBaseName(),
                                   kApplicationTitle, kWrProgVersion);
    SkHeader = blockio::MakeHeader(kSkBlockVersion, kSkBlockVersionStr, ProgramBaseName(),
                                   kApplicationTitle, kWrProgVersion);
    if (stamdata != nullptr) {
        TPrvdBlockWrite w;
        w.Block = stamdata;
        w.CheckHeader = exists;
        List.push_back(w);
    }
    anlaeg = List.size();
    {
        TPrvdBlockWrite w;
        w.Block = &Block;
        w.BookMarkHeader = AnlaegHeader.get();
        w.Validator = &Validator;
        w.CheckExisting = exists;
        w.LaterBlocksNeedIt = true;
        // A customer block that stays (a newer one) leaves the master data as they are too: a
        // save that is refused writes nothing.
        w.AllBlocksNeedIt = true;
        List.push_back(w);
    }
    for (auto [b, h] : {std::pair<TObjStrmBase*, TStrmBookMarkHeader*>{&Nq, NqHeader.get()},
                        {&Sk, SkHeader.get()}}) {
        TPrvdBlockWrite w;
        w.Block = b;
        w.BookMarkHeader = h;
        List.push_back(w);
    }
}

// The transfer computation of a save (Run, the write's step before it writes). It runs once the
// customer block is known to go in, so a file whose block stays untouched costs none. Its
// failure is shown after the save (Report): no message box waits while the file is locked.
class SaveComputation {
  public:
    SaveComputation(TKunde& kunde, CustomerSaveBlocks& blocks, bool computeTransfer,
                    bool& transferFailed)
        : kunde_(kunde),
          blocks_(blocks),
          computeTransfer_(computeTransfer),
          transferFailed_(transferFailed) {}
    void Run() {
        if (!blocks_.Anlaeg().Written || !computeTransfer_ || kunde_.Beskatning != bPerson) return;
        try {
            RunTransferComputation(kunde_, blocks_.Nq, blocks_.Sk);
        } catch (const std::exception&) {
            calcError_ = std::current_exception();
            transferFailed_ = true;
        }
    }
    void Report() const {
        if (!calcError_) return;
        try {
            std::rethrow_exception(calcError_);
        } catch (const std::exception& e) {
            Ui().ReportCalcError(e);
        }
    }

  private:
    TKunde& kunde_;
    CustomerSaveBlocks& blocks_;
    bool computeTransfer_;
    bool& transferFailed_;
    std::exception_ptr calcError_;
};

// Raises a save's failure as what the user can act on; the store's own text is the caller's to
// log, and a cause nobody foresaw goes along for that.
[[noreturn]] void RaiseSaveFailure(const std::string& fileName, const std::exception& e) {
    std::string message =
        "Kunden kunne ikke gemmes i filen " + fileName + ", fordi " + StoreFailureCause(e) + ".";
    if (!IsNamedStoreFailure(e)) {
        const auto* own = dynamic_cast<const Exception*>(&e);
        throw ECustomerFileSaveFault(
            std::move(message),
            std::string(own ? own->ClassName() : "std::exception") + ": " + CutAtNul(e.what()));
    }
    throw ECustomerFileError(std::move(message));
}

// What a save wrote of the customer block and the transfer blocks.
TCustomerFileWrittenSet WrittenOf(CustomerSaveBlocks& blocks) {
    TCustomerFileWrittenSet written = 0;
    if (!blocks.Anlaeg().Result) return written;
    written |= cfCustomerBlockWritten;
    if (blocks.NqWrite().Result || blocks.SkWrite().Result) written |= cfTransferBlockWritten;
    return written;
}

// One save of the customer file: the master data when given, the customer block and the two
// transfer blocks, as one rewrite of the file. A customer block that is not written (a newer
// one in the file) takes the transfer blocks along: they belong to the block that stays.
TCustomerFileWrittenSet SaveCustomerFile(const std::string& fileName, TKunde& kunde,
                                         TPrvdStamdataObj* stamdata, bool computeTransfer,
                                         bool& transferFailed, bool* stamdataWritten) {
    transferFailed = false;
    if (stamdataWritten != nullptr) *stamdataWritten = false;
    // A file whose status cannot be read refuses the save with its cause.
    const bool exists = ExistsForWrite(fileName);
    CustomerSaveBlocks blocks(kunde, stamdata, exists);
    SaveComputation computation(kunde, blocks, computeTransfer, transferFailed);
    try {
        // A file that cannot be read here (in use, damaged) refuses the save with its cause.
        if (exists) RefuseNoCustomerDataFile(fileName, true);
        std::optional<StamdataStoredForm> stored;
        if (stamdata != nullptr) stored.emplace(*stamdata);
        try {
            TPrivDataObj prvd;
            prvd.WriteBlocks(fileName, !exists, blocks.List, [&] { computation.Run(); });
        } catch (const std::exception&) {
            // A transfer block that cannot be stored: the save goes ahead without it.
            if (!blocks.LeaveOutFailedTransfer()) throw;
            transferFailed = true;
            TPrivDataObj prvd;
            prvd.WriteBlocks(fileName, !exists, blocks.List);
        }
    } catch (const ECustomerFileError&) {
        computation.Report();
        throw;
    } catch (const std::exception& e) {
        computation.Report();
        RaiseSaveFailure(fileName, e);
    }
    computation.Report();
    TellNewerBlocksReplaced(fileName, blocks.List);
    if (stamdataWritten != nullptr) *stamdataWritten = stamdata != nullptr && blocks.List[0].Result;
    return WrittenOf(blocks);
}

}  // namespace

TCustomerFileWrittenSet WriteCustomerFile(const std::string& fileName, TKunde& kunde,
                                          bool computeTransfer, bool& transferFailed) {
    return SaveCustomerFile(fileName, kunde, nullptr, computeTransfer, transferFailed, nullptr);
}

TCustomerFileWrittenSet WriteCustomerFileWithStamdata(const std::string& fileName, TKunde& kunde,
                                                      TPrvdStamdataObj& stamdata,
                                                      bool computeTransfer, bool& transferFailed,
                                                      bool& stamdataWritten) {
    return SaveCustomerFile(fileName, kunde, &stamdata, computeTransfer, transferFailed,
                            &stamdataWritten);
}

}  // namespace lyro
