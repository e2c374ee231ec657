// Every writer of a customer file checks it by the same rules: none writes into a file the open
// refuses, and none replaces a byte of a block it does not own. The writers are the rows of one
// table; a scan of the sources finds every function that rewrites a store and fails until it, or
// each function that calls it, is a row, so a new writer is checked without anyone listing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bridge/customerfile.h"
#include "bridge/data2nq.h"
#include "bridge/data2sk.h"
#include "bridge/programinfo.h"
#include "bridge/stamdataconv.h"
#include "bridge/testing/blockbytes.h"
#include "bridge/testing/unreadableblocks.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/testing/customer_layouts.h"
#include "store/prvd/privdata.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/testing/settings_fixture.h"
#include "store/util/notifier.h"

namespace lyro {
namespace {

using namespace testing;

// The blocks of a customer file that stand behind a bookmark header, each once at its bookmark:
// stated here, not taken from the code under test.
const std::vector<std::string> kProtectedBlocks = {"ANLAEG", "ANLAEG2NQ", "ANLAEG2SK"};

// One writer of a customer file: the block it replaces first and how it is run. Whether it
// wrote: false or an exception is a refusal.
struct WriterRow {
    std::string name;
    std::string block;
    std::function<bool(const std::string&)> write;
};

// A file of the blocks in the order given, each marked at its start plus the offset named.
Bytes ShapedCustomerFile(const std::vector<std::pair<std::string, Bytes>>& blocks,
                         const std::map<std::string, std::int64_t>& moved = {}) {
    std::vector<Bytes> order;
    std::vector<TailMark> marks;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        order.push_back(blocks[i].second);
        const auto m = moved.find(blocks[i].first);
        marks.push_back({blocks[i].first, i, m == moved.end() ? 0 : m->second});
    }
    return WithTail(order, marks);
}

class WriterRules : public BlockFileTest {
  protected:
    void SetUp() override {
        BlockFileTest::SetUp();
        kunde = TBusinessObj::Create<TKunde>(nullptr);
        kunde->KundeTekst = "Regler";
        stamdata.SetKundeTekst("Stamdata");
        ctx.IsStandAlone = true;  // the master-data writer of the customer writes only then
    }

    // Every function of the program that writes into an existing customer file, directly or
    // through the store's rewrite. The scan below fails when a function that rewrites a store is
    // neither a row nor called only by rows.
    std::vector<WriterRow> Writers() {
        return {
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
            {"RewriteLbnrKommentar", "LBNRKOMMENTAR",
             [](const std::string& f) {
                 TPrvdLbnrKommentarObj b;
                 b.SetKommentar("Rettet koersel");
                 return RewriteLbnrKommentar(f, b);
             }},
            {"WriteStamdata", "STAMDATA",
             [this](const std::string& f) { return WriteStamdata(f, stamdata); }},
            {"WriteStamdataFromKunde", "STAMDATA",
             [this](const std::string& f) { return WriteStamdataFromKunde(f, *kunde); }},
            {"WriteData2NqBlock", "ANLAEG2NQ",
             [](const std::string& f) {
                 TAPData2NqObj nq;
                 return WriteData2NqBlock(f, ProgramBaseName(), kApplicationTitle, kWrProgVersion,
                                          nq);
             }},
            {"WriteData2SkBlock", "ANLAEG2SK",
             [](const std::string& f) {
                 TASData2SkObj sk;
                 return WriteData2SkBlock(f, ProgramBaseName(), kApplicationTitle, kWrProgVersion,
                                          sk);
             }},
            {"WriteAnlaegData", "ANLAEG",
             [this](const std::string& f) {
                 TAnlaegDataBlockObj block;
                 block.LendKunde(kunde.get());
                 return WriteAnlaegData(f, block);
             }},
            {"WriteCustomerFile", "ANLAEG",
             [this](const std::string& f) {
                 bool failed = false;
                 return WriteCustomerFile(f, *kunde, false, failed) != 0;
             }},
            {"WriteCustomerFileWithStamdata", "STAMDATA",
             [this](const std::string& f) {
                 bool failed = false, stamdataWritten = false;
                 return WriteCustomerFileWithStamdata(f, *kunde, stamdata, false, failed,
                                                      stamdataWritten) != 0;
             }},
        };
    }

    // The regions of a customer file the program wrote, by name.
    std::map<std::string, Bytes> ProgramBlocks() {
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
        std::map<std::string, Bytes> blocks;
        for (const std::string& name : kProgramOrder) blocks[name] = BlockRegion(bytes, name);
        return blocks;
    }

