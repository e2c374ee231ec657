/*
 * Exercises the PRVD store against real files in a temporary directory. Most tests build a file
 * byte by byte or through the store's own writers, run one operation, and then compare the objects
 * read back or the file's bytes. A read goes from the header text to the tail's bookmarks, then to
 * the object at the bookmark, which a factory creates from its id. Extended blocks carry a
 * bookmark header in front, which a validator may refuse. The later tests hold the store to one
 * rule: a refused or failed operation leaves the file, and the block list in memory, as they were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "store/objstream/bookmarks.h"
#include "store/objstream/dskfile.h"
#include "store/objstream/strmerrors.h"
#include "store/objstream/values.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/lande.h"
#include "store/prvd/oprlist.h"
#include "store/prvd/privdata.h"
#include "store/prvd/prvdheader.h"
#include "store/prvd/prvdstream.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"
#include "store/prvd/tests/fixture.h"
#include "store/prvd/tests/testdir.h"
#include "store/util/substrinstr.h"

namespace lyro {
namespace {

using namespace fixture;

// Objects of ids outside the store's own, made by the loaders below.
class TTestObjA : public TObjStrmBase {
  public:
    // Shares its id with TTestObjB on purpose: the class of the object that comes back tells which
    // loader made it.
    LYRO_STORED_CLASS(TTestObjA, 20001)
    void Load(TStrmDskObj& s) override {
        TObjStrmBase::Load(s);
        // Reads the four-byte value that IdObject writes after the id, so the two must change
        // together.
        v = s.ReadInt32();
    }
    std::int32_t v = 0;
};
class TTestObjB : public TObjStrmBase {
  public:
    // TLoaderB also uses this class for objects stored under 20002, so the id in the file need not
    // be the one declared here.
    LYRO_STORED_CLASS(TTestObjB, 20001)
    void Load(TStrmDskObj& s) override {
        TObjStrmBase::Load(s);
        v = s.ReadInt32();
    }
    std::int32_t v = 0;
};

// Kept outside the loaders because Register takes ownership of them, which leaves the test no
// handle of its own to ask for counts.
struct Counts {
    int a = 0;
    int b = 0;
};

// First loader: knows 20001.
class TLoaderA : public TPrvdObjLoad {
  public:
    explicit TLoaderA(Counts& c) : c_(c) {}
    std::unique_ptr<TObjStrmBase> CreateObj(std::int16_t id, TStrmDskObj& s) override {
        // Counts every question, also those this loader cannot answer, so the test can see who was
        // asked and not only who answered.
        ++c_.a;
        // The base class gets the first try; 20001 is handled here only when it returns nothing.
        if (auto o = TPrvdObjLoad::CreateObj(id, s)) return o;
        if (id == 20001) return s.LoadNew<TTestObjA>();
        // Null means "not mine" and passes the question on to the next loader.
        return nullptr;
    }

  private:
    // Not owned: a loader must not be asked for an object once the test's Counts is gone.
    Counts& c_;
};

// Second loader: knows 20001 and 20002.
class TLoaderB : public TPrvdObjLoad {
  public:
    explicit TLoaderB(Counts& c) : c_(c) {}
    std::unique_ptr<TObjStrmBase> CreateObj(std::int16_t id, TStrmDskObj& s) override {
        ++c_.b;
        // Claims 20001 as well, so the test can show that the earlier loader wins when both know
        // an id.
        if (id == 20001 || id == 20002) return s.LoadNew<TTestObjB>();
        return nullptr;
    }

  private:
    Counts& c_;
};

// The load list is shared by the whole program. Freeing it in the destructor also covers a test
// that leaves early through a failed ASSERT, so its loaders do not reach the next test.
class LoadListScope {
  public:
    LoadListScope() { CreatePrvdLoadList(); }
    ~LoadListScope() { FreePrvdLoadList(); }
};

// The smallest stored object: a two-byte id followed by a four-byte value.
Bytes IdObject(int id, std::int32_t v) {
    Bytes b;
    le16(b, id);
    le32(b, v);
    return b;
}

// Each text is written as the tag 107 and a short string. The block has no count of its texts, so
// callers pass exactly six, the number the block stores.
Bytes OverfoerselBlock(const std::vector<std::string>& texts) {
    Bytes b = BlockFields(8100, "Overf", "OVERFOERSEL", 1);
    for (const auto& t : texts) {
        le16(b, 107);
        sstr(b, t);
    }
    return b;
}

// Lays out a bookmark header by hand, so that reading is tested apart from the store's own writer.
// The order is fixed: the id 131, the version, four tagged strings, then a number and a double.
// The second string comes back as WrProgId.
Bytes BookMarkHeader(std::int32_t version, const std::string& name) {
    Bytes b;
    le16(b, 131);
    le32(b, version);
    for (const std::string& s :
         {name, std::string("LYRO"), std::string("desc"), std::string("v1")}) {
        le16(b, 112);
        lstr(b, s);
    }
    le32(b, 7);
    f64(b, 40000.25);
    return b;
}

TEST(PrvdStore, FactoryAsksOwnIdsThenStoreIdsThenLoadersInOrder) {
    LoadListScope scope;
    Counts counts;
    // The order of registration is the order of asking.
    TPrvdObjLoad::Register(std::make_unique<TLoaderA>(counts));
    TPrvdObjLoad::Register(std::make_unique<TLoaderB>(counts));
    ASSERT_EQ(PrvdLoadList()->Count(), 2);

    TestDir dir;
    const std::string file = dir.File("F.9D1");
    StreamFile f;
    f.userStr = StdHeader();
    // Five objects cover the routes through the factory: known to both loaders, to the second
    // only, to the object stream itself, to the store, and to nobody.
    f.items.push_back({"A", IdObject(20001, 11), 0});
    f.items.push_back({"B", IdObject(20002, 22), 0});
    Bytes str;
    le16(str, 112);
    lstr(str, "tekst");
    f.items.push_back({"C", str, 0});
    f.items.push_back({"D", KommentarBlock("k"), 0});
    f.items.push_back({"E", IdObject(20003, 33), 0});
    WriteFile(file, f.Build());

    TPrivDataObj store;
    auto a = store.ReadBlock(file, "A");
    ASSERT_TRUE(dynamic_cast<TTestObjA*>(a.get()));  // the first loader made it
    EXPECT_EQ(static_cast<TTestObjA*>(a.get())->v, 11);
    EXPECT_EQ(counts.a, 1);
    EXPECT_EQ(counts.b, 0);  // not asked

    auto b = store.ReadBlock(file, "B");
    ASSERT_TRUE(dynamic_cast<TTestObjB*>(b.get()));
    // Both counters move: the first loader was asked again and declined before the second one
    // answered.
    EXPECT_EQ(counts.a, 2);
    EXPECT_EQ(counts.b, 1);

    EXPECT_TRUE(dynamic_cast<TObjString*>(store.ReadBlock(file, "C").get()));
    EXPECT_TRUE(dynamic_cast<TPrvdLbnrKommentarObj*>(store.ReadBlock(file, "D").get()));
    EXPECT_EQ(counts.a, 2);  // object-store and store ids never reach the loaders
    EXPECT_EQ(counts.b, 1);

    // An id that nobody knows raises an error carrying that id. A null result would look the same
    // as a missing block.
    try {
        store.ReadBlock(file, "E");
        FAIL();
    } catch (const ESDIdNotFound& e) {
        EXPECT_EQ(e.Id, 20003);
    }
    // Both loaders were asked once more before the factory gave up.
    EXPECT_EQ(counts.a, 3);
    EXPECT_EQ(counts.b, 2);
}

TEST(PrvdStore, LoaderRegistrationNeedsTheList) {
    // Makes sure that no list is left from elsewhere, since the test depends on its absence.
    FreePrvdLoadList();
    Counts c;
    EXPECT_THROW(TPrvdObjLoad::Register(std::make_unique<TLoaderA>(c)), EObjError);
    // The failed registration must not create a list as a side effect.
    EXPECT_EQ(PrvdLoadList(), nullptr);
}

// Accepts or refuses every header, and remembers what it was shown.
class TFixedValidator : public TPrvdBlockHeaderValidatorObj {
  public:
    explicit TFixedValidator(bool accept) : accept_(accept) {}
    bool Validate(const std::string& headerStr, const TStrmBookMarkHeader& h) override {
        // Recorded before the answer is given, so a refusing validator also shows what it was
        // asked about.
        ++calls;
        seenHeader = headerStr;
        seenVersion = h.Version;
        return accept_;
    }
    int calls = 0;
    std::string seenHeader;
    // Start value that no stored header in these tests uses, so it shows that the validator was
    // never called.
    int seenVersion = -1;

  private:
    bool accept_;
};

TEST(PrvdStore, ExtendedBlockThroughValidators) {
    TestDir dir;
    const std::string file = dir.File("X.9D1");
    StreamFile f;
    f.userStr = StdHeader("ext");
    f.items.push_back({"LBNRKOMMENTAR", KommentarBlock("plain"), 0});
    Bytes ext = BookMarkHeader(680, "ANLAEG");
    // The block follows directly after its bookmark header, and the bookmark points at the header,
    // not at the block.
    append(ext, BlockFields(8020, "blok", "ANLAEG", 5));
    f.items.push_back({"ANLAEG", ext, 0});
    // Kept to prove later that a refused write changes no byte.
    const Bytes original = f.Build();
    WriteFile(file, original);

    TPrivDataObj store;
    TFixedValidator accept(true), refuse(false);
    std::unique_ptr<TStrmBookMarkHeader> h;
    auto block = store.ReadBlockExt(file, "ANLAEG", &accept, h);
    ASSERT_TRUE(h);
    // The validator sees both levels: the header text of the whole file and the bookmark header of
    // this block.
    EXPECT_EQ(accept.seenHeader, StdHeader("ext"));
    EXPECT_EQ(accept.seenVersion, 680);
    EXPECT_EQ(h->WrProgId(), "LYRO");
    auto* b = dynamic_cast<TPrvdDataBlockObj*>(block.get());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Version, 5);
    EXPECT_EQ(b->GetDescStr(), "blok");

    // Refusal gives no block but still hands out the header, so a caller can tell "refused" from
    // "not there".
    EXPECT_EQ(store.ReadBlockExt(file, "ANLAEG", &refuse, h), nullptr);
    EXPECT_TRUE(h);  // the caller still receives the header
    EXPECT_EQ(refuse.calls, 1);
    // A plainly written block has no bookmark header in front.
    EXPECT_EQ(store.ReadBlockExt(file, "LBNRKOMMENTAR", &accept, h), nullptr);
    EXPECT_FALSE(h);

    // Writing over a stored header the validator refuses writes nothing.
    TPrvdDataBlockObj nb;
    nb.SetBookMarkStr("ANLAEG");
    nb.Version = 6;
    TStrmBookMarkHeader nh;
    // Differs from the stored 680, which lets the test tell which header the validator is shown:
    // the stored one, not the one about to be written.
    nh.Version = 690;
    EXPECT_FALSE(store.WriteBlockExt(file, false, true, nb, &nh, &refuse));
    EXPECT_EQ(refuse.seenVersion, 680);
    EXPECT_EQ(ReadFile(file), original);

    EXPECT_TRUE(store.WriteBlockExt(file, false, true, nb, &nh, &accept));
    block = store.ReadBlockExt(file, "ANLAEG", &accept, h);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Version, 690);
    // The test never set a name on the new header; the write took it from the block.
    EXPECT_EQ(h->BookMarkStr(), "ANLAEG");
    ASSERT_TRUE(dynamic_cast<TPrvdDataBlockObj*>(block.get()));
    EXPECT_EQ(static_cast<TPrvdDataBlockObj*>(block.get())->Version, 6);
    // The header text of an existing file stays as it was; the plain block is still there.
    auto k = ReadLbnrKommentar(file);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->GetKommentar(), "plain");

    // ReadAllBlocks gives, for the extended block, the bookmark header found at its bookmark.
    ASSERT_TRUE(store.ReadAllBlocks(file));
    // Two entries, not three: the extended block counts once, through its header, and the block
    // behind that header is not loaded.
    ASSERT_EQ(store.BlockCount(), 2);
    EXPECT_TRUE(dynamic_cast<TPrvdLbnrKommentarObj*>(store.GetBlock(0)));
    EXPECT_TRUE(dynamic_cast<TStrmBookMarkHeader*>(store.GetBlock(1)));
    EXPECT_EQ(store.IndexOfBlock("LBNRKOMMENTAR"), 0);
    // The bookmark header is in the list at index 1 but is not found by name, so -1 here does not
    // mean that the file lacks the block.
    EXPECT_EQ(store.IndexOfBlock("ANLAEG"), -1);
    EXPECT_EQ(store.GetBlock(2), nullptr);
}

TEST(PrvdStore, NewExtendedFileLayout) {
    TestDir dir;
    const std::string file = dir.File("N.9D1");
    TPrivDataObj store;
    TPrvdDataBlockObj nb;
    nb.SetBookMarkStr("NQKUNDE");
    TStrmBookMarkHeader nh;
    nh.Version = 210;
    // Creates the file. A null validator is allowed and means that nothing is checked.
    ASSERT_TRUE(store.WriteBlockExt(file, true, false, nb, &nh, nullptr));
    std::unique_ptr<TStrmBookMarkHeader> h;
    auto block = store.ReadBlockExt(file, "NQKUNDE", nullptr, h);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->BookMarkStr(), "NQKUNDE");
    EXPECT_TRUE(block);
    const Bytes bytes = ReadFile(file);
    // The header text starts at byte 13, and with no description it is 57 characters long.
    EXPECT_EQ(std::string(bytes.begin() + 13, bytes.begin() + 13 + 57), StdHeader());
}

TEST(PrvdStore, SmallBlocksRoundTripByteExact) {
    TestDir dir;
    const std::string file = dir.File("S.9D1");
    StreamFile f;
    f.userStr = StdHeader();
    // The byte F8 is "ø" in Windows-1252, the encoding on disk, and becomes the two bytes C3 B8 in
    // memory. The literal is split because the b that follows would count as a hex digit.
    f.items.push_back({"LBNRKOMMENTAR",
                       KommentarBlock("L\xF8"
                                      "benr 2"),
                       0});
    // Covers an empty text and the byte 81, which has no character in Windows-1252 and must still
    // survive the way to UTF-8 and back. The 2 belongs to the bookmark entry and must be kept as
    // well.
    f.items.push_back({"OVERFOERSEL",
                       OverfoerselBlock({"C:\\DATA\\2008\\1234.8D1", "C:\\DATA\\2007\\1234.7D1",
                                         "skat", "", "nq\x81", "ro"}),
                       2});
    const Bytes original = f.Build();
    WriteFile(file, original);

    auto o = ReadOverfoersel(file);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->GetSidsteAar(), "C:\\DATA\\2008\\1234.8D1");
    EXPECT_EQ(o->Get(TPrvdOverfoerselObj::SidsteNQ), "nq\xC2\x81");
    ASSERT_TRUE(WriteOverfoersel(file, *o));  // the last block: replaced in place, same bytes
    EXPECT_EQ(ReadFile(file), original);

    auto k = ReadLbnrKommentar(file);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->GetKommentar(),
              "L\xC3\xB8"
              "benr 2");
    k->SetKommentar("Ny");
    ASSERT_TRUE(WriteLbnrKommentar(file, *k));
    // LBNRKOMMENTAR was not the last block, so its new version goes to the end and OVERFOERSEL
    // moves to the front, its 2 intact.
    StreamFile want;
    want.userStr = StdHeader();
    want.items.push_back(f.items[1]);
    want.items.push_back({"LBNRKOMMENTAR", KommentarBlock("Ny"), 0});
    EXPECT_EQ(ReadFile(file), want.Build());

    // A new file for a name that does not exist.
    const std::string nf = dir.File("NY.9D1");
    TPrvdOverfoerselObj blank;
    ASSERT_TRUE(WriteOverfoersel(nf, blank));
    StreamFile fresh;
    fresh.userStr = StdHeader();
    // A blank block still stores all six texts, each as the tag and a zero length byte.
    Bytes b = BlockFields(8100, "", "OVERFOERSEL", 0);
    for (int i = 0; i < 6; ++i) {
        le16(b, 107);
        b.push_back(0);
    }
    fresh.items.push_back({"OVERFOERSEL", b, 0});
    EXPECT_EQ(ReadFile(nf), fresh.Build());
    // A missing block in an existing file gives null, not an error.
    EXPECT_EQ(ReadLbnrKommentar(nf), nullptr);
}

TEST(PrvdStore, WholeFileOperations) {
    TestDir dir;
    const std::string file = dir.File("W.9D1");
    TPrivDataObj store;
    auto k = std::make_unique<TPrvdLbnrKommentarObj>();
    k->SetKommentar("a");
    store.AddBlock(std::move(k));
    auto lande = std::make_unique<TPrvdLandeListObj>();
    lande->SetBookMarkStr("LANDE");
    auto dk = std::make_unique<TPrvdLandeObj>();
    dk->SetLandId("DK");
    dk->SetName("Danmark");
    lande->Lande().Add(std::move(dk));
    store.AddBlock(std::move(lande));

    // Without leave to create, a missing file is a plain false, and no empty file is left behind.
    EXPECT_FALSE(store.WriteAllBlocks(file, false));
    EXPECT_FALSE(std::filesystem::exists(file));
    ASSERT_TRUE(store.WriteAllBlocks(file, true));

    TPrivDataObj back;
    ASSERT_TRUE(back.ReadAllBlocks(file));
    ASSERT_EQ(back.BlockCount(), 2);
    // Looked up by name, so the check does not depend on the order of the blocks.
    auto* l = dynamic_cast<TPrvdLandeListObj*>(back.GetBlock(back.IndexOfBlock("LANDE")));
    ASSERT_TRUE(l);
    ASSERT_EQ(l->Lande().Count(), 1);
    EXPECT_EQ(l->Lande().ItemAs<TPrvdLandeObj>(0)->GetName(), "Danmark");
    EXPECT_EQ(back.ReadBlock(file, "MANGLER"), nullptr);

    // A file whose header version is refused: the list stays as it was.
    StreamFile f;
    // The file's own version, kind 0, is accepted at 100 but not at 101. The two blocks read
    // before must stay in the list.
    f.userStr = Header({"PRVD STREAM", "101", "NORM"});
    WriteFile(file, f.Build());
    EXPECT_FALSE(back.ReadAllBlocks(file));
    EXPECT_EQ(back.BlockCount(), 2);

    // A file that is no stream header at all counts as an empty header text.
    Bytes junk(400, 0x41);
    WriteFile(file, junk);
    // An empty header text reads as version 100 and is accepted. The read therefore succeeds with
    // no blocks and, unlike the refused one above, empties the list.
    EXPECT_TRUE(back.ReadAllBlocks(file));
    EXPECT_EQ(back.BlockCount(), 0);

    auto clone = CloneAs(store);
    // The clone carries the blocks along, and not just the store's own fields.
    EXPECT_EQ(clone->BlockCount(), 2);
}

// The store dumps its block list as a list: its description line, the count, then the blocks.
TEST(PrvdStore, TextDumpListsTheBlocks) {
    TPrivDataObj store;
    auto k = std::make_unique<TPrvdLbnrKommentarObj>();
    k->SetKommentar("a");
    store.AddBlock(std::move(k));
    std::ostringstream out;
    store.DumpToText(out, 0);
    // Compared to the last space, so any change of indent or label width fails here. The bookmark
    // name appears although the test set none, because the block brings its own.
    EXPECT_EQ(out.str(),
              "<TPrivDataObj:100>\n"
              "   StrmLoadFile =\n"
              "   StrmSaveFile =\n"
              "   <TObjList:<TPrvdLbnrKommentarObj:8090>>\n"
              "   COUNT=1\n"
              "        <TPrvdLbnrKommentarObj:8090>\n"
              "           DescStr     =\n"
              "           BookMarkStr =LBNRKOMMENTAR\n"
              "           Version     =0\n"
              "           Kommentar       =a\n");
}

TEST(PrvdStore, WriteBlockReplacesAndKeepsOtherBlocks) {
    TestDir dir;
    const std::string file = dir.File("R.9D1");
    StreamFile f;
    // Kind 3 stands at 101, behind the current 102. Writing a block of kind 8 must not lift it.
    f.userStr = Header({"PRVD STREAM", "100", "NORM", "100", "100", "101", "100", "100", "210",
                        "102", "100", "100", ""});
    f.items.push_back({"LBNRKOMMENTAR", KommentarBlock("one"), 0});
    f.items.push_back({"OVERFOERSEL", OverfoerselBlock({"a", "b", "c", "d", "e", "f"}), 0});
    Bytes str;
    le16(str, 112);
    lstr(str, "fremmed");
    // An object that is no PRVD block at all: a rewrite has to carry it over unchanged.
    f.items.push_back({"FREMMED", str, 0});
    WriteFile(file, f.Build());

    TPrvdLbnrKommentarObj k;
    k.SetKommentar("two");
    TPrivDataObj store;
    ASSERT_TRUE(store.WriteBlock(file, false, true, k));
    auto o = ReadOverfoersel(file);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->Get(TPrvdOverfoerselObj::SidsteRO), "f");
    EXPECT_EQ(ReadLbnrKommentar(file)->GetKommentar(), "two");
    auto other = store.ReadBlock(file, "FREMMED");
    ASSERT_TRUE(dynamic_cast<TObjString*>(other.get()));
    // Kind 8 already at this program's version: the header is unchanged.
    const Bytes bytes = ReadFile(file);
    // The 101 of kind 3 is still there, since only the version of the written kind is brought up
    // to date.
    EXPECT_EQ(std::string(bytes.begin() + 13, bytes.begin() + 13 + 57), f.userStr);
}

// A stored header in the short form (no version fields) with a long description: adding the
// version fields would pass the header's length limit, so the edit is refused before
// anything is written.
TEST(PrvdStore, RefusedHeaderEditWritesNothing) {
    TestDir dir;
    const std::string file = dir.File("H.9D1");
    StreamFile f;
    // The short header is 221 characters (18 in the first three fields, 200 of description, 3
    // separators). With all versions filled in it would be 57 + 200 = 257, beyond the limit of
    // 240.
    f.userStr = Header({"PRVD STREAM", "100", "NORM", std::string(200, 'd')});
    f.items.push_back({"LBNRKOMMENTAR", KommentarBlock("gammel"), 0});
    const Bytes original = f.Build();
    // Checks the premise first: if this edit did not throw, the cases below would prove nothing.
    ASSERT_THROW(UpdatePrvdHeader(f.userStr, 8), ESSISTooLong);

    // Catches this one exception only; another type escapes and fails the test instead of passing
    // as a refusal.
    auto tooLong = [](auto&& write) {
        try {
            write();
        } catch (const ESSISTooLong&) {
            return true;
        }
        return false;
    };
    struct Case {
        const char* what;
        std::function<bool()> refused;
    };
    const Case cases[] = {
        {"WriteBlock unchecked",
         [&] {
             TPrvdLbnrKommentarObj k;
             k.SetKommentar("ny");
             TPrivDataObj store;
             return tooLong([&] { store.WriteBlock(file, false, false, k); });
         }},
        {"WriteLbnrKommentar",
         [&] {
             TPrvdLbnrKommentarObj k;
             k.SetKommentar("ny");
             return tooLong([&] { WriteLbnrKommentar(file, k); });
         }},
        {"WriteStamdata",
         [&] {
             TPrvdStamdataObj sd;
             return tooLong([&] { WriteStamdata(file, sd); });
         }},
        {"WriteKunde",
         [&] {
             TPrvdKundeListObj list;
             TPrvdKundeBlockObj e;
             e.KundeId = "1234";
             // This writer does not let the exception out: it returns false and leaves the reason
             // in ErrorText, so the check differs from the others.
             return !list.WriteKunde(file, false, true, e) &&
                    list.ErrorText == kKundeListIoErrorText;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same bytes, so damage done by one writer cannot hide or cause
        // a failure in the next.
        WriteFile(file, original);
        EXPECT_TRUE(c.refused());
        EXPECT_EQ(ReadFile(file), original);
    }
}

// A bookmark holding an object of another class than the reader expects gives no block: the
// object is never used as the block it is not.
TEST(PrvdStore, AnotherClassIsNoBlock) {
    TestDir dir;
    const std::string file = dir.File("C.9D1");
    // The name inside the block agrees with its bookmark and only the class id, 8090, is wrong. A
    // reader that checks names alone would accept it.
    auto kommentarNamed = [](const std::string& name) {
        Bytes b = BlockFields(8090, "", name, 0);
        le16(b, 107);
        sstr(b, "fremmed");
        return b;
    };
    StreamFile f;
    f.userStr = StdHeader();
    f.items.push_back({"STAMDATA", kommentarNamed("STAMDATA"), 0});
    f.items.push_back({"OPERATOERLIST", kommentarNamed("OPERATOERLIST"), 0});
    f.items.push_back({"LBNRKOMMENTAR", OverfoerselBlock({"a", "b", "c", "d", "e", "f"}), 0});
    f.items.push_back({"OVERFOERSEL", KommentarBlock("k"), 0});
    WriteFile(file, f.Build());

    struct Case {
        const char* block;
        std::function<bool()> found;
    };
    const Case cases[] = {
        {"STAMDATA", [&] { return ReadStamdata(file) != nullptr; }},
        {"OPERATOERLIST", [&] { return ReadOprList(file) != nullptr; }},
        {"LBNRKOMMENTAR", [&] { return ReadLbnrKommentar(file) != nullptr; }},
        {"OVERFOERSEL", [&] { return ReadOverfoersel(file) != nullptr; }},
    };
    TPrivDataObj store;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        // Shows that the null below comes from the class check and not from a bookmark that was
        // not found.
        EXPECT_TRUE(store.ReadBlock(file, c.block));  // there is an object under the bookmark
        EXPECT_FALSE(c.found());
    }
}

// A file that lost its tail reads as one without blocks, unless the reader is told to refuse
// such a file: then every reader raises.
TEST(PrvdStore, RefuseDamagedTailMakesALostTailAnError) {
    TestDir dir;
    const std::string file = dir.File("D.9D1");
    TPrvdLbnrKommentarObj k;
    k.SetKommentar("plain");
    ASSERT_TRUE(WriteLbnrKommentar(file, k));
    const Bytes sound = ReadFile(file);
    TFixedValidator accept(true);
    std::unique_ptr<TStrmBookMarkHeader> h;

    TPrivDataObj strict;
    strict.RefuseDamagedTail = true;
    // On a sound file the strict setting changes nothing.
    EXPECT_NE(strict.ReadBlock(file, "LBNRKOMMENTAR"), nullptr);
    EXPECT_TRUE(strict.ReadAllBlocks(file));
    EXPECT_EQ(strict.BlockCount(), 1);

    // The file ends with the four-byte position of its tail, so losing a single byte is enough to
    // make the tail impossible to find.
    WriteFile(file, Bytes(sound.begin(), sound.end() - 1));
    TPrivDataObj lenient;
    EXPECT_EQ(lenient.ReadBlock(file, "LBNRKOMMENTAR"), nullptr);
    EXPECT_EQ(lenient.ReadBlockExt(file, "LBNRKOMMENTAR", &accept, h), nullptr);
    // The lenient read reports success with no blocks, so its result alone does not tell a damaged
    // file from an empty one.
    EXPECT_TRUE(lenient.ReadAllBlocks(file));
    EXPECT_EQ(lenient.BlockCount(), 0);
    try {
        strict.ReadBlock(file, "LBNRKOMMENTAR");
        ADD_FAILURE() << "no exception";
    } catch (const ESDLoadError& e) {
        EXPECT_EQ(e.Message(), "TPrivDataObj.ReadBlock: Damaged tail");
        // The same number that opens a tail on disk, as the next test writes it.
        EXPECT_EQ(e.Id, 120);
    }
    EXPECT_THROW(strict.ReadBlockExt(file, "LBNRKOMMENTAR", &accept, h), ESDLoadError);
    EXPECT_THROW(strict.ReadAllBlocks(file), ESDLoadError);
    EXPECT_EQ(strict.BlockCount(), 1);  // the list as it was
}

// A block stored behind a bookmark header that the tail no longer marks (the bookmark left out,
// or renamed and moved into the stream header) is still in the file: a strict read of that block
// and a write of it are refused, the write leaving the file byte for byte as it was, instead of
// taking the block for missing and adding another one beside it.
TEST(PrvdStore, ABlockWhoseBookmarkWasLostIsDamageNotAbsence) {
    TestDir dir;
    const std::string file = dir.File("E.9D1");
    TPrvdLbnrKommentarObj k;
    k.SetKommentar("gammel");
    TStrmBookMarkHeader header;
    header.Version = 1;
    // Stored behind a bookmark header, because that is what lets the store notice a block that its
    // tail no longer marks.
    ASSERT_TRUE(TPrivDataObj().WriteBlockExt(file, true, false, k, &header, nullptr));
    const Bytes sound = ReadFile(file);
    // The last four bytes hold the offset where the tail begins; everything before it is the
    // stream header and the objects.
    const std::uint32_t tailPos = rd32(sound, sound.size() - 4);
    // The objects under a tail of the given bookmarks, from the layout.
    auto retailed = [&](const std::vector<std::pair<std::string, int>>& marks) {
        Bytes b(sound.begin(), sound.begin() + tailPos);
        le16(b, 120);
        le16(b, 115);
        le16(b, 105);
        le16(b, static_cast<int>(marks.size()));
        for (const auto& [name, pos] : marks) {
            le16(b, 110);
            le32(b, pos);
            le16(b, 0);
            sstr(b, name);
        }
        b.push_back(0);
        sstr(b, "DSTRMTAIL");
        b.push_back(0);
        le32(b, tailPos);
        return b;
    };
    // Proves the helper against the real writer: with the true bookmark at 268 it must give the
    // same file byte for byte. If the tail layout changes, this fails before the cases can
    // mislead.
    ASSERT_EQ(retailed({{"LBNRKOMMENTAR", 268}}), sound);
    TFixedValidator accept(true);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // The object itself is intact in all four cases. Offsets 0 and 100 lie before it, in the
    // stream header, and 269 misses its start by one byte. In the last case the name is right and
    // only the position is wrong.
    const Case cases[] = {
        {"no bookmark", retailed({})},
        {"renamed, at 0", retailed({{"XBNRKOMMENTAR", 0}})},
        {"renamed, one byte into the header", retailed({{"XBNRKOMMENTAR", 269}})},
        {"at 100", retailed({{"LBNRKOMMENTAR", 100}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(file, c.bytes);
        TPrivDataObj strict;
        strict.RefuseDamagedTail = true;
        std::unique_ptr<TStrmBookMarkHeader> h;
        try {
            strict.ReadBlockExt(file, "LBNRKOMMENTAR", &accept, h);
            ADD_FAILURE() << "read";
        } catch (const ESDLoadError& e) {
            EXPECT_EQ(e.Id, 120);
        }
        TPrvdLbnrKommentarObj other;
        other.SetKommentar("ny");
        // This store does not set RefuseDamagedTail: a write refuses such damage even with the
        // default setting, since adding a second block would hide the first.
        EXPECT_THROW(TPrivDataObj().WriteBlockExt(file, false, true, other, &header, &accept),
                     ESDLoadError);
        EXPECT_EQ(ReadFile(file), c.bytes);
    }
}

// An input-output error while a file is read is reported, never taken for a missing block or
// entry: a caller that took it so would write the file again without it.
TEST(PrvdStore, ReadErrorsAreReportedNotTakenForMissingBlocks) {
    TestDir dir;
    const std::string file = dir.File("X.9D1");
    {
        // Blocks larger than the read buffer, so that reading them takes several reads.
        TPrvdOprListObj oprs;
        // Sixty names of 200 characters make at least 12,000 bytes.
        for (int i = 0; i < 60; ++i) {
            auto o = std::make_unique<TPrvdOprObj>();
            o->SetOprId(std::to_string(i));
            o->SetName(std::string(200, 'n'));
            oprs.Add(std::move(o));
        }
        ASSERT_TRUE(WriteOprList(file, oprs));
        TPrvdLbnrKommentarObj k;
        k.SetKommentar("plain");
        ASSERT_TRUE(WriteLbnrKommentar(file, k));
        TPrvdDataBlockObj ext;
        ext.SetBookMarkStr("ANLAEG");
        TStrmBookMarkHeader h;
        h.Version = 680;
        TPrivDataObj store;
        // The third block in the file, which is the count that the ReadAllBlocks attempt below
        // expects.
        ASSERT_TRUE(store.WriteBlockExt(file, false, false, ext, &h, nullptr));
    }
    const std::string list = dir.File("KUNDELST.LST");
    {
        TPrvdKundeListObj l;
        for (int i = 0; i < 100; ++i) {
            auto e = std::make_unique<TPrvdKundeBlockObj>();
            // The ids run from 1000 to 1099, and the last one is looked up below.
            e->KundeId = std::to_string(1000 + i);
            e->Navn = std::string(200, 'k');
            l.Add(std::move(e));
        }
        ASSERT_TRUE(l.SaveAllToFile(list, true));
    }
    const Bytes original = ReadFile(file);
    const Bytes originalList = ReadFile(list);

    TFixedValidator accept(true), refuse(false);
    int completed = 0;
    // Two modes of failure over 60 starting points give 120 rounds. The single failure matters
    // because later reads succeed again, so an error that was ignored could pass for a complete
    // result.
    for (long long failing : {-1LL, 1LL})  // every read from then on, or only one
        for (long long reads = 0; reads < 60; ++reads) {
            SCOPED_TRACE(::testing::Message() << "read " << reads << ", failing " << failing);
            // Each call either fails or gives the whole result.
            auto attempt = [&](const char* what, auto&& call) {
                SCOPED_TRACE(what);
                // The switch is shared by all files, so it is set just before the call and cleared
                // just after it, also when the call throws. Otherwise the comparisons with the
                // original bytes would fail too.
                TDskFile::FailReadsAfter(reads, failing);
                try {
                    // The expectations inside each call run only if nothing was thrown, so an
                    // exception is a valid outcome but a null or short result is not.
                    if (call()) ++completed;
                } catch (const Exception&) {
                }
                TDskFile::FailReadsAfter(-1);
            };
            attempt("ReadOprList", [&] {
                auto l = ReadOprList(file);
                EXPECT_TRUE(l && l->Count() == 60);
                return l && l->Count() == 60;
            });
            attempt("ReadLbnrKommentar", [&] {
                auto k = ReadLbnrKommentar(file);
                EXPECT_TRUE(k && k->GetKommentar() == "plain");
                return k != nullptr;
            });
            attempt("ReadBlockExt", [&] {
                TPrivDataObj store;
                std::unique_ptr<TStrmBookMarkHeader> h;
                auto b = store.ReadBlockExt(file, "ANLAEG", &accept, h);
                EXPECT_TRUE(b && h && h->Version == 680);
                return b != nullptr;
            });
            attempt("ReadAllBlocks", [&] {
                TPrivDataObj store;
                bool ok = store.ReadAllBlocks(file);
                EXPECT_TRUE(ok && store.BlockCount() == 3);
                return ok;
            });
            attempt("WriteBlockExt", [&] {
                TPrivDataObj store;
                TPrvdDataBlockObj nb;
                nb.SetBookMarkStr("ANLAEG");
                TStrmBookMarkHeader nh;
                // The validator refuses the stored header, so false is the right answer once that
                // header was read. If a read error were taken for a missing block, there would be
                // nothing to refuse and the block would be written.
                EXPECT_FALSE(store.WriteBlockExt(file, false, true, nb, &nh, &refuse));
                // Not counted as completed, because a refused write says nothing about whether a
                // full read got through.
                return false;
            });
            EXPECT_EQ(ReadFile(file), original);
            attempt("LoadFromFile", [&] {
                TPrvdKundeListObj l;
                bool ok = l.LoadFromFile(list, [](const TPrvdKundeBlockObj&) { return true; });
                // The filter accepts every entry, so a count below 100 can only mean that the list
                // was cut short.
                EXPECT_TRUE(ok && l.Count() == 100);
                return ok;
            });
            attempt("ReadKunde", [&] {
                TPrvdKundeListObj l;
                // The last of the hundred entries, so the search has to get past all the others
                // before it finds a match.
                auto e = l.ReadKunde(list, "1099");
                EXPECT_TRUE(e && e->KundeId == "1099");
                return e != nullptr;
            });
            EXPECT_EQ(ReadFile(list), originalList);
        }
    // Guards against an empty test: if every call had failed, none of the checks on results would
    // have run.
    EXPECT_GT(completed, 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2);  // no temp file left behind
}

}  // namespace
}  // namespace lyro
