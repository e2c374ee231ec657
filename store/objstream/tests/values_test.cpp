/*
 * Checks the stored byte layout of the stream classes and their behaviour after loading, copying
 * and comparing. Cases() pairs a class id with a factory and the expected bytes; StoreBytes writes
 * an object to a real file and cuts out its bytes, and LoadBytes goes the other way. The
 * round-trip test and the generic class check both run over that table, while the remaining tests
 * cover limits, error texts and comparison rules. Headers store the current time, so tests that
 * store them have to install a fixed clock first.
 */
#include "store/objstream/values.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "store/objstream/bookmarks.h"
#include "store/objstream/objclasses.h"
#include "store/objstream/objlist.h"
#include "store/objstream/strmdsk.h"
#include "store/testing/bytes.h"
#include "store/testing/storedcheck.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

using namespace lyro::testing;

constexpr double kWhen = 40179.5;  // 01-01-2010 12:00

// The bytes an object stores, as they stand between the header and the tail of a file.
Bytes StoreBytes(const TempDir& dir, TObjStrmBase& obj) {
    TStrmDskObj s;
    s.OpenWriteStrm(dir / "store.str");
    s.WriteHeaderStr("U");
    obj.Store(s);
    // The file is read only after Close, when its tail has been written.
    s.Close();
    Bytes all = readFile(dir / "store.str");
    // No bookmarks were set, so the tail has the size of an empty one. Removing it and the 268
    // header bytes leaves exactly what Store wrote.
    const std::size_t tailLen = tail({}, 0).size();
    return all.substr(268, all.size() - 268 - tailLen);
}

// The object read back from a file built around the given object bytes.
std::unique_ptr<TObjStrmBase> LoadBytes(const TempDir& dir, const Bytes& objBytes) {
    writeFile(dir / "load.str", file("U", {{"", 0, objBytes}}));
    TStrmDskObj s;
    s.OpenReadStrm(dir / "load.str");
    // Moves the stream past the header, so that ReadNext starts at the object.
    s.ReadHeaderStr();
    return s.ReadNext();
}

// A factory is kept instead of an object because the round-trip test needs a second, untouched
// instance. Where it is null, the case starts from its bytes alone.
struct Case {
    int id;
    std::function<std::unique_ptr<TObjStrmBase>()> make;  // nullptr: only loadable
    Bytes bytes;
};

// For (300, 2, "X") this gives 2 bytes of id, 4 of position, 2 of tag and 2 of short string, 10 in
// total.
Bytes bookmarkBytes(std::int64_t pos, int tag, const Bytes& name) {
    return le16(110) + le32(pos) + le16(tag) + sstr(name);
}