    // Runs the writer on the file: it must refuse it and leave it byte for byte, with no file
    // beside it. Gives whether it did.
    bool Refuses(const WriterRow& w, const Bytes& file) {
        writeFile(Path(), file);
        bool wrote = false;
        try {
            wrote = w.write(Path());
        } catch (const std::exception&) {
        }
        EXPECT_FALSE(wrote) << w.name << " wrote into the file";
        EXPECT_EQ(readFile(Path()), file) << w.name << " changed the file";
        EXPECT_EQ(dir.entries(), 1u);
        return !wrote && readFile(Path()) == file;
    }

    // The open's message for the file, "" when it opens.
    std::string OpenRefusal(const Bytes& file) {
        writeFile(Path(), file);
        try {
            ReadCustomerFile(Path());
        } catch (const ECustomerFileError& e) {
            return e.Message();
        }
        return "";
    }

    std::unique_ptr<TKunde> kunde;
    TPrvdStamdataObj stamdata;
};

// The shapes no writer may write into, by what was done to a sound file.
struct WriterShape {
    std::string what;
    Bytes file;
    bool openRefuses;  // the open refuses it too (else only a writer would cut a block)
};

// The shapes a writer of block w meets. a: the program's blocks.
std::vector<WriterShape> WriterShapesFor(const std::string& w, std::map<std::string, Bytes> a) {
    std::vector<WriterShape> shapes;
    // A plain block right after the customer block, its bookmark moved back into the customer
    // block's last bytes by one byte of the tail; a byte there that reads as the length of the
    // block's description makes the head at the moved place read as the block's own head.
    const std::string plain = w == "OVERFOERSEL" || w == "STAMDATA" ? w : "LBNRKOMMENTAR";
    for (const std::int64_t back : {1, 35}) {
        Bytes anlaeg = a["ANLAEG"];
        if (back == 35) anlaeg[anlaeg.size() - 33] = 35;
        std::vector<std::pair<std::string, Bytes>> order = {{"ANLAEG", anlaeg}, {plain, a[plain]}};
        for (const std::string& n : kProgramOrder)
            if (n != "ANLAEG" && n != plain) order.emplace_back(n, a[n]);
        shapes.push_back({plain + "'s bookmark moved " + std::to_string(back) +
                              " bytes back into the customer block",
                          ShapedCustomerFile(order, {{plain, -back}}), true});
    }
    // The master data's bookmark moved 37 bytes into its own record, where a text holds what
    // reads as the head of a block of its name (an unknown class id, no description).
    {
        Bytes stam = a["STAMDATA"];
        const Bytes fake = Bytes("AA") + sstr("") + sstr("STAMDATA") + le32(0);
        stam.replace(37, fake.size(), fake);
        std::vector<std::pair<std::string, Bytes>> order;
        for (const std::string& n : kProgramOrder)
            order.emplace_back(n, n == "STAMDATA" ? stam : a[n]);
        shapes.push_back({"STAMDATA's bookmark moved 37 bytes into its record",
                          ShapedCustomerFile(order, {{"STAMDATA", 37}}), true});
    }
    // Another program's block holding a copy of the writer's block, the bookmark moved onto the
    // copy: the block the bookmark marks then ends inside the other program's block.
    {
        const Bytes rest = "resten";
        const Bytes other = le16(9999) + Bytes("andet program") + a[w] + rest;
        std::vector<std::pair<std::string, Bytes>> order = {{"ANDETPROGRAM", other}, {w, a[w]}};
        for (const std::string& n : kProgramOrder)
            if (n != w) order.emplace_back(n, a[n]);
        const auto onCopy = -static_cast<std::int64_t>(a[w].size() + rest.size());
        shapes.push_back({"another program's block holding a copy of " + w +
                              ", the bookmark moved onto the copy",
                          ShapedCustomerFile(order, {{w, onCopy}}),
                          w == "ANLAEG" || w == "ANLAEG2NQ" || w == "ANLAEG2SK"});
    }
    return shapes;
}

// The customer block with contents the open cannot read: its description's length byte, right
// after the class id behind the bookmark header, set to 255. A writer that keeps the block reads
// it whole, as the open does; one that replaces it whole does not read the old one.
Bytes WithUnreadableCustomer(std::map<std::string, Bytes> a) {
    Bytes anlaeg = a["ANLAEG"];
    std::size_t at = 2 + 4;  // the header's class id and Version
    for (int text = 0; text < 4; ++text)
        at += 2 + 4 + static_cast<std::size_t>(GetLe32(anlaeg, at + 2));
    at += 4 + 8;              // WrProgVersion, WrDateTime
    anlaeg[at + 2] = '\xFF';  // the block's DescStr length
    std::vector<std::pair<std::string, Bytes>> order;
    for (const std::string& n : kProgramOrder) order.emplace_back(n, n == "ANLAEG" ? anlaeg : a[n]);
    return ShapedCustomerFile(order);
}

TEST_F(WriterRules, NoWriterWritesIntoAFileTheOpenRefusesOrCutsABlockItDoesNotOwn) {
    const auto blocks = ProgramBlocks();
    std::vector<std::pair<std::string, Bytes>> sound;
    for (const std::string& n : kProgramOrder) sound.emplace_back(n, blocks.at(n));
    std::ostringstream table;
    for (const WriterRow& w : Writers()) {
        // The shapes are made around a file the writer writes.
        writeFile(Path(), ShapedCustomerFile(sound));
        ASSERT_TRUE(w.write(Path())) << w.name << " refuses a sound file";
        for (const WriterShape& shape : WriterShapesFor(w.block, blocks)) {
            SCOPED_TRACE(w.name + ": " + shape.what);
            if (shape.openRefuses) {
                EXPECT_NE(OpenRefusal(shape.file), "") << "the open takes the shape";
            }
            table << w.name << " | " << shape.what << " | "
                  << (Refuses(w, shape.file) ? "refused, file unchanged" : "WRITTEN") << "\n";
        }
    }
    RecordProperty("table", table.str());
}

// Every writer refuses a file whose customer block the open cannot read: one that keeps it reads
// it whole, as the open does; one that replaces it cannot prove where the damaged block ends.
TEST_F(WriterRules, EveryWriterRefusesACustomerBlockTheOpenCannotRead) {
    const Bytes file = WithUnreadableCustomer(ProgramBlocks());
    EXPECT_EQ(OpenRefusal(file), "Kundefilen " + Path() +
                                     " er beskadiget og kan ikke åbnes (blokken ANLAEG kan ikke "
                                     "læses).");
    for (const WriterRow& w : Writers()) {
        SCOPED_TRACE(w.name);
        Refuses(w, file);
    }
}

// A protected block's bookmark moved inside it, right after the writer's own block: the writer's
// region would take the protected block's head along. Every writer, every protected block.
TEST_F(WriterRules, NoWriterCutsTheProtectedBlockAfterItsOwn) {
    const auto blocks = ProgramBlocks();
    for (const WriterRow& w : Writers()) {
        for (const std::string& protectedName : kProtectedBlocks) {
            if (protectedName == w.block) continue;
            // The writer's block, the protected one right after it, then the others.
            std::vector<std::pair<std::string, Bytes>> order = {
                {w.block, blocks.at(w.block)}, {protectedName, blocks.at(protectedName)}};
            for (const std::string& n : kProgramOrder)
                if (n != w.block && n != protectedName) order.emplace_back(n, blocks.at(n));
            for (const std::int64_t offset : {0, 1, 2, 5, 6, 11, 12, 30, 60}) {
                SCOPED_TRACE(w.name + " before " + protectedName + ", its bookmark " +
                             std::to_string(offset) + " bytes inside it");
                const Bytes file = ShapedCustomerFile(order, {{protectedName, offset}});
                if (offset == 0) {
                    writeFile(Path(), file);
                    EXPECT_TRUE(w.write(Path())) << "a sound file is refused";
                    continue;
                }
                Refuses(w, file);
            }
        }
    }
}

// A stream header whose text is longer than a store's header text can be (the length byte at
// 241-255) is refused at the open as a damaged header, and by every writer, the file unchanged.
TEST_F(WriterRules, AHeaderTextTooLongForAStoreIsRefusedByTheOpenAndEveryWriter) {
    bool failed = false;
    WriteCustomerFile(Path(), *kunde, false, failed);
    const Bytes sound = readFile(Path());
    const auto writers = Writers();
    for (const int length : {240, 241, 248, 255}) {
        SCOPED_TRACE("text length " + std::to_string(length));
        Bytes damaged = sound;
        damaged[12] = static_cast<char>(length);
        if (length == 240) {
            // The longest text a store writes opens and saves.
            writeFile(Path(), damaged);
            auto opened = ReadCustomerFile(Path());
            ASSERT_NE(opened, nullptr);
            EXPECT_NE(WriteCustomerFile(Path(), *opened, false, failed), 0);
            continue;
        }
        EXPECT_EQ(OpenRefusal(damaged), "Kundefilen " + Path() +
                                            " er beskadiget og kan ikke åbnes (filens hoved kan "
                                            "ikke læses).");
        for (const WriterRow& w : writers) Refuses(w, damaged);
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

// --- A file whose header records another version of a writer's block kind ---

// The store header's text: the magic, the format version, the file kind, the versions of the
// block kinds 1 to 9 and an empty description, joined by the character with code 2.
Bytes StoreHeaderText(const std::vector<Bytes>& kindVersions) {
    Bytes text = Bytes("PRVD STREAM") + '\x02' + "100" + '\x02' + "NORM";
    for (const Bytes& v : kindVersions) text += '\x02' + v;
    return text + '\x02';
}

// A customer file of every block, made from the layout tables, whose header records the versions
// given for the kinds 1 to 9.
Bytes CustomerFileWithVersions(const std::vector<Bytes>& kindVersions) {
    const std::map<std::string, Bytes> a = LayoutBlocks();
    std::vector<Block> blocks;
    for (const std::string& n : kProgramOrder) blocks.push_back({n, 0, a.at(n)});
    return file(StoreHeaderText(kindVersions), blocks);
}

// Every writer of a plain block meets a header that records another version of its block's kind
// than this program accepts: a newer edition's, one digit changed, no number, an older one. Each
// refuses, naming the block and the version in Danish, and leaves the file byte for byte as it
// was; the versions it accepts it writes (the checks refuse only what they must).
TEST_F(WriterRules, AWriterRefusesABlockKindOfAnotherVersionAndSaysSo) {
    // The kinds' versions as this program writes them, by kind 1 to 9.
    const std::vector<Bytes> current = {"100", "100", "102", "100", "100",
                                        "210", "102", "100", "100"};
    const std::map<std::string, int> kindOf = {
        {"STAMDATA", 3}, {"LBNRKOMMENTAR", 8}, {"OVERFOERSEL", 9}};
    struct Change {
        std::string what;
        // The version field written for the kind, and the version the refusal names (0: none).
        std::function<Bytes(int kind)> field;
        std::function<int(int kind)> named;
    };
    const std::vector<Change> changes = {
        {"a newer edition's block", [](int k) { return Bytes(k == 3 ? "121" : "101"); },
         [](int k) { return k == 3 ? 121 : 101; }},
        {"one digit changed", [](int k) { return Bytes(k == 3 ? "902" : "900"); },
         [](int k) { return k == 3 ? 902 : 900; }},
        {"no number", [](int) { return Bytes("1x0"); }, [](int) { return 0; }},
        {"older than any accepted", [](int) { return Bytes("099"); }, [](int) { return 99; }},
    };
    std::ostringstream table;
    for (const WriterRow& w : Writers()) {
        if (kindOf.count(w.block) == 0) continue;
        const int kind = kindOf.at(w.block);
        for (const Change& c : changes) {
            SCOPED_TRACE(w.name + ": " + c.what);
            std::vector<Bytes> versions = current;
            versions[static_cast<std::size_t>(kind - 1)] = c.field(kind);
            const Bytes file = CustomerFileWithVersions(versions);
            const std::string cause =
                c.named(kind) == 0
                    ? "filens hoved ikke angiver en gyldig version af blokken " + w.block
                    : "filen har blokken " + w.block + " i version " +
                          std::to_string(c.named(kind)) + ", som dette program ikke kan skrive";
            writeFile(Path(), file);
            std::string said;
            bool wrote = false;
            try {
                wrote = w.write(Path());
            } catch (const EPrvdVersionRefused& e) {
                EXPECT_EQ(e.Block, w.block);
                said = StoreFailureCause(e);
            } catch (const ECustomerFileError& e) {
                said = e.Message();
                // A refusal the message names is no program fault for the fault log.
                EXPECT_EQ(dynamic_cast<const ECustomerFileSaveFault*>(&e), nullptr);
            }
            EXPECT_FALSE(wrote) << "reported as written";
            EXPECT_EQ(readFile(Path()), file) << "the file changed";
            EXPECT_EQ(dir.entries(), 1u);
            if (w.name == "WriteCustomerFileWithStamdata")
                EXPECT_EQ(said,
                          "Kunden kunne ikke gemmes i filen " + Path() + ", fordi " + cause + ".");
            else
                EXPECT_EQ(said, cause);
            table << w.name << " | " << c.what << " | " << said << "\n";
        }
        // A version the kind accepts is written, and the header then records this program's.
        if (kind == 3) {
            std::vector<Bytes> versions = current;
            versions[2] = "120";
            writeFile(Path(), CustomerFileWithVersions(versions));
            EXPECT_TRUE(w.write(Path())) << w.name << " refuses STAMDATA of version 120";
            EXPECT_EQ(readFile(Path()).substr(0, 268), header(StoreHeaderText(current)));
        }
    }
    RecordProperty("table", table.str());
}

// --- Where a replaced block ends ---

// Whether the writer replaces the block behind a bookmark header of that name.
bool Replaces(const WriterRow& w, const std::string& headerBlock) {
    return w.block == headerBlock || w.name == "WriteCustomerFile" ||
           w.name == "WriteCustomerFileWithStamdata";
}

// Another program's block right behind each block a writer replaces behind a bookmark header: its
// bookmark moved forward by a few bytes (the region before it then takes its first bytes), or
// its tail entry gone (the region before it then takes all of it). A block behind a bookmark
// header is read whole to know where it ends, so each writer that replaces it refuses, the file
// byte for byte as it was, also after an open of the file or of the sound file it replaced in
// place; with the bookmark in its place every one of them writes, and the other program's block
// stays as it was.
TEST_F(WriterRules, NoWriterCutsAnotherProgramsBlockBehindTheBlockItReplaces) {
    const std::map<std::string, Bytes> a = LayoutBlocks();
    const Bytes other = OtherProgramBlock();
    std::ostringstream table;
    for (const std::string& replaced : kProtectedBlocks) {
        // The program's blocks with the other program's right behind the replaced one.
        std::vector<Bytes> order;
        std::vector<TailMark> sound;
        for (const std::string& n : kProgramOrder) {
            sound.push_back({n, order.size()});
            order.push_back(a.at(n));
            if (n == replaced) {
                sound.push_back({"ANDETPROGRAM", order.size()});
                order.push_back(other);
            }
        }
        struct Shape {
            std::string what;
            Bytes file;
        };
        std::vector<Shape> shapes;
        for (const std::int64_t forward : {1, 2, 3, 7}) {
            std::vector<TailMark> marks = sound;
            for (TailMark& m : marks)
                if (m.name == "ANDETPROGRAM") m.offset = forward;
            shapes.push_back({"its bookmark moved " + std::to_string(forward) + " bytes forward",
                              WithTail(order, marks)});
        }
        {
            std::vector<TailMark> marks;
            for (const TailMark& m : sound)
                if (m.name != "ANDETPROGRAM") marks.push_back(m);
            shapes.push_back({"its tail entry gone", WithTail(order, marks)});
        }
        for (const WriterRow& w : Writers()) {
            if (!Replaces(w, replaced)) continue;
            SCOPED_TRACE(w.name + ", another program's block behind " + replaced);
            writeFile(Path(), WithTail(order, sound));
            ASSERT_TRUE(w.write(Path())) << "a sound file is refused";
            EXPECT_EQ(BlockRegion(readFile(Path()), "ANDETPROGRAM"), other);
            for (const Shape& shape : shapes) {
                SCOPED_TRACE(shape.what);
                // Run alone; after an open of the file; after an open of the sound file that the
                // shape then overwrites in place (what the open proved is of another file).
                for (const int opened : {0, 1, 2}) {
                    if (opened != 0) {
                        writeFile(Path(), opened == 1 ? shape.file : WithTail(order, sound));
                        try {
                            ReadCustomerFile(Path());
                        } catch (const std::exception&) {
                        }
                    }
                    table << w.name << " | " << replaced << " | " << shape.what
                          << (opened == 1   ? ", opened first"
                              : opened == 2 ? ", the sound file opened first"
                                            : "")
                          << " | "
                          << (Refuses(w, shape.file) ? "refused, file unchanged" : "WRITTEN")
                          << "\n";
                }
            }
        }
    }
    RecordProperty("table", table.str());
}

// A transfer block that cannot be read in the layout of its version (a newer version, a damaged
// byte), with the block right behind it having lost its tail entry (the program's master data or
// run-number comment, another program's block): the region of the transfer block then holds that
// block too, and the next block's head proves only where that next block begins. Each writer that
// replaces the transfer block refuses, the file byte for byte as it was, a newer version named as
// one this program cannot write and anything else as damage.
TEST_F(WriterRules, NoWriterCutsAReplacedBlockItCannotReadToItsEnd) {
    std::ostringstream table;
    int tried = 0;
    for (const UnreadableReplacedFile& c : UnreadableReplacedFiles()) {
        for (const WriterRow& w : Writers()) {
            if (!Replaces(w, c.replaced)) continue;
            SCOPED_TRACE(w.name + ": " + c.What());
            writeFile(Path(), c.file);
            std::string said;
            try {
                EXPECT_FALSE(w.write(Path())) << "reported as written";
            } catch (const ECustomerFileError& e) {
                said = e.Message();
                EXPECT_EQ(dynamic_cast<const ECustomerFileSaveFault*>(&e), nullptr);
            } catch (const std::exception& e) {
                said = IsNamedStoreFailure(e) ? StoreFailureCause(e) : "fault";
            }
            ++tried;
            EXPECT_EQ(readFile(Path()), c.file) << "the file changed";
            EXPECT_EQ(dir.entries(), 1u);
            if (w.name == "WriteCustomerFile" || w.name == "WriteCustomerFileWithStamdata")
                EXPECT_EQ(said, "Kunden kunne ikke gemmes i filen " + Path() + ", fordi " +
                                    c.Cause() + ".");
            else
                EXPECT_EQ(said, c.Cause());
            if (c.variant.what == "version 102" || c.variant.what == "byte 41 damaged")
                table << w.name << " | " << c.replaced << " " << c.variant.what << ", " << c.lost
                      << " unmarked | " << said << "\n";
        }
    }
    RecordProperty("tried", tried);
    RecordProperty("table", table.str());
}

// A transfer block of a newer edition (a newer version, a longer layout), with every tail entry
// in place: no other block's head lies in its region, so its tail entry proves where it ends.
// Each writer that replaces it writes what it writes over the program's own block, byte for byte
// (the block as this program writes it, every other block as it was, another program's block
// right behind it included); the Gem says once which block of a newer edition it replaced, the
// next Gem nothing. Both transfer blocks newer: one notice names both.
TEST_F(WriterRules, EveryWriterReplacesANewerTransferBlockItsTailEntryProves) {
    const std::map<std::string, Bytes> a = LayoutBlocks();
    const auto fileWith = [&](const std::map<std::string, Bytes>& replaced) {
        std::vector<std::pair<std::string, Bytes>> order;
        for (const std::string& n : kProgramOrder) {
            const auto r = replaced.find(n);
            order.emplace_back(n, r == replaced.end() ? a.at(n) : r->second);
            if (n == "ANLAEG2NQ") order.emplace_back("ANDETPROGRAM", OtherProgramBlock());
        }
        return ShapedCustomerFile(order);
    };
    const auto run = [&](const WriterRow& w, const Bytes& file, std::vector<std::string>& told) {
        writeFile(Path(), file);
        RecordingNotifier notices;
        const ScopedNotifier noticesInstalled(&notices);
        bool wrote = false;
        try {
            wrote = w.write(Path());
        } catch (const std::exception& e) {
            ADD_FAILURE() << w.name << ": " << e.what();
        }
        EXPECT_TRUE(wrote) << w.name;
        EXPECT_EQ(dir.entries(), 1u);
        told = notices.texts;
        return readFile(Path());
    };
    const auto isGem = [](const WriterRow& w) {
        return w.name == "WriteCustomerFile" || w.name == "WriteCustomerFileWithStamdata";
    };
    const Bytes sound = fileWith({});
    int tried = 0;
    for (const std::string replaced : {"ANLAEG2NQ", "ANLAEG2SK"}) {
        const bool nq = replaced == "ANLAEG2NQ";
        std::vector<ReplacedVariant> newer;
        for (const ReplacedVariant& v : UnreadableVariants(replaced, a.at(replaced)))
            if (v.version > 0) newer.push_back(v);
        // A newer layout with more fields: amounts, and a text with a name's letters.
        Bytes longer = a.at(replaced);
        longer.replace(2, 4, le32(nq ? 430 : 102));
        longer += f64(1234.5) + f64(-0.25) + objString("DK0010268606") + le16(3);
        newer.push_back({"a longer layout", longer, nq ? 430 : 102});
        for (const WriterRow& w : Writers()) {
            if (!Replaces(w, replaced)) continue;
            for (const ReplacedVariant& v : newer) {
                SCOPED_TRACE(w.name + ": " + replaced + " " + v.what);
                std::vector<std::string> told;
                const Bytes own = run(w, sound, told);
                EXPECT_TRUE(told.empty());
                const Bytes file = fileWith({{replaced, v.block}});
                const Bytes written = run(w, file, told);
                EXPECT_EQ(written, own);
                EXPECT_EQ(BlockRegion(written, "ANDETPROGRAM"), OtherProgramBlock());
                if (isGem(w)) {
                    EXPECT_EQ(told,
                              std::vector<std::string>{
                                  "Kunden er gemt i filen " + Path() + ". Filen havde blokken " +
                                  replaced + " i version " + std::to_string(v.version) +
                                  " fra en nyere udgave. Den er erstattet af blokken i "
                                  "version " +
                                  (nq ? "420" : "101") + ", som dette program skriver."});
                    // Said once: the next Gem finds the block it wrote.
                    run(w, written, told);
                    EXPECT_TRUE(told.empty());
                } else {
                    EXPECT_TRUE(told.empty());
                }
                ++tried;
            }
        }
    }
    for (const WriterRow& w : Writers()) {
        if (!isGem(w)) continue;
        SCOPED_TRACE(w.name + ": both transfer blocks newer");
        std::map<std::string, Bytes> both;
        for (const std::string replaced : {"ANLAEG2NQ", "ANLAEG2SK"})
            both[replaced] = UnreadableVariants(replaced, a.at(replaced))[0].block;
        std::vector<std::string> told;
        const Bytes own = run(w, sound, told);
        EXPECT_EQ(run(w, fileWith(both), told), own);
        EXPECT_EQ(told, std::vector<std::string>{
                            "Kunden er gemt i filen " + Path() +
                            ". Filen havde blokkene ANLAEG2NQ i version 421 og ANLAEG2SK i "
                            "version 102 fra en nyere udgave. De er erstattet af blokkene i "
                            "version 420 og 101, som dette program skriver."});
    }
    RecordProperty("tried", tried);
}

// The program's own plain blocks behind a replaced block behind a bookmark header, their tail
// entries gone, or renamed and moved into them: the writer that replaces the block refuses
// rather than cut them away with it.
TEST_F(WriterRules, NoWriterCutsAnUnmarkedBlockBehindTheBlockItReplaces) {
    const std::map<std::string, Bytes> a = LayoutBlocks();
    for (const std::string& replaced : kProtectedBlocks) {
        for (const std::string lost : {"LBNRKOMMENTAR", "OVERFOERSEL"}) {
            // The replaced block, the lost one right behind it, then the others.
            std::vector<Bytes> order;
            std::vector<TailMark> marks;
            for (const std::string& n : kProgramOrder) {
                if (n == lost) continue;
                marks.push_back({n, order.size()});
                order.push_back(a.at(n));
                if (n == replaced) order.push_back(a.at(lost));
            }
            const Bytes file = WithTail(order, marks);
            for (const WriterRow& w : Writers()) {
                if (!Replaces(w, replaced) || w.block == lost) continue;
                SCOPED_TRACE(w.name + ": " + lost + " unmarked behind " + replaced);
                Refuses(w, file);
            }
        }
    }
    // The master data right behind the customer block, its tail entry renamed to another
    // program's name and moved a few bytes into it: the customer block's region takes the
    // master data's head.
    std::vector<Bytes> order;
    for (const char* n :
         {"LBNRKOMMENTAR", "OVERFOERSEL", "ANLAEG", "STAMDATA", "ANLAEG2NQ", "ANLAEG2SK"})
        order.push_back(a.at(n));
    for (const std::int64_t forward : {2, 5, 19}) {
        const Bytes file = WithTail(order, {{"LBNRKOMMENTAR", 0},
                                            {"OVERFOERSEL", 1},
                                            {"ANLAEG", 2},
                                            {"ANDETPROGRAM", 3, forward},
                                            {"ANLAEG2NQ", 4},
                                            {"ANLAEG2SK", 5}});
        for (const WriterRow& w : Writers()) {
            if (!Replaces(w, "ANLAEG")) continue;
            SCOPED_TRACE(w.name + ": STAMDATA's entry renamed and moved " +
                         std::to_string(forward) + " bytes");
            Refuses(w, file);
        }
    }
}

// --- The scan: every function that rewrites a store is a writer of the table ---

struct ScannedSource {
    std::string path;  // relative to the source tree
    std::vector<std::string> lines;
};

// The program's own sources: no tests, test support or benchmarks, and not the stream and the
// store themselves, whose rewrite is what the writers call.
std::vector<ScannedSource> ScannedProgramSources() {
    namespace fs = std::filesystem;
    const fs::path root = LYRO_SOURCE_DIR;
    std::vector<ScannedSource> files;
    for (const char* top : {"store", "domain", "bridge", "app", "holdings", "print", "reports",
                            "calclib", "program", "window"}) {
        if (!fs::exists(root / top)) continue;
        for (const auto& e : fs::recursive_directory_iterator(root / top)) {
            const std::string rel = fs::relative(e.path(), root).generic_string();
            const std::string ext = e.path().extension().string();
            if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
            if (rel.find("/tests/") != std::string::npos ||
                rel.find("/testing/") != std::string::npos ||
                rel.rfind("store/objstream/", 0) == 0 || rel == "store/prvd/src/privdata.cpp")
                continue;
            ScannedSource f{rel, {}};
            std::ifstream in(e.path());
            for (std::string line; std::getline(in, line);) f.lines.push_back(line);
            files.push_back(std::move(f));
        }
    }
    return files;
}

// The function whose body holds line i: the name on the nearest line above that starts a
// definition at the left margin.
std::string EnclosingFunctionOf(const ScannedSource& f, std::size_t i) {
    static const std::regex name(R"(([A-Za-z_]\w*)\s*\()");
    for (std::size_t j = i + 1; j-- > 0;) {
        const std::string& l = f.lines[j];
        if (l.empty() || std::isspace(static_cast<unsigned char>(l[0])) || l[0] == '}' ||
            l[0] == '#' || l[0] == '/' || l.rfind("namespace", 0) == 0 ||
            l.rfind("template", 0) == 0)
            continue;
        std::smatch m;
        if (std::regex_search(l, m, name)) return m[1];
    }
    return "?";
}

// Each place in a function body (an indented line of a source file that is no comment) that
// holds one of the needles and where call matches, as "function (file)".
std::set<std::string> CallersIn(const std::vector<ScannedSource>& files,
                                const std::vector<std::string>& needles, const std::regex& call) {
    std::set<std::string> out;
    for (const ScannedSource& f : files) {
        if (f.path.size() < 4 || f.path.compare(f.path.size() - 4, 4, ".cpp") != 0) continue;
        for (std::size_t i = 0; i < f.lines.size(); ++i) {
            const std::string& l = f.lines[i];
            if (l.empty() || !std::isspace(static_cast<unsigned char>(l[0]))) continue;
            const std::size_t text = l.find_first_not_of(" \t");
            if (l.compare(text, 2, "//") == 0) continue;
            bool near = false;
            for (const std::string& n : needles) near = near || l.find(n) != std::string::npos;
            if (near && std::regex_search(l, call))
                out.insert(EnclosingFunctionOf(f, i) + " (" + f.path + ")");
        }
    }
    return out;
}

// The places that call the function named.
std::set<std::string> CallersOf(const std::vector<ScannedSource>& files,
                                const std::string& function) {
    return CallersIn(files, {function + "("}, std::regex("(^|[^.>\\w])" + function + "\\("));
}

std::string ScanFunctionOf(const std::string& caller) {
    return caller.substr(0, caller.find(' '));
}

TEST_F(WriterRules, EveryFunctionThatRewritesAStoreIsAWriterOfTheTable) {
    // What writes another kind of file than a customer file, each with the file it writes.
    const std::map<std::string, std::string> otherFiles = {
        {"store/prvd/src/kundelist.cpp", "the customer list"},
        {"store/prvd/src/oprlist.cpp", "the operator list"},
    };
    std::set<std::string> rows;
    for (const WriterRow& w : Writers()) rows.insert(w.name);
    const auto files = ScannedProgramSources();
    // The store's writes and the stream's own writes of a file.
    const std::regex rewrite(
        R"((\.|->)(WriteBlocks?|WriteBlockExt|WriteAllBlocks|OpenWriteStrm|EditBookMarks|UpdateBookMark(Ext)?|DeleteBookMark|UpdateHeaderStr)\()");
    std::set<std::string> covered;
    const std::vector<std::string> needles = {"Write", "EditBookMarks", "Update", "DeleteBookMark"};
    for (const std::string& entry : CallersIn(files, needles, rewrite)) {
        const std::string file =
            entry.substr(entry.find('(') + 1, entry.size() - entry.find('(') - 2);
        if (otherFiles.count(file) != 0) continue;
        const std::string function = ScanFunctionOf(entry);
        if (rows.count(function) != 0) {
            // A writer of the table; the rows among its callers are writers through it.
            covered.insert(function);
            for (const std::string& caller : CallersOf(files, function))
                if (rows.count(ScanFunctionOf(caller)) != 0) covered.insert(ScanFunctionOf(caller));
            continue;
        }
        // A helper of writers: every function calling it must be a row.
        const auto callers = CallersOf(files, function);
        EXPECT_FALSE(callers.empty()) << entry << " rewrites a store and no writer calls it";
        for (const std::string& caller : callers) {
            EXPECT_EQ(rows.count(ScanFunctionOf(caller)), 1u)
                << caller << " writes a customer file through " << entry
                << " and is no writer of the table: add it, so the shapes are tried on it";
            covered.insert(ScanFunctionOf(caller));
        }
    }
    // Each row names a function the scan finds, so a row cannot stand in for another writer.
    for (const std::string& row : rows) EXPECT_EQ(covered.count(row), 1u) << row << " not found";
}

}  // namespace
}  // namespace lyro
