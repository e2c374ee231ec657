// The generic stored-class test over the customer store's classes 8010 to 8100, with one
// layout case per class: a sample set through the class's interface and the bytes the layout
// prescribes, built by hand.
#include "store/prvd/prvdclasses.h"

#include <gtest/gtest.h>

#include "store/prvd/prvdstream.h"
#include "store/testing/bytes.h"
#include "store/testing/storedcheck.h"
#include "store/util/worddate.h"

namespace lyro::prvdclasses_test {
namespace {

using namespace lyro::testing;
// The folder's other tests bring in the fixture's builders of these names: these are meant.
using testing::Bytes;
using testing::f64;
using testing::le16;
using testing::le32;
using testing::sstr;

// class id, DescStr, BookMarkStr, Version
Bytes ClassBlockHead(int id, const Bytes& desc, const Bytes& name, std::int32_t version) {
    // The class id takes two bytes and the version four. The texts must already be in the stored
    // single-byte form, since nothing here converts them from UTF-8.
    return le16(id) + sstr(desc) + sstr(name) + le32(version);
}
// Puts the id 107 in two bytes ahead of the text. Class 8090 expects one of these after its block
// head, class 8100 six in a row.
Bytes ShortObj(const Bytes& s) {
    return le16(107) + sstr(s);
}

// A master-data record as a load leaves it: the municipality numbers marked as set and the
// period within 2009, so the repairs after loading change nothing.
Bytes RepairedRec(const Bytes& kundeTekst) {
    // Starting from zeros means that any byte not set below is expected to be zero in the stored
    // record too.
    Bytes r(kStamdataRecSize, '\0');
    // The text's length sits at offset 0 and its characters follow from offset 1. "Kunde \xF8" is
    // seven bytes, so r[0] becomes 7.
    r[0] = static_cast<char>(kundeTekst.size());
    // Each replace takes out as many bytes as it puts in, so the record keeps its size and the
    // fixed offsets below stay valid.
    r.replace(1, kundeTekst.size(), kundeTekst);
    r[1633] = 1;
    r.replace(1241, 4, le32(DMYToWordDate(1, 1, 2009)));
    r.replace(1245, 4, le32(DMYToWordDate(31, 12, 2009)));
    return r;
}

// Maps each class id to a function that builds the sample and to the bytes expected for it.
// Samples are given UTF-8 text through the setters, while the expected bytes hold one byte per
// character, so \xC3\xA6 on one side answers to \xE6 on the other.
LayoutCases PrvdLayouts() {
    LayoutCases c;
    c[8010] = {[] { return std::make_unique<TPrvdBaseObj>(); }, le16(8010)};
    c[8020] = {[] {
                   auto b = std::make_unique<TPrvdDataBlockObj>();
                   b->SetDescStr("Beskrivelse \xC3\xA6");
                   b->SetBookMarkStr("BLOK");
                   b->Version = 102;
                   return b;
               },
               ClassBlockHead(8020, "Beskrivelse \xE6", "BLOK", 102)};
    c[8030] = {[] {
                   auto s = std::make_unique<TPrvdStamdataObj>();
                   s->SetDescStr("D");
                   s->Version = 210;
                   s->SetKundeTekst("Kunde \xC3\xB8");
                   // This byte and the two dates must match what RepairedRec writes at the same
                   // offsets; a change in one place needs the same change in the other.
                   s->Rec()[1633] = 1;
                   const Bytes start = le32(DMYToWordDate(1, 1, 2009));
                   const Bytes end = le32(DMYToWordDate(31, 12, 2009));
                   // Copies both dates a byte at a time in little-endian order: the start fills
                   // 1241 to 1244, the end 1245 to 1248. No bookmark is set on this sample, yet
                   // the expected head carries STAMDATA.
                   for (int i = 0; i < 4; ++i) {
                       s->Rec()[1241 + i] = static_cast<std::uint8_t>(start[i]);
                       s->Rec()[1245 + i] = static_cast<std::uint8_t>(end[i]);
                   }
                   return s;
               },
               ClassBlockHead(8030, "D", "STAMDATA", 210) + RepairedRec("Kunde \xF8")};
    c[8040] = {[] {
                   auto o = std::make_unique<TPrvdOprObj>();
                   o->SetName("Ole \xC3\x98");
                   // Four characters go in and three are kept. The limit counts characters, not
                   // UTF-8 bytes, so the two-byte letter survives whole and is stored as D8 after
                   // the length 3.
                   o->SetOprId("OL\xC3\x98X");
                   return o;
               },
               le16(8040) + sstr("Ole \xD8") + Bytes("\x03OL\xD8", 4)};
    c[8050] = {[] {
                   auto l = std::make_unique<TPrvdOprListObj>();
                   l->SetBookMarkStr("OPERATOERLIST");
                   auto o = std::make_unique<TPrvdOprObj>();
                   o->SetName("A");
                   // A two-character id leaves the third position zero. The expected bytes
                   // therefore pass an explicit size of 4, because the literal holds a zero byte,
                   // and the literal is split after \x02 because A and B would otherwise be read
                   // as further hex digits of the escape.
                   o->SetOprId("AB");
                   l->Add(std::move(o));
                   return l;
               },
               ClassBlockHead(8050, "", "OPERATOERLIST", 0) + le16(105) + le16(1) + le16(8040) +
                   sstr("A") +
                   Bytes("\x02"
                         "AB\0",
                         4)};
    c[8060] = {[] {
                   auto e = std::make_unique<TPrvdKundeBlockObj>();
                   e->KundeId = "K1";
                   e->LoebeNr = 3;
                   e->Navn = "N\xC3\xA6vn";
                   e->OprOpr = "AB";
                   // 40000 is above the signed 16-bit limit of 32767 but fits in the two unsigned
                   // bytes it is stored in.
                   e->OprDato = 40000;
                   e->RetOpr = "CD";
                   e->RetDato = 40001;
                   e->OptOpr = "EF";
                   // Unlike the two dates above, this one is stored as a floating-point number
                   // with 693594 added, so 40179.5 is expected as 733773.5 and the half day is
                   // kept.
                   e->OptDato = 40179.5;
                   e->Year = 2009;
                   return e;
               },
               le16(8060) + sstr("K1") + le16(3) + sstr("N\xE6vn") + sstr("AB") + le16(40000) +
                   sstr("CD") + le16(40001) + sstr("EF") + f64(40179.5 + 693594.0) + le16(2009)};
    c[8070] = {[] {
                   auto l = std::make_unique<TPrvdLandeObj>();
                   l->SetLandId("DK");
                   l->SetName("Danmark");
                   return l;
               },
               le16(8070) + objString("DK") + objString("Danmark")};
    c[8080] = {[] {
                   auto l = std::make_unique<TPrvdLandeListObj>();
                   l->SetBookMarkStr("LANDE");
                   auto land = std::make_unique<TPrvdLandeObj>();
                   // The name is left unset, and the layout still expects an empty string object
                   // in its place.
                   land->SetLandId("SE");
                   l->Lande().Add(std::move(land));
                   return l;
               },
               ClassBlockHead(8080, "", "LANDE", 0) + le16(105) + le16(1) + le16(8070) +
                   objString("SE") + objString("")};
    c[8090] = {[] {
                   auto k = std::make_unique<TPrvdLbnrKommentarObj>();
                   // The literal is split because the b that follows would be taken as another hex
                   // digit of \xB8.
                   k->SetKommentar(
                       "L\xC3\xB8"
                       "benr");
                   return k;
               },
               ClassBlockHead(8090, "", "LBNRKOMMENTAR", 0) + ShortObj("L\xF8"
                                                                       "benr")};
    c[8100] = {[] {
                   auto o = std::make_unique<TPrvdOverfoerselObj>();
                   // The texts all differ, so two fields stored in the wrong order would show up
                   // in the bytes. The array needs at least kFieldCount entries, as the loop
                   // indexes it up to that count.
                   const char* texts[] = {"a", "b", "c", "d", "e", "f"};
                   for (int i = 0; i < TPrvdOverfoerselObj::kFieldCount; ++i)
                       o->Set(static_cast<TPrvdOverfoerselObj::Field>(i), texts[i]);
                   return o;
               },
               ClassBlockHead(8100, "", "OVERFOERSEL", 0) + ShortObj("a") + ShortObj("b") +
                   ShortObj("c") + ShortObj("d") + ShortObj("e") + ShortObj("f")};
    return c;
}

TEST(PrvdClasses, GenericTestOverEveryClassOfTheRange) {
    CheckClassList<TPrvdClasses, TPrvdStrmObj>(PrvdLayouts());
}

// Two blocks that differ in one field only are not equal: the thirteen classes that had no
// comparison of their own compare every field now (the generic test changes each one; these
// are the cases that were reported).
TEST(PrvdClasses, BlocksWithDifferentTextsDiffer) {
    TPrvdStamdataObj a, b;
    a.SetKundeTekst("Kunde 1");
    b.SetKundeTekst("Kunde 2");
    EXPECT_FALSE(a.IsEqual(&b));
    // Making the texts the same again shows that the text alone caused the difference.
    b.SetKundeTekst("Kunde 1");
    EXPECT_TRUE(a.IsEqual(&b));
    TPrvdKundeBlockObj x, y;
    // ErrorText has no place in the bytes expected for class 8060, and a difference in it leaves
    // the two blocks equal; Navn is stored, so changing it does not.
    y.ErrorText = "not a stored field";
    EXPECT_TRUE(x.IsEqual(&y));
    y.Navn = "Other";
    EXPECT_FALSE(x.IsEqual(&y));
}

}  // namespace
}  // namespace lyro::prvdclasses_test
