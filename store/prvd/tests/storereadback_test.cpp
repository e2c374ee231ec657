// The writers of the store compare what they keep of the old file with the new file before it
// takes the old one's place: a customer list whose kept entry, or a data file whose kept block,
// has one plain data byte changed in the new file (names, lengths and tail as written) is not
// written, the old file stays byte for byte and no temp file is left.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "store/objstream/strmdsk.h"
#include "store/objstream/strmerrors.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/prvdheader.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/testing/bytes.h"
#include "store/testing/listbytes.h"
#include "store/testing/tempdir.h"

namespace lyro {
namespace {

using testing::Bytes;

// The bytes whose first letter the tamper changes in the new file (its case only).
Bytes keptBytes;
void ChangeKeptByte(const std::string& path) {
    Bytes f = testing::readFile(path);
    const std::size_t at = f.find(keptBytes);
    ASSERT_NE(at, Bytes::npos) << "not in the new file: " << keptBytes;
    f[at] = static_cast<char>(f[at] ^ 0x20);
    testing::writeFile(path, f);
}
class ScopedKeptByteChange {
  public:
    explicit ScopedKeptByteChange(const Bytes& bytes) {
        keptBytes = bytes;
        SetRewriteTamperForTesting(&ChangeKeptByte);
    }
    ~ScopedKeptByteChange() { SetRewriteTamperForTesting(nullptr); }
    ScopedKeptByteChange(const ScopedKeptByteChange&) = delete;
    ScopedKeptByteChange& operator=(const ScopedKeptByteChange&) = delete;
};

testing::ListEntryFields ListEntry(const Bytes& id, const Bytes& navn) {
    testing::ListEntryFields e;
    e.id = id;
    e.navn = navn;
    return e;
}

TEST(StoreReadBack, AListWriteWhoseKeptEntryChangedIsNotWritten) {
    testing::TempDir dir;
    const std::string file = dir / "KUNDELST.LST";
    const Bytes start =
        testing::listFile({ListEntry("1111", "Anders And"), ListEntry("2222", "Bent Berg"),
                           ListEntry("3333", "Carl Cold")});
    struct Write {
        const char* what;
        std::function<bool(TPrvdKundeListObj&)> run;
    };
    TPrvdKundeBlockObj entry;
    entry.KundeId = "2222";
    entry.Navn = "Bent Bjerg";
    entry.Year = 2009;
    TPrvdKundeBlockObj added;
    added.KundeId = "4444";
    added.Navn = "Dorte Dal";
    added.Year = 2009;
    const Write writes[] = {
        {"an entry replaced",
         [&](TPrvdKundeListObj& l) { return l.WriteKunde(file, false, true, entry); }},
        {"an entry added",
         [&](TPrvdKundeListObj& l) { return l.WriteKunde(file, false, true, added); }},
        {"an entry deleted", [&](TPrvdKundeListObj& l) { return l.DeleteKunde(file, "2222"); }},
    };
    for (const Write& w : writes) {
        // The entry before the one written, and the one after it.
        for (const Bytes kept : {"Anders", "Carl"}) {
            SCOPED_TRACE(std::string(w.what) + ", " + kept + " changed");
            testing::writeFile(file, start);
            TPrvdKundeListObj list;
            {
                ScopedKeptByteChange changed(kept);
                EXPECT_FALSE(w.run(list));
            }
            EXPECT_EQ(list.ErrorText, KundeListDamagedText(file));
            EXPECT_EQ(testing::readFile(file), start);
            EXPECT_EQ(dir.entries(), 1u);
            EXPECT_TRUE(w.run(list));  // unchanged, it goes through
        }
    }
}

// A data-block head: class id, DescStr (empty), BookMarkStr, Version 0.
Bytes BlockHead(int id, const Bytes& name) {
    return testing::le16(id) + testing::sstr("") + testing::sstr(name) + testing::le32(0);
}
Bytes TaggedShort(const Bytes& s) {
    return testing::le16(107) + testing::sstr(s);
}

TEST(StoreReadBack, ABlockWriteWhoseKeptBlockChangedIsRefused) {
    testing::TempDir dir;
    const std::string file = dir / "12345.9D1";
    // Blocks of a sibling program (a class this program does not know) first and last.
    const Bytes first = testing::le16(30999) + "Data fra et andet program (1)";
    const Bytes last = testing::le16(30999) + "Data fra et andet program (2)";
    const Bytes start = testing::file(
        NewPrvdHeader(""),
        {{"SIBLING1", 0, first},
         {"LBNRKOMMENTAR", 0, BlockHead(8090, "LBNRKOMMENTAR") + TaggedShort("Kommentar")},
         {"OVERFOERSEL", 0,
          BlockHead(8100, "OVERFOERSEL") + TaggedShort("/data/2008/12345.8D1") + TaggedShort("") +
              TaggedShort("") + TaggedShort("") + TaggedShort("") + TaggedShort("")},
         {"STAMDATA", 0, BlockHead(8030, "STAMDATA") + Bytes(1715, '\0')},
         {"SIBLING2", 0, last}});
    struct Write {
        const char* what;
        std::function<void()> run;
    };
    const Write writes[] = {
        {"the master data",
         [&] {
             TPrvdStamdataObj stamdata;
             WriteStamdata(file, stamdata);
         }},
        {"the transfer-year block",
         [&] {
             TPrvdOverfoerselObj ovf;
             ovf.SetSidsteAar("/data/2008/12345.8D2");
             WriteOverfoersel(file, ovf);
         }},
        {"the run-number comment",
         [&] {
             TPrvdLbnrKommentarObj lbnr;
             lbnr.SetKommentar("Ny kommentar");
             WriteLbnrKommentar(file, lbnr);
         }},
    };
    for (const Write& w : writes) {
        for (const Bytes& kept : {first, last}) {
            SCOPED_TRACE(std::string(w.what) + (kept == first ? ", first" : ", last") +
                         " block changed");
            testing::writeFile(file, start);
            {
                ScopedKeptByteChange changed(kept.substr(2));
                EXPECT_THROW(w.run(), ESDLoadError);
            }
            EXPECT_EQ(testing::readFile(file), start);
            EXPECT_EQ(dir.entries(), 1u);
            w.run();  // unchanged, it goes through
        }
    }
}

}  // namespace
}  // namespace lyro
