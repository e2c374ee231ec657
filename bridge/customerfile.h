#pragma once
// Reading and writing a customer data file: the customer block "ANLAEG" with its bookmark
// header, and a save that writes the customer block followed by the two transfer blocks.
// Every write edits the file in place: the blocks it does not write (master data, the
// sibling programs' blocks, blocks it does not know) stay byte for byte as they were.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "bridge/anlaegblock.h"
#include "store/util/exception.h"

namespace lyro {

class TKunde;
class TPrvdStamdataObj;

// Failures of the customer file that the caller reports to the user.
LYRO_DECLARE_EXCEPTION(ECustomerFileError, Exception);
// A save that failed for a cause nobody foresaw (no input-output error, no damage, no other
// user): its message names the file for the user, and Fault keeps the cause's own text (its
// class and message) for the fault log.
class ECustomerFileSaveFault : public ECustomerFileError {
  public:
    ECustomerFileSaveFault(std::string message, std::string fault)
        : ECustomerFileError(std::move(message)), Fault(std::move(fault)) {}
    const char* ClassName() const noexcept override { return "ECustomerFileSaveFault"; }
    std::string Fault;
};
// The customer block was written by a newer edition (header Version above 680): it is neither
// read nor overwritten.
class ECustomerBlockTooNew : public ECustomerFileError {
  public:
    explicit ECustomerBlockTooNew(std::int32_t version);
    const char* ClassName() const noexcept override { return "ECustomerBlockTooNew"; }
    std::int32_t Version;
};
// The customer block is present but cannot be read (damaged or cut short); a save must not
// replace it by an empty customer. The message says in Danish which file is damaged and where;
// Detail is the store's own text of what it met, for the fault log.
class ECustomerBlockDamaged : public ECustomerFileError {
  public:
    ECustomerBlockDamaged(const std::string& fileName, const std::string& where,
                          std::string detail);
    const char* ClassName() const noexcept override { return "ECustomerBlockDamaged"; }
    std::string File;
    std::string Where;  // "blokken ANLAEG", "filens slutning"
    std::string Detail;
};

// What WriteCustomerFile wrote, as a set of flags.
enum TCustomerFileWritten : unsigned {
    cfTransferBlockWritten = 4,
    cfCustomerBlockWritten = 8,
};
using TCustomerFileWrittenSet = unsigned;

// The customer block of an existing customer file; nullptr when the file's sound tail has no
// such bookmark or the validator refuses its header (a newer version). A file without a tail
// to trust, or whose bookmark leads to no readable header, raises ECustomerBlockDamaged; other
// errors of the store (not found, in use, a block that cannot be read) pass unchanged; a
// stored object that is not a customer block raises EInvalidCast.
std::unique_ptr<TAnlaegDataBlockObj> ReadAnlaegData(const std::string& fileName);

// The customer of an existing customer file, owned by the caller; nullptr only when the file's
// sound tail has no customer bookmark and its objects hold no customer block header (one that
// the tail does not mark is damage, as is a bookmark inside the stream header). A newer block
// raises ECustomerBlockTooNew (nothing of it loaded); a damaged file (no tail to trust, a block
// that cannot be read) ECustomerBlockDamaged; store errors opening the file (not found, in use)
// and input-output errors reading it (a read fault, no access) pass unchanged.
std::unique_ptr<TKunde> ReadCustomerFile(const std::string& fileName);

// The Version of the customer block's bookmark header, without reading the block; nullopt
// when the file's sound tail has no customer bookmark. A file without a tail to trust, or whose
// bookmark leads to no readable header, raises ECustomerBlockDamaged; store errors opening the
// file pass unchanged.
std::optional<std::int32_t> PeekAnlaegVersion(const std::string& fileName);

// Writes the block under a header of version 680 (a missing file is created). In an existing
// file a stored customer block must be admitted by the validator: a newer one is left untouched and
// the result is false.
bool WriteAnlaegData(const std::string& fileName, TAnlaegDataBlockObj& block);

// Saves the customer: the customer block, then the NQ and the tax-program transfer blocks, in
// one rewrite of the file (a missing file is created): a failure at any point leaves the file
// as it was, never a new customer block beside old transfer blocks. With computeTransfer and a
// customer taxed as a person the installed transfer computation fills the transfer blocks (a
// failure is reported through ReportCalcError after the save and sets transferFailed; what the
// blocks hold is written all the same); otherwise they are written empty. When the customer
// block is not written (a newer block in the file) nothing is written at all. An exception
// writing or reading the file raises ECustomerFileError "Kunden kunne ikke gemmes i filen <file>,
// fordi <cause>." (StoreFailureCause: "filen er i brug af en anden", "filen er beskadiget", ...)
// and nothing is written.
TCustomerFileWrittenSet WriteCustomerFile(const std::string& fileName, TKunde& kunde,
                                          bool computeTransfer, bool& transferFailed);

// The stand-alone save: the master data block first, then what WriteCustomerFile writes, all
// in the same one rewrite. The master data is written as WriteStamdata writes it (the caller
// makes it, see StamdataForSave); stamdataWritten is what WriteStamdata would answer. A customer
// block that is not written (a newer one in the file) takes everything along: nothing is
// written, stamdataWritten is false and the result 0.
TCustomerFileWrittenSet WriteCustomerFileWithStamdata(const std::string& fileName, TKunde& kunde,
                                                      TPrvdStamdataObj& stamdata,
                                                      bool computeTransfer, bool& transferFailed,
                                                      bool& stamdataWritten);

}  // namespace lyro
