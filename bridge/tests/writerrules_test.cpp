// Every writer of a customer file checks it by the same rules: none writes its block where the
// bookmark of the protected block after it (the customer block or a transfer block) points
// inside that block, which would cut the protected block's head away with the writer's region.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "bridge/customerfile.h"
#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "bridge/programinfo.h"
#include "bridge/testing/blockbytes.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "store/prvd/privdata.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"

namespace lyro {
namespace {

using namespace testing;

class WriterRules : public BlockFileTest {
  protected:
    void SetUp() override {
        BlockFileTest::SetUp();
        kunde = TBusinessObj::Create<TKunde>(nullptr);
        kunde->KundeTekst = "Regler";
        stamdata.SetKundeTekst("Stamdata");
    }
    // The regions of a customer file the program wrote, block by block.
    std::vector<std::pair<std::string, Bytes>> ProgramBlocks() {
        const TempDir elsewhere;
        const std::string f = elsewhere / "blocks.9D1";
        TPrvdLbnrKommentarObj lbnr;
        lbnr.SetKommentar("Foerste koersel");
        WriteLbnrKommentar(f, lbnr);
        TPrvdOverfoerselObj ovf;
        ovf.SetSidsteAar("/data/2008/12345.8D1");
        WriteOverfoersel(f, ovf);
        bool failed = false, stamdataWritten = false;
        WriteCustomerFileWithStamdata(f, *kunde, stamdata, false, failed, stamdataWritten);
        const Bytes bytes = readFile(f);
        std::vector<std::pair<std::string, Bytes>> blocks;
        for (const char* name :
             {"LBNRKOMMENTAR", "OVERFOERSEL", "STAMDATA", "ANLAEG", "ANLAEG2NQ", "ANLAEG2SK"})
            blocks.emplace_back(name, BlockRegion(bytes, name));
        return blocks;
    }

    std::unique_ptr<TKunde> kunde;
    TPrvdStamdataObj stamdata;
};

TEST_F(WriterRules, NoWriterCutsTheProtectedBlockAfterItsOwn) {
    struct Writer {
        const char* name;
        const char* block;  // the block it writes (the first, for a save)
        // Whether it wrote: false or an exception is a refusal.
        std::function<bool(const std::string&)> write;
    };
    bool failed = false, stamdataWritten = false;
    const std::vector<Writer> writers = {
        {"WriteOverfoersel", "OVERFOERSEL",
         [](const std::string& f) {
             TPrvdOverfoerselObj b;
             b.SetSidsteAar("/data/2008/12345.8D2");
             return WriteOverfoersel(f, b);
         }},
        {"WriteLbnrKommentar", "LBNRKOMMENTAR",
         [](const std::string& f) {
             TPrvdLbnrKommentarObj b;
             b.SetKommentar("Anden koersel");
             return WriteLbnrKommentar(f, b);
         }},
        {"WriteStamdata (master data)", "STAMDATA",
         [this](const std::string& f) { return WriteStamdata(f, stamdata); }},
        {"WriteData2NqBlock", "ANLAEG2NQ",
         [](const std::string& f) {
             TAPData2NqObj nq;
             return WriteData2NqBlock(f, ProgramBaseName(), kApplicationTitle, kWrProgVersion, nq);
         }},
        {"WriteData2SkBlock (the tax program's block)", "ANLAEG2SK",
         [](const std::string& f) {
             TASData2SkObj sk;
             return WriteData2SkBlock(f, ProgramBaseName(), kApplicationTitle, kWrProgVersion, sk);
         }},
        {"WriteAnlaegData", "ANLAEG",
         [this](const std::string& f) {
             TAnlaegDataBlockObj block;
             block.LendKunde(kunde.get());
             return WriteAnlaegData(f, block);
         }},
        {"WriteCustomerFile (the save, also of the converting open)", "ANLAEG",
         [&](const std::string& f) { return WriteCustomerFile(f, *kunde, false, failed) != 0; }},
        {"WriteCustomerFileWithStamdata (the stand-alone save)", "STAMDATA",
         [&](const std::string& f) {
             return WriteCustomerFileWithStamdata(f, *kunde, stamdata, false, failed,
                                                  stamdataWritten) != 0;
         }},
    };
    const auto blocks = ProgramBlocks();
    for (const Writer& w : writers) {
        for (const std::string& protectedName : CustomerFileGuardedBlocks()) {
            if (protectedName == w.block) continue;
            // The writer's block, the protected one right after it, then the others.
            std::vector<Bytes> order;
            std::vector<std::string> names;
            for (const std::string& first : {std::string(w.block), protectedName})
                for (const auto& [name, bytes] : blocks)
                    if (name == first) order.push_back(bytes), names.push_back(name);
            for (const auto& [name, bytes] : blocks)
                if (name != w.block && name != protectedName)
                    order.push_back(bytes), names.push_back(name);
            for (const std::int64_t offset : {0, 1, 2, 5, 6, 11, 12, 30, 60}) {
                SCOPED_TRACE(std::string(w.name) + " before " + protectedName + ", its bookmark " +
                             std::to_string(offset) + " bytes inside it");
                std::vector<TailMark> marks;
                for (std::size_t i = 0; i < names.size(); ++i)
                    marks.push_back({names[i], i, i == 1 ? offset : 0});
                const Bytes file = WithTail(order, marks);
                writeFile(Path(), file);
                bool wrote = false;
                try {
                    wrote = w.write(Path());
                } catch (const std::exception&) {
                }
                if (offset == 0) {
                    EXPECT_TRUE(wrote) << "a sound file is refused";
                    continue;
                }
                EXPECT_FALSE(wrote) << w.name << " lets the shape through";
                EXPECT_EQ(readFile(Path()), file) << w.name << " changed the file";
                EXPECT_EQ(dir.entries(), 1u);
            }
        }
    }
}

// A damaged stream header (any byte of its id "DSTRMHEAD" and its version) is refused at the open
// with the damaged-file message and the file unchanged, as every other damage is; a change of
// the length byte of the header text after it either is refused so too or opens and saves.
TEST_F(WriterRules, ADamagedStreamHeaderIsRefusedAtTheOpen) {
    bool failed = false;
    WriteCustomerFile(Path(), *kunde, false, failed);
    const Bytes sound = readFile(Path());
    for (std::size_t at = 0; at < 13; ++at) {
        for (const unsigned char delta : {1, 0x20, 0x80}) {
            SCOPED_TRACE("byte " + std::to_string(at) + " changed by " + std::to_string(delta));
            Bytes damaged = sound;
            damaged[at] = static_cast<char>(static_cast<unsigned char>(damaged[at]) ^ delta);
            writeFile(Path(), damaged);
            std::unique_ptr<TKunde> opened;
            try {
                opened = ReadCustomerFile(Path());
            } catch (const ECustomerBlockDamaged& e) {
                EXPECT_EQ(e.Message(), "Kundefilen " + Path() +
                                           " er beskadiget og kan ikke åbnes (filens hoved kan "
                                           "ikke læses).");
                EXPECT_EQ(readFile(Path()), damaged);
                continue;
            }
            // Only the text's length byte may leave a header that opens; a save then succeeds.
            EXPECT_EQ(at, 12u) << "a damaged stream header opened";
            ASSERT_NE(opened, nullptr);
            EXPECT_NE(WriteCustomerFile(Path(), *opened, false, failed), 0);
            EXPECT_NE(ReadCustomerFile(Path()), nullptr);
        }
    }
}

}  // namespace
}  // namespace lyro
