// Reading and writing the customer block, and the save of the whole customer file.
#include "bridge/customerfile.h"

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
#include "store/prvd/prvdstream.h"

namespace lyro {

ECustomerBlockTooNew::ECustomerBlockTooNew(std::int32_t version)
    : ECustomerFileError("Kundefilen er gemt af en nyere version af programmet (filversion " +
                         std::to_string(version) +
                         ") og kan ikke åbnes af denne version (filversion " +
                         std::to_string(kCustomerFileVersion) + ")."),
      Version(version) {}

namespace {
[[noreturn]] void RaiseDamaged(const std::string& fileName, const std::string& detail) {
    throw ECustomerBlockDamaged("Kundedata i filen " + fileName + " kan ikke læses (" + detail +
                                ").");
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
    } catch (const ESDLoadError& e) {
        if (e.Id == TStrmTail::kId) RaiseDamaged(fileName, e.Message());
        throw;
    }
    if (!header && blockio::HasBookMark(fileName, kAnlaegBlockName))
        RaiseDamaged(fileName, "blokhoved");
    return obj;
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
    try {
        obj = ReadAnlaegObj(fileName, validator, header);
    } catch (const ESDAccessError&) {
        throw;  // the file cannot be opened (missing, in use): the caller's message
    } catch (const ECustomerBlockDamaged&) {
        throw;
    } catch (const Exception& e) {
        RaiseDamaged(fileName, e.Message());
    }
    if (!header) return nullptr;
    if (header->Version > kCustomerFileVersion) throw ECustomerBlockTooNew(header->Version);
    auto block = OwnedAs<TAnlaegDataBlockObj>(std::move(obj));
    if (!block) RaiseDamaged(fileName, "ikke en kundeblok");
    std::unique_ptr<TKunde> kunde = block->ReleaseKunde();
    if (!kunde) RaiseDamaged(fileName, "ingen kunde");
    return kunde;
}

std::optional<std::int32_t> PeekAnlaegVersion(const std::string& fileName) {
    TPrvdStrmObj s;
    s.BufferSize = kPrvdBufferSize;
    s.OpenReadStrm(fileName);
    s.RaiseReadIOError();
    if (s.TailDamaged()) RaiseDamaged(fileName, "filens slutning");
    std::unique_ptr<TStrmBookMarkHeader> header = s.ReadBookMarkHeader(kAnlaegBlockName);
    const bool marked = s.GetBookMarks().IndexOf(kAnlaegBlockName) >= 0;
    s.RaiseReadIOError();
    s.Close();
    if (header) return header->Version;
    if (marked) RaiseDamaged(fileName, "blokhoved");
    return std::nullopt;
}

bool WriteAnlaegData(const std::string& fileName, TAnlaegDataBlockObj& block) {
    auto header = blockio::MakeHeader(kCustomerFileVersion, kAnlaegVersionStr, kApplicationTitle,
                                      ProgramBaseName(), kWrProgVersion);
    TAnlaegValidatorObj validator;
    return blockio::WriteBlock(fileName, block, *header, &validator, true);
}

TCustomerFileWrittenSet WriteCustomerFile(const std::string& fileName, TKunde& kunde,
                                          bool computeTransfer, bool& transferFailed) {
    transferFailed = false;
    TCustomerFileWrittenSet written = 0;
    {
        TAnlaegDataBlockObj block;
        block.LendKunde(&kunde);
        bool ok = false;
        try {
            ok = WriteAnlaegData(fileName, block);
        } catch (const std::exception&) {
            throw ECustomerFileError("WriteAnlaegData fejlede");
        }
        // A newer customer block stays in the file, and with it the transfer blocks that
        // belong to it.
        if (!ok) return written;
        written |= cfCustomerBlockWritten;
    }

    TAPData2NqObj nq;
    TASData2SkObj sk;
    if (computeTransfer && kunde.Beskatning == bPerson) {
        try {
            RunTransferComputation(kunde, nq, sk);
        } catch (const std::exception& e) {
            Ui().ReportCalcError(e);
            transferFailed = true;
        }
    }
    // The transfer blocks swap the two texts of the customer block's header.
    try {
        if (WriteData2NqBlock(fileName, ProgramBaseName(), kApplicationTitle, kWrProgVersion, nq))
            written |= cfTransferBlockWritten;
        if (WriteData2SkBlock(fileName, ProgramBaseName(), kApplicationTitle, kWrProgVersion, sk))
            written |= cfTransferBlockWritten;
    } catch (const std::exception&) {
        transferFailed = true;
    }
    return written;
}

}  // namespace lyro