// The order matters: the font test takes its case by index 12, so a case inserted before the font
// would shift it. A new id also has to be added to the set that the round-trip test compares with.
std::vector<Case> Cases() {
    std::vector<Case> c;
    c.push_back({100, [] { return std::make_unique<TObjStrmBase>(); }, le16(100)});
    c.push_back({101, [] { return std::make_unique<TObjNil>(); }, le16(101)});
    // Spelled out byte by byte, independently of the helpers: 0x66 is 102, followed by 5 with its
    // low byte first. The explicit length is needed because the literal contains zero bytes.
    c.push_back({102, [] { return std::make_unique<TObjInteger>(5); },
                 Bytes("\x66\x00\x05\x00\x00\x00", 6)});
    // A 2-byte count comes before the items, and each item carries its own id, so even the nil
    // object takes 2 bytes.
    c.push_back({105,
                 [] {
                     auto l = std::make_unique<TObjList>();
                     l->Add(std::make_unique<TObjInteger>(7));
                     l->Add(std::make_unique<TObjNil>());
                     return l;
                 },
                 le16(105) + le16(2) + objInteger(7) + objNil()});
    c.push_back({106,
                 [] {
                     auto w = std::make_unique<TObjWordList>();
                     w->Add(1);
                     w->Add(65535);
                     return w;
                 },
                 le16(106) + le16(2) + le16(1) + le16(65535)});
    c.push_back({107,
                 [] {
                     auto s = std::make_unique<TObjShortString>();
                     // The text is UTF-8 here but stored with one byte per character: æ becomes
                     // 0xE6 and the length byte is 2. The expected literal is split after \xE6
                     // because the b would otherwise be read as another hex digit.
                     s->SetValue("æb");
                     return s;
                 },
                 le16(107) + sstr("\xE6"
                                  "b")});
    c.push_back({108,
                 [] {
                     auto l = std::make_unique<TObjLongList>(2);
                     l->SetArr(0, -1);
                     l->SetArr(1, 5);
                     return l;
                 },
                 le16(108) + le32(2) + le32(-1) + le32(5)});
    // The set is stored as its own id followed by a complete long list, id 108 included.
    c.push_back({109, nullptr, le16(109) + le16(108) + le32(2) + le32(3) + le32(4)});
    c.push_back({110,
                 [] {
                     auto b = std::make_unique<TStrmBookMark>();
                     b->Pos = 300;
                     b->Tag = 2;
                     b->SetName("X");
                     return b;
                 },
                 bookmarkBytes(300, 2, "X")});
    // Three levels are nested: the string list holds a plain list (105), whose items (113) are a
    // string and an object. Add with a text alone leaves the object as nil.
    c.push_back({111,
                 [] {
                     auto l = std::make_unique<TObjStringList>();
                     l->Add("a");
                     return l;
                 },
                 le16(111) + le16(105) + le16(1) + le16(113) + objString("a") + objNil()});
    c.push_back({112, [] { return std::make_unique<TObjString>("abc"); },
                 Bytes("\x70\x00\x03\x00\x00\x00\x61\x62\x63", 9)});
    c.push_back({113,
                 [] {
                     auto i = std::make_unique<TObjStringListItem>();
                     i->TheString().SetValue("abc");
                     return i;
                 },
                 Bytes("\x71\x00", 2) + Bytes("\x70\x00\x03\x00\x00\x00\x61\x62\x63", 9) +
                     Bytes("\x65\x00", 2)});
    c.push_back(
        {114,
         [] {
             // The bytes hold Height -13 and also the size 10 that belongs to it. Pitch and style
             // take one byte each; bold and underline together give 5.
             auto f = std::make_unique<TObjFont>();
             f->Font.Name = "Arial";
             f->Font.Height = -13;
             f->Font.Pitch = TFontData::fpFixed;
             f->Font.Style = TFontData::fsBold | TFontData::fsUnderline;
             f->Font.Color = 255;
             return f;
         },
         le16(114) + objString("Arial") + le32(-13) + le32(10) + Bytes("\x02\x05", 2) + le32(255)});
    // The inner list is followed by one zero byte. The tag was not set and is stored as 0.
    c.push_back({115,
                 [] {
                     auto m = std::make_unique<TStrmBookMarks>();
                     TStrmBookMark& b = m->Add();
                     b.Pos = 268;
                     b.SetName("A");
                     return m;
                 },
                 le16(115) + le16(105) + le16(1) + bookmarkBytes(268, 0, "A") + Bytes(1, '\0')});
    c.push_back({116,
                 [] {
                     auto d = std::make_unique<TObjDoubleList>(1);
                     d->SetArr(0, 1.5);
                     return d;
                 },
                 le16(116) + le32(1) + f64(1.5)});
    c.push_back({120,
                 [] {
                     auto t = std::make_unique<TStrmTail>();
                     TStrmBookMark& b = t->BookMarks().Add();
                     b.Pos = 268;
                     b.Tag = 3;
                     b.SetName("K");
                     // The stored position is the one held by the object, not the place where it
                     // is written: StoreBytes puts it at 268, yet 1000 is expected.
                     t->TailPos = 1000;
                     return t;
                 },
                 tail({{"K", 268, 3}}, 1000)});
    // The arguments are element size 2 and element count 3, but the count is stored first. A new
    // buffer is filled with spaces, 2 * 3 = 6 of them.
    c.push_back({130,
                 [] {
                     auto b = std::make_unique<TObjBuffer>(2, 3);
                     return b;
                 },
                 le16(130) + le32(3) + le32(2) + objString("      ")});
    // The factory sets no write time; the last 8 bytes come from the clock at the moment of
    // storing.
    c.push_back({131,
                 [] {
                     auto h = std::make_unique<TStrmBookMarkHeader>();
                     h->Version = 7;
                     h->SetBookMarkStr("BM");
                     h->SetWrProgId("PID");
                     h->SetDescStr("D");
                     h->SetVersionStr("V");
                     h->WrProgVersion = 9;
                     return h;
                 },
                 le16(131) + le32(7) + objString("BM") + objString("PID") + objString("D") +
                     objString("V") + le32(9) + f64(kWhen)});
    return c;
}

