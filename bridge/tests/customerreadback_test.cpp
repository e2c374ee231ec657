// Every writer of a customer data file compares the blocks it keeps with the old file's before
// the new file takes its place: a new file in which one plain data byte of a kept block differs
// (its names, lengths and tail as written) is refused, the old file stays byte for byte and no
// temp file is left.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "bridge/anlaegblock.h"
#include "bridge/customerfile.h"
#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "bridge/stamdataconv.h"
#include "bridge/testing/blockbytes.h"
#include "domain/kunde.h"
#include "domain/testing/customer_layouts.h"
#include "store/objstream/strmdsk.h"
#include "store/objstream/strmerrors.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"

namespace lyro {
namespace {

using namespace testing;

// Blocks of a sibling program, of a class this program does not know: the first and the last
// block of the file, so every writer keeps one before the blocks it replaces and one after.
const Bytes kSiblingFirst = le16(30999) + "Data fra et andet program (1)";
const Bytes kSiblingLast = le16(30999) + "Data fra et andet program (2)";

const Bytes kReadBackAnlaegHead = Bytes(
    "\xE8\x30\x00\x06"
    "ANLAEG"
    "\x00\x00\x00\x00",
    14);
const Bytes kReadBackEmptyNq =
    BlockHead(15150, "ANLAEG2NQ") + ListBytes() + ListBytes() + ListBytes();
const Bytes kReadBackEmptySk = BlockHead(15020, "ANLAEG2SK") + Bytes(24 * 8, '\0');

Bytes ReadBackStart() {
    return WithTail(
        {kSiblingFirst, LbnrKommentarBytes("Kommentar"), OverfoerselBytes("/data/2008/12345.8D1"),
         StamdataBlockBytes(),
         HeaderBytes(680, "ANLAEG", "LyRo09", "LY:Duderuvavo 2009", "1.20", 840, 1.0) +
             kReadBackAnlaegHead + NewKundeBytes(),
         HeaderBytes(420, "ANLAEG2NQ", "LY:Duderuvavo 2009", "LyRo09", "4.20", 840, 1.0) +
             kReadBackEmptyNq,
         HeaderBytes(101, "ANLAEG2SK", "LY:Duderuvavo 2009", "LyRo09", "1.01", 840, 1.0) +
             kReadBackEmptySk,
         kSiblingLast},
        {{"SIBLING1", 0},
         {"LBNRKOMMENTAR", 1},
         {"OVERFOERSEL", 2},
         {"STAMDATA", 3},
         {"ANLAEG", 4},
         {"ANLAEG2NQ", 5},
         {"ANLAEG2SK", 6},
         {"SIBLING2", 7}});
}

// The kept block whose byte the tamper changes: one letter's case in its data.
Bytes spoiledBlock;
void ChangeOneDataByte(const std::string& path) {
    Bytes f = readFile(path);
    const std::size_t at = f.find(spoiledBlock);
    ASSERT_NE(at, Bytes::npos) << "the kept block is not in the new file";
    f[at + 2] = static_cast<char>(f[at + 2] ^ 0x20);  // "Data" becomes "data"
    writeFile(path, f);
}
class ScopedByteChange {
  public:
    explicit ScopedByteChange(const Bytes& block) {
        spoiledBlock = block;
        SetRewriteTamperForTesting(&ChangeOneDataByte);
    }
    ~ScopedByteChange() { SetRewriteTamperForTesting(nullptr); }
    ScopedByteChange(const ScopedByteChange&) = delete;
    ScopedByteChange& operator=(const ScopedByteChange&) = delete;
};

class CustomerReadBack : public BlockFileTest {};

TEST_F(CustomerReadBack, AKeptBlockWhoseDataByteChangedIsRefusedByEveryWriter) {
    auto kunde = TBusinessObj::Create<TKunde>(nullptr);
    bool failed = false;
    struct Writer {
        const char* what;
        std::function<void(const std::string&)> write;
        bool customerError;  // raises ECustomerFileError, else the store's own error
    };
    const Writer writers[] = {
        {"the Gem with master data",
         [&](const std::string& f) {
             TPrvdStamdataObj stamdata;
             bool stamdataWritten = false;
             WriteCustomerFileWithStamdata(f, *kunde, stamdata, false, failed, stamdataWritten);
         },
         true},
        {"the Gem of customer and transfer blocks",
         [&](const std::string& f) { WriteCustomerFile(f, *kunde, true, failed); }, true},
        {"the customer block alone",
         [&](const std::string& f) {
             TAnlaegDataBlockObj block;
             block.LendKunde(kunde.get());
             WriteAnlaegData(f, block);
         },
         false},
        {"the master data",
         [&](const std::string& f) {
             TPrvdStamdataObj stamdata;
             WriteStamdata(f, stamdata);
         },
         false},
        {"the master data from the customer",
         [&](const std::string& f) { WriteStamdataFromKunde(f, *kunde); }, false},
        {"the NQ transfer block",
         [&](const std::string& f) {
             TAPData2NqObj nq;
             WriteData2NqBlock(f, "LyRo09", "LY:Duderuvavo 2009", 840, nq);
         },
         false},
        {"the tax-program transfer block",
         [&](const std::string& f) {
             TASData2SkObj sk;
             WriteData2SkBlock(f, "LyRo09", "LY:Duderuvavo 2009", 840, sk);
         },
         false},
        {"the transfer-year block",
         [&](const std::string& f) {
             TPrvdOverfoerselObj ovf;
             ovf.SetSidsteAar("/data/2008/12345.8D2");
             WriteOverfoersel(f, ovf);
         },
         false},
        {"the run-number comment",
         [&](const std::string& f) {
             TPrvdLbnrKommentarObj lbnr;
             lbnr.SetKommentar("Ny kommentar");
             WriteLbnrKommentar(f, lbnr);
         },
         false},
    };
    const Bytes start = ReadBackStart();
    for (const Writer& w : writers) {
        // The first block lies before every block a writer replaces, the last one after them:
        // the bytes copied before the first cut and those after the last one are compared.
        for (const Bytes& kept : {kSiblingFirst, kSiblingLast}) {
            SCOPED_TRACE(std::string(w.what) + (kept == kSiblingFirst ? ", first" : ", last") +
                         " block changed");
            writeFile(Path(), start);
            {
                ScopedByteChange changed(kept);
                if (w.customerError) {
                    try {
                        w.write(Path());
                        ADD_FAILURE() << "written";
                    } catch (const ECustomerFileError& e) {
                        EXPECT_EQ(e.Message(), "Kunden kunne ikke gemmes i filen " + Path() +
                                                   ", fordi filen er beskadiget.");
                    }
                } else {
                    EXPECT_THROW(w.write(Path()), ESDLoadError);
                }
            }
            EXPECT_EQ(readFile(Path()), start);
            EXPECT_EQ(dir.entries(), 1u);
            // Unchanged, the same write goes through, and both sibling blocks stay as they were.
            w.write(Path());
            EXPECT_EQ(BlockRegion(readFile(Path()), "SIBLING1"), kSiblingFirst);
            EXPECT_EQ(BlockRegion(readFile(Path()), "SIBLING2"), kSiblingLast);
        }
    }
}

// A Gem with master data over a file whose customer block is newer than this program's writes
// nothing: the customer block stays, and with it the master data and the transfer blocks.
TEST_F(CustomerReadBack, AGemThatKeepsANewerCustomerBlockKeepsTheMasterDataToo) {
    const Bytes stored =
        WithTail({StamdataBlockBytes(),
                  HeaderBytes(681, "ANLAEG", "LyRo09", "LY:Duderuvavo 2009", "1.20", 840, 1.0) +
                      kReadBackAnlaegHead + NewKundeBytes()},
                 {{"STAMDATA", 0}, {"ANLAEG", 1}});
    writeFile(Path(), stored);
    auto kunde = TBusinessObj::Create<TKunde>(nullptr);
    TPrvdStamdataObj stamdata;
    stamdata.SetPerson1Navn("Ny Navn");
    bool failed = false;
    bool stamdataWritten = true;
    EXPECT_EQ(
        WriteCustomerFileWithStamdata(Path(), *kunde, stamdata, false, failed, stamdataWritten),
        0u);
    EXPECT_FALSE(stamdataWritten);
    EXPECT_EQ(readFile(Path()), stored);
}

// A block the write has just made is read back too: one whose name in the new file is not
// the name its bookmark gives (a header or a data block), in a new file or in place, is
// refused, and nothing is left but the old file.
Bytes renamedName;
void RenameFirst(const std::string& path) {
    Bytes f = readFile(path);
    const std::size_t at = f.find(renamedName);
    ASSERT_NE(at, Bytes::npos) << renamedName;
    f[at] = static_cast<char>(f[at] ^ 0x20);
    writeFile(path, f);
}
TEST_F(CustomerReadBack, ANewBlockThatDoesNotBearItsNameIsRefused) {
    auto kunde = TBusinessObj::Create<TKunde>(nullptr);
    bool failed = false;
    bool stamdataWritten = false;
    struct Case {
        const char* what;
        bool newFile;
        Bytes name;
    };
    for (const Case& c : {Case{"master data written in place", false, "STAMDATA"},
                          Case{"the tax-program header in a new file", true, "ANLAEG2SK"},
                          Case{"the master data in a new file", true, "STAMDATA"}}) {
        SCOPED_TRACE(c.what);
        const Bytes start = ReadBackStart();
        if (c.newFile)
            std::filesystem::remove(Path());
        else
            writeFile(Path(), start);
        renamedName = c.name;
        SetRewriteTamperForTesting(&RenameFirst);
        TPrvdStamdataObj stamdata;
        EXPECT_THROW(
            WriteCustomerFileWithStamdata(Path(), *kunde, stamdata, false, failed, stamdataWritten),
            ECustomerFileError);
        SetRewriteTamperForTesting(nullptr);
        EXPECT_EQ(dir.entries(), c.newFile ? 0u : 1u);
        if (!c.newFile) {
            EXPECT_EQ(readFile(Path()), start);
        }
    }
}

}  // namespace
}  // namespace lyro
