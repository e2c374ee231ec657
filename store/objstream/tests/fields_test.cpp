// The field-list machinery on a class of its own: version bands, marks, deep-only fields,
// rounded comparison, dump labels, and a class range of another layer.
#include "store/objstream/fields.h"

#include <gtest/gtest.h>

#include <sstream>

#include "store/objstream/classlist.h"
#include "store/objstream/values.h"
#include "store/testing/bytes.h"
#include "store/testing/storedcheck.h"

namespace lyro {
namespace {

using namespace lyro::testing;

// Version 100-119 stored Old (int16); version 120 dropped it and added Note.
class TSampleThing : public TFielded<TSampleThing, TObjStrmBase> {
  public:
    // The id leads the object's stored bytes, so each expected layout below begins with
    // le16(9901).
    LYRO_STORED_CLASS(TSampleThing, 9901)
    static constexpr unsigned kDumps = fields::kDumpText;
    // One list serves loading, storing, copying, comparing and dumping. Its order is the stored
    // order: Count, Amount, then Old or Note by version, then Cache and Sub. Moving a line
    // therefore changes the file layout.
    template <class V>
    static void Fields(V& v) {
        using T = TSampleThing;
        v(fields::Int32(&T::Count, "Count").Label("Count  ="));
        // Rounding affects comparison: 1.004 equals 1.0 at two decimals, while 1.01 differs.
        v(fields::Double(&T::Amount, "Amount").Label("Amount =").Rounded(2));
        // Without a label the dump falls back on the field's name, giving "Old=0".
        v(fields::Int16(&T::Old, "Old").In({{100, 119}}));
        v(fields::ShortStr(&T::Note, "Note").Label("Note   =").Since(120));
        // Cache is still stored and loaded; the marks only keep it out of copies, comparisons and
        // dumps.
        v(fields::Int32(&T::Cache, "Cache").NoCopy().NoCompare().Dump(fields::kDumpNone));
        v(fields::Owned<TObjString>(&T::Sub, "Sub").DeepOnly().Dump(fields::kDumpNone));
    }
    std::int32_t Count = 0;
    double Amount = 0;
    std::int16_t Old = 0;
    std::string Note;
    std::int32_t Cache = 0;
    // Sub exists from construction, because the tests call through it without a null check, also
    // after a shallow copy that leaves it alone.
    std::unique_ptr<TObjString> Sub = std::make_unique<TObjString>();
};

// A repair after loading.
class TSampleRepaired : public TFielded<TSampleRepaired, TObjStrmBase> {
  public:
    LYRO_STORED_CLASS(TSampleRepaired, 9902)
    template <class V>
    static void Fields(V& v) {
        v(fields::Int32(&TSampleRepaired::Value, "Value"));
    }
    // Runs after the fields are read, so a stored -4 becomes 0 while a stored 6 stays as it is.
    void AfterLoad() override {
        if (Value < 0) Value = 0;
    }
    std::int32_t Value = 0;
};

using TSampleClasses = TClassRange<9900, 9999, TSampleThing, TSampleRepaired>;

class TSampleStrm : public TStrmDskObj {
  public:
    // The base's classes are asked first, and only an id it does not create reaches the sample
    // range. This is what lets ReadNext build 9901 and 9902.
    std::unique_ptr<TObjStrmBase> CreateObj(std::int16_t id) override {
        if (auto obj = TStrmDskObj::CreateObj(id)) return obj;
        return TSampleClasses::Create(id, *this);
    }
};

// Wraps the bytes in a file with one nameless block and reads them as if the block had the given
// version. The header must be read first to bring the stream to the object, and the scope must
// live through ReadNext, since the field list asks for the version while loading. The returned
// object is owned by the caller and outlives the stream and the folder.
std::unique_ptr<TSampleThing> LoadInVersion(const Bytes& bytes, std::int32_t version) {
    TempDir dir;
    writeFile(dir / "v.str", file("U", {{"", 0, bytes}}));
    TSampleStrm s;
    s.OpenReadStrm(dir / "v.str");
    s.ReadHeaderStr();
    TBlockVersionScope scope(s, version);
    return OwnedAs<TSampleThing>(s.ReadNext());
}

TEST(FieldLists, VersionBandsChooseTheFieldsALoadReads) {
    // The parts before and after the versioned field are the same in all layouts, so each case
    // differs only in what stands between them.
    const Bytes common = le16(9901) + le32(7) + f64(2.5);
    const Bytes tailFields = le32(99) + objString("s");
    // Version 110: Old is stored, Note is not.
    auto v110 = LoadInVersion(common + le16(-3) + tailFields, 110);
    ASSERT_NE(v110, nullptr);
    EXPECT_EQ(v110->Old, -3);
    EXPECT_EQ(v110->Note, "");
    EXPECT_EQ(v110->Cache, 99);
    EXPECT_EQ(v110->Sub->GetValue(), "s");
    // Version 125 and a block of no known version (the current layout): Note, no Old.
    for (std::int32_t v : {125, TStrmDskObj::kNoBlockVersion}) {
        // Here the string n stands where version 110 had the two bytes of Old. Choosing the wrong
        // band would also misread Cache and Sub behind it.
        auto now = LoadInVersion(common + sstr("n") + tailFields, v);
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(now->Old, 0);
        EXPECT_EQ(now->Note, "n");
        EXPECT_EQ(now->Sub->GetValue(), "s");
    }
    // Store writes the current layout: Old is left out.
    TSampleThing t;
    t.Count = 7;
    t.Amount = 2.5;
    // A value other than the default, so that the bytes would show it if Old were written.
    t.Old = 5;
    t.Note = "n";
    t.Cache = 99;
    t.Sub->SetValue("s");
    EXPECT_EQ(StoredBytes(t), common + sstr("n") + tailFields);

    EXPECT_TRUE(VersionIn(105, {{100, 119}, {130, 140}}));
    EXPECT_FALSE(VersionIn(120, {{100, 119}, {130, 140}}));
    // A block of no known version counts as current, so it falls in a band that is open upwards.
    EXPECT_TRUE(VersionIn(TStrmDskObj::kNoBlockVersion, {{120, kAnyVersion}}));
}

TEST(FieldLists, MarksDecideWhatIsCopiedAndCompared) {
    TSampleThing a;
    a.Count = 1;
    a.Amount = 1.004;
    a.Cache = 5;
    a.Sub->SetValue("deep");
    TSampleThing b;
    a.AssignTo(b);  // the store's copy is deep
    EXPECT_EQ(b.Count, 1);
    EXPECT_EQ(b.Cache, 0) << "not copied";
    EXPECT_EQ(b.Sub->GetValue(), "deep");
    EXPECT_TRUE(a.IsEqual(&b)) << "Cache is not compared";
    // Amount was copied as 1.004; setting 1.0 makes the two differ only beyond the second decimal.
    b.Amount = 1.0;
    EXPECT_TRUE(a.IsEqual(&b)) << "compared at 2 decimals";
    b.Amount = 1.01;
    EXPECT_FALSE(a.IsEqual(&b));

    // Deep-only fields: a shallow copy and comparison leave them out.
    TSampleThing c;
    // The last argument chooses a deep copy. Without it c.Sub stays empty while a.Sub holds
    // "deep", so the shallow comparison passes and the deep one fails until the deep copy is made.
    fields::CopyFields(a, c, false);
    EXPECT_EQ(c.Count, 1);
    EXPECT_EQ(c.Sub->GetValue(), "");
    EXPECT_TRUE(fields::EqualFields(a, c, false));
    EXPECT_FALSE(fields::EqualFields(a, c, true));
    fields::CopyFields(a, c, true);
    EXPECT_TRUE(fields::EqualFields(a, c, true));
}

TEST(FieldLists, TextDumpUsesTheLabelsOfTheList) {
    TSampleThing t;
    t.Count = 3;
    t.Amount = 1.5;
    t.Note = "x";
    std::ostringstream out;
    t.DumpToText(out, 2);
    // The indent of 2 places the class line, and fields stand three further in. Amount prints with
    // a decimal comma and four decimals; Cache and Sub are marked out of the dump.
    EXPECT_EQ(out.str(),
              "  <TSampleThing:9901>\n"
              "     Count  =3\n"
              "     Amount =1,5000\n"
              "     Old=0\n"
              "     Note   =x\n");
}

TEST(FieldLists, GenericTestOverAnotherLayersRange) {
    LayoutCases layouts;
    // Each id maps to a maker of a filled object and the exact bytes it is stored as. Old has no
    // bytes here because storing uses the current layout.
    layouts[9901] = {[] {
                         auto t = std::make_unique<TSampleThing>();
                         t->Count = 2;
                         t->Amount = 0.5;
                         t->Note = "abc";
                         t->Cache = 4;
                         t->Sub->SetValue("z");
                         return t;
                     },
                     le16(9901) + le32(2) + f64(0.5) + sstr("abc") + le32(4) + objString("z")};
    layouts[9902] = {[] {
                         auto t = std::make_unique<TSampleRepaired>();
                         t->Value = 6;
                         return t;
                     },
                     le16(9902) + le32(6)};
    CheckClassList<TSampleClasses, TSampleStrm>(layouts);
    // The repair runs once the factory has loaded the object.
    auto loaded = LoadedFrom<TSampleStrm>(le16(9902) + le32(-4));
    ASSERT_NE(loaded, nullptr);
    // The cast relies on id 9902 creating a TSampleRepaired.
    EXPECT_EQ(static_cast<TSampleRepaired&>(*loaded).Value, 0);
}

}  // namespace
}  // namespace lyro