TEST(StoredValues, EveryClassStoresItsLayoutAndRoundTrips) {
    TempDir dir;
    // Declared before the ScopedClock that points to it, so it is destroyed after it.
    FixedClock clock(kWhen);
    ScopedClock scoped(&clock);
    std::set<int> ids;
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.id);
        ids.insert(c.id);
        if (c.make) {
            auto obj = c.make();
            EXPECT_EQ(obj->GetId(), c.id);
            EXPECT_EQ(StoreBytes(dir, *obj), c.bytes);
        }
        auto loaded = LoadBytes(dir, c.bytes);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetId(), c.id);
        // Stored again, the loaded object gives the same bytes, and so does its clone.
        EXPECT_EQ(StoreBytes(dir, *loaded), c.bytes);
        auto clone = loaded->Clone();
        EXPECT_EQ(StoreBytes(dir, static_cast<TObjStrmBase&>(*clone)), c.bytes);
        // Comparing fonts throws, so the font is checked by its bytes alone.
        if (c.id != TObjFont::kId) {
            EXPECT_TRUE(loaded->IsEqual(clone.get()));
            if (c.make) {
                // For the header, the fresh object still has its initial WrDateTime while the
                // loaded one has kWhen. Expecting them to be equal means that the time takes no
                // part in the comparison.
                EXPECT_TRUE(c.make()->IsEqual(loaded.get()));
            }
        }
    }
    // Catches a case that was dropped from the table or added without being listed here.
    EXPECT_EQ(ids, (std::set<int>{100, 101, 102, 105, 106, 107, 108, 109, 110, 111, 112, 113, 114,
                                  115, 116, 120, 130, 131}));
}

// Every class of the range: its layout, and each field of its list stored, loaded, copied and
// compared.
TEST(StoredValues, GenericTestOverEveryClassOfTheRange) {
    // The expected bytes of the header contain kWhen, so this test needs the fixed clock too.
    FixedClock clock(kWhen);
    ScopedClock scoped(&clock);
    LayoutCases layouts;
    for (const Case& c : Cases()) layouts[c.id] = {c.make, c.bytes};
    CheckClassList<TObjStreamClasses>(layouts);
}

TEST(StoredValues, FontKeepsItsFieldsAndRefusesComparison) {
    TempDir dir;
    // Index 12 is the case with id 114.
    auto font = Cases()[12].make();
    auto loaded = LoadBytes(dir, StoreBytes(dir, *font));
    auto& f = static_cast<TObjFont&>(*loaded).Font;
    EXPECT_EQ(f.Name, "Arial");
    EXPECT_EQ(f.Height, -13);
    EXPECT_EQ(f.Size(), 10);
    EXPECT_EQ(f.Pitch, TFontData::fpFixed);
    EXPECT_EQ(f.Style, TFontData::fsBold | TFontData::fsUnderline);
    EXPECT_EQ(f.Color, 255);
    // FAIL is reached if the comparison returns at all, whatever its result.
    try {
        loaded->IsEqual(font.get());
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "not implemented yet");
    }
}

TEST(StoredValues, StringListItemKeepsItsObject) {
    TempDir dir;
    TObjStringListItem item;
    item.TheString().SetValue("x");
    // The item takes ownership of the object, which is stored where a nil would otherwise stand.
    item.SetTheObject(std::make_unique<TObjInteger>(42));
    EXPECT_EQ(StoreBytes(dir, item), le16(113) + objString("x") + objInteger(42));
    auto loaded = LoadBytes(dir, le16(113) + objString("x") + objInteger(42));
    EXPECT_TRUE(item.IsEqual(loaded.get()));
    // TheObject returns a plain pointer; the loaded item still owns the object, so it must stay
    // alive during the checks.
    auto* obj = static_cast<TObjStringListItem&>(*loaded).TheObject();
    ASSERT_TRUE(IsObjOfClass<TObjInteger>(obj));
    EXPECT_EQ(static_cast<TObjInteger*>(obj)->Value, 42);

    // SetTheObject accepts a plain TObjBase, but it cannot be stored; the error appears in Store
    // and names the class.
    TObjStringListItem bad;
    bad.SetTheObject(std::make_unique<TObjBase>());
    TStrmDskObj s;
    s.OpenWriteStrm(dir / "bad.str");
    try {
        bad.Store(s);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TObjStringListItem.Save:TObjBase");
    }
}

TEST(StoredValues, ShortStringLengthsAndSizes) {
    TempDir dir;
    TObjShortString s;
    // The length is a single byte, so the text is cut to 255: 2 + 1 + 255 = 258 bytes.
    s.SetValue(std::string(300, 'q'));
    EXPECT_EQ(StoreBytes(dir, s).size(), 258u);
    s.SetValue("");
    EXPECT_EQ(StoreBytes(dir, s).size(), 3u);
    // An empty object still stores its id and count. Lists and word lists use a 2-byte count, 4
    // bytes in total; long and double lists use a 4-byte count, 6 in total.
    TObjList empty;
    EXPECT_EQ(StoreBytes(dir, empty), Bytes("\x69\x00\x00\x00", 4));
    TObjWordList words;
    EXPECT_EQ(StoreBytes(dir, words).size(), 4u);
    TObjLongList longs;
    EXPECT_EQ(StoreBytes(dir, longs).size(), 6u);
    TObjDoubleList doubles;
    EXPECT_EQ(StoreBytes(dir, doubles).size(), 6u);
}

// The count of a list is an int16: 32767 items store and load in order; a longer list is
// refused before anything is written, instead of storing a count that loses items.
TEST(StoredValues, ListOfAtMost32767Items) {
    TempDir dir;
    TObjList l;
    for (int i = 0; i < 32767; ++i) l.Add(std::make_unique<TObjInteger>(i));
    Bytes want = le16(105) + le16(32767);
    for (int i = 0; i < 32767; ++i) want += objInteger(i);
    EXPECT_EQ(StoreBytes(dir, l), want);
    auto loaded = LoadBytes(dir, want);
    ASSERT_TRUE(IsObjOfClass<TObjList>(loaded.get()));
    EXPECT_TRUE(l.IsEqual(loaded.get()));

    // Add still accepts item number 32768; the limit is enforced in Store.
    l.Add(std::make_unique<TObjInteger>(32767));
    TStrmDskObj s;
    s.OpenWriteStrm(dir / "long.str");
    s.WriteHeaderStr("U");
    EXPECT_THROW(l.Store(s), Exception);
    EXPECT_EQ(s.GetStrmPos(), 268);  // nothing of the list was written
    s.Close();
}

TEST(StoredValues, IndexErrorsCarryTheirTexts) {
    // With three elements the valid indexes are 0 to 2, so 3 is the first one outside.
    TObjWordList w(3);
    TObjLongList l(3);
    TObjDoubleList d(3);
    struct Row {
        std::function<void()> call;
        const char* text;
    } rows[] = {
        {[&] { w.GetArr(3); }, "TObjWordList.GetArr.Wrong index:3"},
        {[&] { w.SetArr(5, 1); }, "TObjWordList.SetArr.Wrong index:5"},
        {[&] { l.GetArr(3); }, "TObjLongList.GetArr:Index out of range: 3"},
        {[&] { l.SetArr(-1, 0); }, "TObjLongList.SetArr:Index out of range: -1"},
        {[] { TObjLongSet().GetArr(0); }, "TObjLongSet.GetArr: Index out of range:0"},
        {[] { TObjBuffer(-1, 2); }, "TObjBuffer.Create: (ElementSize,ElementCount)=(-1,2)"},
    };
    for (const auto& r : rows) {
        try {
            r.call();
            ADD_FAILURE() << r.text;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), r.text);
        }
    }
    // The double list does not throw on a wrong index: reading gives 0, and writing is ignored
    // without growing the list.
    EXPECT_EQ(d.GetArr(3), 0.0);
    d.SetArr(3, 9.0);
    EXPECT_EQ(d.Count(), 3);
    // An insert position past the end appends: 77 lands at index 3, not at 10.
    w.Insert(10, 77);
    EXPECT_EQ(w.Count(), 4);
    EXPECT_EQ(w.GetArr(3), 77);
}

TEST(StoredValues, EqualityRules) {
    TObjLongList a(2), b(3);
    EXPECT_FALSE(a.IsEqual(&b));
    TempDir dir;
    auto s1 = LoadBytes(dir, le16(109) + le16(108) + le32(2) + le32(3) + le32(4));
    // The same members in reverse order; sets compare equal regardless of the order in which they
    // were stored.
    auto s2 = LoadBytes(dir, le16(109) + le16(108) + le32(2) + le32(4) + le32(3));
    EXPECT_TRUE(s1->IsEqual(s2.get()));
    // The test is for the exact class: a long set is not reported as its base class.
    EXPECT_FALSE(IsObjOfClass<TObjStrmBase>(s1.get()));
    TObjString x("Æble"), y;
    // With false the case is ignored, also for letters outside ASCII such as Æ and æ.
    EXPECT_TRUE(x.ContainsText("æB", false));
    EXPECT_FALSE(x.ContainsText("æB", true));
    EXPECT_FALSE(y.ContainsText("a", false));
    EXPECT_EQ(x.GetDescription(), "<TObjString:Æble>");
    // The number shown is the class id 102, not the value 3.
    EXPECT_EQ(TObjInteger(3).GetDescription(), "<TObjInteger:102>");
    TObjDoubleList d(2);
    // Values are shown rounded to four decimals with a decimal comma, and a comma also separates
    // them, so 1.23456 and 0 give "1,2346,0,0000".
    d.SetArr(0, 1.23456);
    EXPECT_EQ(d.GetDescription(), "<TObjDoubleList:1,2346,0,0000>");
}

TEST(StoredValues, NewBookMarkHeaderCarriesTheTimeOfStoring) {
    TempDir dir;
    FixedClock clock(kWhen);
    ScopedClock scoped(&clock);
    TStrmBookMarkHeader h;
    // Creating a header does not consult the clock; the time is taken when it is stored.
    EXPECT_EQ(h.WrDateTime, TStrmBookMarkHeader::kDate00010101);
    auto loaded = LoadBytes(dir, StoreBytes(dir, h));
    EXPECT_EQ(static_cast<TStrmBookMarkHeader&>(*loaded).WrDateTime, kWhen);
}

}  // namespace
}  // namespace lyro
