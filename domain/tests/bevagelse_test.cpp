// Movements and annual records: their validation rules in order under a fixed clock, the
// warnings, the spreadsheet rows, moving a year on and the person tests.
#include <gtest/gtest.h>

#include <functional>

#include "domain/edition.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/message_of.h"
#include "domain/testing/paper_checks.h"
#include "domain/testing/test_switch.h"
#include "store/util/clock.h"

namespace lyro {
namespace {

using namespace lyro::testing;
using testing::MessageOf;

// Validation of one movement: the message and the field id, "" and -1 when it passes.
struct Outcome {
    std::string message;
    // With -1 for no field, a default Outcome is what a passing check gives, so the tables can
    // write {} for it.
    std::int32_t fieldId = -1;
    bool operator==(const Outcome&) const = default;
};
// Lets a failed comparison print the message and the number instead of the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << '"' << o.message << "\" (" << o.fieldId << ')';
}

// Validates the object by itself, without a context. The return value and the message have to
// agree: true exactly when the message is empty. On success the field id is put back to -1, so
// that whatever a passing validation left there does not count against the expected {}.
Outcome ValidatedAt(TBusinessObj& obj, std::uint8_t stage, std::int32_t reserved = 0) {
    Outcome o;
    const bool ok = obj.Validate(nullptr, stage, false, reserved, o.message, o.fieldId);
    EXPECT_EQ(ok, o.message.empty());
    if (ok) o.fieldId = -1;
    return o;
}

// The time that counts as now in the tests that fix the clock. It is noon on purpose: a movement
// dated 23:59 the same day is later than now and must still pass, as the date rule looks at the
// day.
const double kNow = EncodeOleDate(2009, 11, 15, 12, 0);
const double kKoeb = EncodeOleDate(2009, 1, 10, 10, 30);

// A share with person 1's purchase of 10 on 10-01-2009 10:30, and a new purchase of 5 by
// person 1 on 01-06-2009 that is not yet in the share.
struct ShareCase {
    // Declared before m, so the movement is destroyed first and the share that made it is still
    // there.
    std::unique_ptr<TAktie> share = NewShare();
    std::unique_ptr<TBevagelseAktie> m;
    ShareCase() {
        PaperOf(*share).Bev(0, kKoeb, 10).Nominel(1000).Kurs(100);
        m = share->NewBevagelseAktie();
        // From here the movement is made complete enough to pass both stages, which the two "plain
        // purchase" rows confirm. A row's setup then changes only what its own rule needs.
        m->Dato = Day(2009, 6, 1, 10, 30);
        m->AntalStyk = 5;
        m->SetAntal(5);
        m->NominelBelob = 500;
        m->Kurs = 100;
    }
};

// One row of the table: setup alters a valid ShareCase, stage selects the set of rules to run, and
// expected is the first complaint they give, or {} for none.
struct ShareRule {
    const char* what;
    std::uint8_t stage;
    std::function<void(ShareCase&)> setup;
    Outcome expected;
};

TEST(BevagelseValidate, ShareMovementRulesInOrder) {
    FixedClock clock(kNow);
    ScopedClock scoped(&clock);
    // Two rows expect this text. In one the new movement is person 2's first and has a refused
    // type; in the other the new movement is fine, but the first one already in the share has been
    // changed to a right. The rule thus looks at the owner's first movement, not just at the one
    // being validated.
    const std::string foersteType =
        "Første aktiebevægelse må ikke være af aktietyperne: Fondsaktie tildelt, Tegningsret "
        "tildelt, Fondsaktie tildelt og udnyttet eller Tegningsret tildelt og udnyttet.";
    // Where a row has two things wrong it pins down which rule speaks first: a unit size of 0
    // comes before a count of 0, and a count of 0 before a missing share type. Changing the order
    // of the rules breaks these rows even if each rule still works.
    const ShareRule rules[] = {
        {"a plain purchase", 0, [](ShareCase&) {}, {}},
        {"a plain purchase, stage 1", 1, [](ShareCase&) {}, {}},
        {"no date", 0, [](ShareCase& c) { c.m->Dato = 0; }, {"Dato skal angives.", 13201}},
        {"dated 31-12-1899",
         0,
         [](ShareCase& c) { c.m->Dato = 1; },
         {"Dato kan tidligst være 01-01-1900.", 13201}},
        {"tomorrow",
         0,
         [](ShareCase& c) { c.m->Dato = Day(2009, 11, 16); },
         {"Bilagsdato kan senest være dags dato.", 13201}},
        {"today 23:59", 0, [](ShareCase& c) { c.m->Dato = Day(2009, 11, 15, 23, 59); }, {}},
        {"bonus shares with no count",
         0,
         [](ShareCase& c) {
             // Bonus shares are exempt from the count rule, so the same 0 that fails for ordinary
             // shares in the next row passes here.
             c.m->Aktietype = aktFondsAktie;
             c.m->SetAntal(0);
         },
         {}},
        {"shares with no count",
         0,
         [](ShareCase& c) { c.m->SetAntal(0); },
         {"Antal må ikke være 0.", 13303}},
        {"no unit size replaces the count rule",
         0,
         [](ShareCase& c) {
             c.m->SetAntal(0);
             c.m->Stykstoerrelse = 0;
         },
         {"Stykstørrelsen må ikke være 0", 13304}},
        {"no share type",
         0,
         [](ShareCase& c) { c.m->Aktietype = aktNoType; },
         {"Aktietype skal angives.", 13301}},
        {"no share type and no count",
         0,
         [](ShareCase& c) {
             c.m->Aktietype = aktNoType;
             c.m->SetAntal(0);
         },
         {"Antal må ikke være 0.", 13303}},
        {"negative costs",
         1,
         [](ShareCase& c) { c.m->Omkostninger = -1; },
         {"Beløb må ikke være negativ.", 13203}},
        {"person 2 sells, only person 1 bought",
         1,
         [](ShareCase& c) {
             // Ejer counts from 0, so 1 is person 2. Person 1's holding of 10 does not help, as a
             // sale needs a purchase by the same person.
             c.m->Ejer = 1;
             c.m->NominelBelob = -100;
             c.m->SetAntal(-1);
             c.m->PostType = ptSalg;
         },
         {"Der kan ikke oprettes et salg, når der ikke er noget køb for den valgte person.",
          13204}},
        {"a sale before the first movement",
         1,
         [](ShareCase& c) {
             // One day before the purchase on 10-01-2009. A sale has its nominal amount and its
             // count negative.
             c.m->Dato = Day(2009, 1, 9);
             c.m->NominelBelob = -100;
             c.m->SetAntal(-1);
             c.m->PostType = ptSalg;
         },
         {"Salgsdato er ældre end første bevægelse.", 13201}},
        {"person 2 begins with something else than a purchase",
         1,
         [](ShareCase& c) {
             // A write-down is no sale, so the complaint is about the first movement's type and
             // not about a missing purchase as in the sale above.
             c.m->Ejer = 1;
             c.m->PostType = ptNedskriv;
         },
         {"Den første bevægelsestype skal være et køb.", 13204}},
        {"selling more than held",
         1,
         [](ShareCase& c) {
             // 10 held less 20 sold is -10. The message names the movement's own date and time,
             // 01-06-2009 at 10:30, and that person's number counted from 1.
             c.m->NominelBelob = -2000;
             c.m->SetAntal(-20);
             c.m->PostType = ptSalg;
         },
         {"Denne bevægelse er ikke tilladt, idet beholdningen pr. 01-06-2009 (10:30) for person 1 "
          "på aktie Aktie DK0010274414 bliver negativ. Rediger ejer, dato, bevægelsestype og "
          "eller antal stk.",
          13204}},
        {"person 2 begins with bonus shares",
         1,
         [](ShareCase& c) {
             // PostType stays as it was, so the rule that the first movement must be a purchase is
             // met and the share type is what stops it.
             c.m->Ejer = 1;
             c.m->Aktietype = aktFondsAktie;
         },
         {foersteType, 13301}},
        {"the owner's first movement is a right",
         1,
         [](ShareCase& c) { c.share->GetBevagelse(0)->Aktietype = aktTegningsRet; },
         {foersteType, 13301}},
    };
    for (const ShareRule& r : rules) {
        SCOPED_TRACE(r.what);
        // Built anew for each row, since a setup may change the share as well as the movement.
        ShareCase c;
        r.setup(c);
        EXPECT_EQ(ValidatedAt(*c.m, r.stage), r.expected);
    }
    {
        SCOPED_TRACE("tomorrow under /test");
        // On for this block only; the destructor puts the former value back, so that tests run
        // later meet the date rule as before. The date below is the one refused in the "tomorrow"
        // row.
        ScopedTestSwitch test(1);
        ShareCase c;
        c.m->Dato = Day(2009, 11, 16);
        EXPECT_EQ(ValidatedAt(*c.m, 0), Outcome{});
    }
}

TEST(BevagelseValidate, AnEditedSaleThatOversellsItsHolding) {
    // The sale was moved from 01-02 to 10-02 in its dialog; the holding check leaves the
    // sale's own date out, the running sum of the paper finds it.
    auto share = NewShare();
    PaperOf(*share).Bev(0, kKoeb, 10).Nominel(1000).Kurs(100);
    // 10 bought less 15 sold is -5 from 10-02-2009 on, the date the message gives. The pointer
    // leads into the share, which owns the movement, so it is good only while the share lives.
    TBevagelseAktie* sale = &PaperOf(*share)
                                 .Bev(0, Day(2009, 2, 10), -15)
                                 .Nominel(-1500)
                                 .Kurs(100)
                                 .PostType(ptSalg)
                                 .LastBev();
    sale->DatoFoerRet = Day(2009, 2, 1);
    EXPECT_EQ(ValidatedAt(*sale, 1),
              (Outcome{"Med den ønskede ændring bliver antal solgte stk. d. 10-02-2009 større end "
                       "antal købte stk., dette er ikke muligt.",
                       13202}));
    sale->IPapir = 0;  // not in the paper: only the holding check counts
    EXPECT_EQ(ValidatedAt(*sale, 1), Outcome{});

    // A paper of the base class has no search of its own; validation still answers.
    auto base = TBusinessObj::Create<TZuvedoZoruz>(nullptr);
    // Set by hand, as an object of the base class has no kind of its own to go by.
    base->AnlagAktivType = atAktie;
    auto loose = TBusinessObj::Create<TBevagelseAktie>(base.get());
    // Taken before the movement is handed to the list further down; after that loose must not be
    // used, and this pointer is the way to reach it.
    TBevagelseAktie* inBase = loose.get();
    loose->Dato = Day(2009, 2, 10);
    loose->DatoFoerRet = Day(2009, 2, 1);
    loose->SetAntal(-1);
    loose->NominelBelob = -100;
    loose->PostType = ptSalg;
    // Says that the movement is in the paper, so the search for the running sum is asked for. The
    // base class has none to offer, and the sale passes although nothing was bought.
    loose->IPapir = 1;
    base->BevagelseList->Add(std::move(loose));
    EXPECT_EQ(ValidatedAt(*inBase, 1), Outcome{});
}

// Works as ShareRule does, but setup sees only the movement, because no bond row needs to change
// the paper.
struct BondRule {
    const char* what;
    std::uint8_t stage;
    std::function<void(TBevagelseObligation&)> setup;
    Outcome expected;
};

TEST(BevagelseValidate, BondMovementRulesInOrder) {
    FixedClock clock(kNow);
    ScopedClock scoped(&clock);
    // Dates are day numbers counted from 30-12-1899, so 1 is 31-12-1899 and 2 is 01-01-1900, the
    // first day allowed. 1 + 1439.0 / 1440 is 23:59 on day 1, the last minute that must still
    // fail, and a negative number lies before day 0. The value date is compared by whole days:
    // midnight on 01-06-2009 passes although the movement is at 10:30 that day. The index must lie
    // strictly between its limits, so 999.99 passes while 0 and 1000 fail.
    const BondRule rules[] = {
        {"a plain purchase", 0, [](TBevagelseObligation&) {}, {}},
        {"a plain purchase, stage 1", 1, [](TBevagelseObligation&) {}, {}},
        // The calculation handles no day before 01-01-1900; 31-12-1899 parses as a date.
        {"dated 31-12-1899",
         0,
         [](TBevagelseObligation& m) { m.Dato = m.Valoerdato = 1; },
         {"Dato kan tidligst være 01-01-1900.", 13201}},
        {"dated 31-12-1899 at 23:59",
         0,
         [](TBevagelseObligation& m) { m.Dato = m.Valoerdato = 1 + 1439.0 / 1440; },
         {"Dato kan tidligst være 01-01-1900.", 13201}},
        {"dated before 30-12-1899",
         0,
         [](TBevagelseObligation& m) { m.Dato = m.Valoerdato = -400; },
         {"Dato kan tidligst være 01-01-1900.", 13201}},
        {"dated 01-01-1900",
         0,
         [](TBevagelseObligation& m) { m.Dato = m.Valoerdato = Day(1900, 1, 1); },
         {}},
        {"no amount",
         0,
         [](TBevagelseObligation& m) { m.NominelBelob = 0; },
         {"Beløb skal angives.", 13202}},
        {"no value date",
         0,
         [](TBevagelseObligation& m) { m.Valoerdato = 0; },
         {"Valørdato skal angives.", 13403}},
        {"value date the day before",
         0,
         [](TBevagelseObligation& m) { m.Valoerdato = Day(2009, 5, 31); },
         {"Valørdato må ikke ligge før bevægelsesdatoen.", 13403}},
        {"value date earlier the same day",
         0,
         [](TBevagelseObligation& m) { m.Valoerdato = Day(2009, 6, 1); },
         {}},
        {"index 1000",
         0,
         [](TBevagelseObligation& m) { m.Indeks = 1000; },
         {"Indeksværdien skal væres større end 0 og mindre end 1000.", 13404}},
        {"index 999.99", 0, [](TBevagelseObligation& m) { m.Indeks = 999.99; }, {}},
        {"index 0",
         0,
         [](TBevagelseObligation& m) { m.Indeks = 0; },
         {"Indeksværdien skal væres større end 0 og mindre end 1000.", 13404}},
        {"selling more than held",
         1,
         [](TBevagelseObligation& m) {
             // 1000 held less 1500 sold is -500. A bond's holding is summed from the nominal
             // amount, where a share's is summed from its count.
             m.NominelBelob = -1500;
             m.PostType = ptSalg;
         },
         {"Denne bevægelse er ikke tilladt, idet beholdningen pr. 01-06-2009 (10:30) for person 1 "
          "bliver negativ. Rediger ejer, dato, bevægelsestype og eller nominel beløb.",
          13201}},
        {"no price",
         1,
         [](TBevagelseObligation& m) { m.Kurs = 0; },
         {"Afregningskurs skal angives.", 13402}},
    };
    for (const BondRule& r : rules) {
        SCOPED_TRACE(r.what);
        auto bond = NewBond();
        // The holding the sale is measured against. The movement made next stays outside the bond,
        // as the new purchase in ShareCase does, so the rules see it as one about to be added.
        PaperOf(*bond).Bev(0, kKoeb, 1000).Valoerdato(kKoeb).Kurs(99).PostType(ptKob);
        auto m = bond->NewBevagelseObligation();
        m->Dato = Day(2009, 6, 1, 10, 30);
        // Two days after the movement, which satisfies the value date rule until a row changes it.
        m->Valoerdato = Day(2009, 6, 3);
        m->NominelBelob = 500;
        m->Kurs = 99;
        m->PostType = ptKob;
        r.setup(*m);
        EXPECT_EQ(ValidatedAt(*m, r.stage), r.expected);
    }
}

// Warnings are collected apart from validation. Counted from 01-06-2009 at 15:00, the value date
// 12-06 is 10 days and 9 hours away and warns, while 11-06 is 9 days and 9 hours away and does
// not. At stage 0 the later date does not warn either.
TEST(BevagelseWarnings, PriceAndValueDate) {
    auto bond = NewBond();
    auto m = bond->NewBevagelseObligation();
    m->Dato = Day(2009, 6, 1, 15, 0);
    struct {
        double valoer;
        std::uint8_t stage;
        bool warns;
    } valueDates[] = {
        {Day(2009, 6, 12), 1, true}, {Day(2009, 6, 11), 1, false}, {Day(2009, 6, 12), 0, false}};
    for (const auto& v : valueDates) {
        m->Valoerdato = v.valoer;
        std::vector<std::string> warnings;
        // CollectWarnings answers true when it has nothing to add, the same sense as Validate,
        // hence the negation.
        EXPECT_EQ(m->CollectWarnings(nullptr, v.stage, false, 0, warnings), !v.warns);
        EXPECT_EQ(warnings, v.warns ? std::vector<std::string>{"Valørdato ligger ikke umiddelbart "
                                                               "efter bevægelsesdatoen."}
                                    : std::vector<std::string>{});
    }
    // Passing validation does not depend on the warning.
    m->NominelBelob = 100;
    m->Valoerdato = Day(2009, 6, 12);
    EXPECT_EQ(ValidatedAt(*m, 0), Outcome{});

    auto share = NewShare();
    auto s = share->NewBevagelseAktie();
    // The price is never set in this test. An ordinary share draws a warning for that; bonus
    // shares and rights do not.
    for (std::uint8_t type : {aktAktie, aktFondsAktie, aktTegningsRet}) {
        s->Aktietype = type;
        // Starts with an entry to show that warnings are added behind those already there: 2
        // entries after a new one, 1 otherwise. The return value speaks of the new ones only, as
        // it is true in spite of this entry.
        std::vector<std::string> warnings{"earlier"};
        EXPECT_EQ(s->CollectWarnings(nullptr, 1, false, 0, warnings),
                  type == aktAktie ? false : true);
        EXPECT_EQ(warnings.size(), type == aktAktie ? 2u : 1u);
    }
}

// Row gathers what ExportFields hands out, one text per cell; in the values a date begins with
// "d:" and a decimal figure with "f:", so the test also sees which kind of cell was written. The
// object exports twice, once for captions and once for values, and the two rows belong together by
// position.
TEST(BevagelseExport, RowsOfBothMovementsAndBothRecords) {
    auto share = NewShare();
    TBevagelseAktie* m =
        &PaperOf(*share).Bev(1, Day(2009, 6, 1, 10, 30), 5).Nominel(500).Kurs(100).LastBev();
    m->Bilagnr = "B12";
    m->Omkostninger = 25;
    m->Valuta->ValutaKode = "SEK";
    m->Valuta->ValutaKurs = 80;
    m->Hovedaktionaer = asHovedAktienar;
    m->Stykstoerrelse = 50;
    auto captions = Row([&](auto& p, void* u) { m->ExportFields(true, p, u); });
    auto values = Row([&](auto& p, void* u) { m->ExportFields(false, p, u); });
    ASSERT_EQ(captions.size(), values.size());
    // Must stop the test when it fails: the comparisons below step back 13 cells from the end,
    // which is valid only if the row has that many. It has more, because the paper's own columns
    // come first.
    ASSERT_GT(captions.size(), 13u);
    const std::vector<std::string> ownCaptions = {
        "Ejer",      "Bilagnr.",           "Dato/kl.",   "Type",       "Nominel beløb",
        "Kurs",      "Omkostninger i DKK", "Valutakurs", "Valutakode", "Hovedaktionær",
        "Aktietype", "Stykstørrelse",      "Antal styk"};
    const std::vector<std::string> ownValues = {"Person 2",
                                                "B12",
                                                "d:01-06-2009",
                                                "Køb",
                                                "f:" + FormatDecimals(2, 500),
                                                "f:" + FormatDecimals(2, 100),
                                                "f:" + FormatDecimals(2, 25),
                                                "f:" + FormatDecimals(2, 80),
                                                "SEK",
                                                "Ja",
                                                "Aktie",
                                                "f:" + FormatDecimals(2, 50),
                                                "f:" + FormatDecimals(2, 5)};
    EXPECT_EQ(std::vector<std::string>(captions.end() - 13, captions.end()), ownCaptions);
    EXPECT_EQ(std::vector<std::string>(values.end() - 13, values.end()), ownValues);
    EXPECT_EQ(captions[0], "Fonds-/ISINkode");  // the row begins with the paper's columns
    EXPECT_EQ(values[0], "DK0010274414");

    auto bond = NewBond();
    TBevagelseObligation* b = &PaperOf(*bond)
                                   .Bev(0, Day(2009, 3, 2), 1000)
                                   .Valoerdato(Day(2009, 3, 2))
                                   .Kurs(99)
                                   .PostType(ptKob)
                                   .LastBev();
    // A value date of 0 is no date and gives an empty cell, not 30-12-1899.
    b->Valoerdato = 0;
    b->Indeks = 101.5;
    captions = Row([&](auto& p, void* u) { b->ExportFields(true, p, u); });
    values = Row([&](auto& p, void* u) { b->ExportFields(false, p, u); });
    // Only the last four cells are compared; they hold the two columns that a bond movement has
    // and a share movement lacks, after the currency.
    EXPECT_EQ(std::vector<std::string>(captions.end() - 4, captions.end()),
              (std::vector<std::string>{"Valutakurs", "Valutakode", "Valørdato", "Indeks"}));
    EXPECT_EQ(std::vector<std::string>(values.end() - 4, values.end()),
              (std::vector<std::string>{"f:" + FormatDecimals(2, 100), "DKK", "",
                                        "f:" + FormatDecimals(2, 101.5)}));
    // There are texts for owners 0 and 1 only, so exporting any other owner has to throw instead
    // of writing a row without a person.
    b->Ejer = 2;
    EXPECT_NE(
        MessageOf([&] { (void)Row([&](auto& p, void* u) { b->ExportFields(false, p, u); }); }),
        "(no exception)");

    // Annual records: the paper's code and name, the year as text, the owner.
    auto* r = static_cast<TAarligOplAktie*>(
        &PaperOf(*share).Aarlig(2000, 1).AarligKurs(250).LastAarlig());
    // Each amount has a number of its own, so two columns that changed places would show in the
    // comparison below.
    r->UdbytteKI = 1;
    r->UdbytteAI = 2;
    r->EjerskabOver5Pct = 1;
    r->UdbytteEjSkat = 3;
    r->UdbytteSkat = 4;
    r->UdbytteKI25 = 5;
    r->UdbytteAI25 = 6;
    r->Udbytteskat25 = 7;
    r->UdbytteEjSkat25 = 8;
    auto f = [](double d) { return "f:" + FormatDecimals(2, d); };
    EXPECT_EQ(Row([&](auto& p, void* u) { r->ExportFields(true, p, u); }),
              (std::vector<std::string>{
                  "Fonds-/ISINkode", "Navn", "År", "Ejer", "Kurs", "Valutakurs", "Valutakode",
                  "Årets udbytte, KI", "Årets udbytte, AI", "Ejerskab over 5%", "Udbytte, ej skat",
                  "Udbytteskat", "Udbytte KI, del vedr. 25% udbytteskat",
                  "Udbytte AI, del vedr. 25% udbytteskat", "Udbytteskat, del vedr. 25% udbytteskat",
                  "Ej udbytteskat, del vedr. 25% udbytteskat"}));
    const std::vector<std::string> head = {"DK0010274414", "Aktie DK0010274414"};
    // Builds the row expected for a year; parts tells whether the last four cells, the share of
    // the dividend under 25% tax, are filled. They are for 2000 and 2001 and are blank for 2002.
    auto expectedShareRow = [&](const char* year, bool parts) {
        std::vector<std::string> row = head;
        row.insert(row.end(),
                   {year, "Person 2", f(250), f(100), "DKK", f(1), f(2), "Ja", f(3), f(4)});
        // In the order of the captions: UdbytteKI25, UdbytteAI25, Udbytteskat25, UdbytteEjSkat25.
        // The last two are set the other way round from the two ordinary tax columns, so the order
        // is easy to get wrong.
        for (double v : {5.0, 6.0, 7.0, 8.0}) row.push_back(parts ? f(v) : "");
        return row;
    };
    EXPECT_EQ(Row([&](auto& p, void* u) { r->ExportFields(false, p, u); }),
              expectedShareRow("2000", true));
    r->AddOneYear();
    EXPECT_EQ(Row([&](auto& p, void* u) { r->ExportFields(false, p, u); }),
              expectedShareRow("2001", true));
    // The record still holds 5 to 8 here. The export leaves them out because of the year, so
    // moving a record on does not itself clear its amounts.
    r->AddOneYear();
    EXPECT_EQ(Row([&](auto& p, void* u) { r->ExportFields(false, p, u); }),
              expectedShareRow("2002", false));

    auto* o = static_cast<TAarligOplObligation*>(
        &PaperOf(*bond).Aarlig(2008, 0).AarligKurs(98.5).LastAarlig());
    // The test sets neither index nor exchange rate; both are expected as 100 in the row below.
    o->Rente = 4;
    o->UdbytteKI = 1;
    o->UdbytteEjSk = 2;
    EXPECT_EQ(Row([&](auto& p, void* u) { o->ExportFields(true, p, u); }),
              (std::vector<std::string>{"Fonds-/ISINkode", "Navn", "År", "Ejer", "Kurs", "Indeks",
                                        "Valutakurs", "Valutakode", "Årets udbytte, KI",
                                        "Udbytte, ej skat", "Rente"}));
    EXPECT_EQ(
        Row([&](auto& p, void* u) { o->ExportFields(false, p, u); }),
        (std::vector<std::string>{"DK0009922320", "Obligation DK0009922320", "2008", "Person 1",
                                  f(98.5), f(100), f(100), "DKK", f(1), f(2), f(4)}));

    // The base classes leave these steps to their derived classes and throw, so a new kind of
    // record that forgets one is noticed at the first call and does not give an empty row.
    auto base = TBusinessObj::Create<TAarligOpl>(nullptr);
    EXPECT_THROW(base->AddOneYear(), EAbstractError);
    EXPECT_THROW(base->ExportFields(
                     true, [](void*, const TExportValue&) {}, nullptr),
                 EAbstractError);
    auto plain = TBusinessObj::Create<TBevagelse>(nullptr);
    EXPECT_THROW(plain->ExportFields(
                     true, [](void*, const TExportValue&) {}, nullptr),
                 EAbstractError);
}

TEST(BevagelseYear, MovingAYearOnAndPersons) {
    auto share = NewShare();
    TBevagelseAktie* buy =
        &PaperOf(*share).Bev(0, Day(2008, 3, 1, 9, 15), 10).Nominel(1000).Kurs(100).LastBev();
    // Person 2's movement is there as a control: it must not be touched by what is set on person
    // 1's.
    TBevagelseAktie* other =
        &PaperOf(*share).Bev(1, Day(2008, 4, 1), 10).Nominel(1000).Kurs(100).LastBev();
    buy->AddOneYear();
    EXPECT_EQ(buy->Dato, Day(2009, 3, 1, 9, 15));  // the time of day stays
    // The owner's latest movement is a main shareholder's: a purchase stays.
    buy->Hovedaktionaer = asHovedAktienar;
    buy->AddOneYear();
    EXPECT_EQ(buy->Dato, Day(2009, 3, 1, 9, 15));
    // The main shareholder mark is still set. Only the change from purchase to sale lets the date
    // move on again, from 2009 to 2010.
    buy->PostType = ptSalg;
    buy->AddOneYear();
    EXPECT_EQ(buy->Dato, Day(2010, 3, 1, 9, 15));
    // A purchase too, but the mark is on person 1's movement, so person 2's goes from 2008 to 2009
    // as usual.
    other->AddOneYear();
    EXPECT_EQ(other->Dato, Day(2009, 4, 1));

    auto bond = NewBond();
    TBevagelseObligation* b = &PaperOf(*bond)
                                   .Bev(0, Day(2008, 2, 29), 100)
                                   .Valoerdato(Day(2008, 2, 29))
                                   .Kurs(99)
                                   .PostType(ptKob)
                                   .LastBev();
    b->Valoerdato = Day(2008, 3, 3);
    // 29-02-2008 has no counterpart in 2009 and becomes 28-02-2009. The value date moves along
    // with the movement's date, so it does not end up lying before it.
    b->AddOneYear();
    EXPECT_EQ(b->Dato, Day(2009, 2, 28));
    EXPECT_EQ(b->Valoerdato, Day(2009, 3, 3));

    // As an argument 2 means both persons and fits either owner, while 0 and 1 fit only their own.
    struct {
        std::uint8_t ejer, person;
        bool expected;
    } persons[] = {{0, 0, true}, {0, 1, false}, {1, 1, true}, {1, 2, true}, {0, 2, true}};
    for (const auto& p : persons) {
        b->Ejer = p.ejer;
        EXPECT_EQ(b->IsForPerson(p.person), p.expected);
    }
    // With 2 as the owner, the question about both persons still gets its answer, but the question
    // about a single person must throw, since the owner is neither of the two.
    b->Ejer = 2;
    EXPECT_TRUE(b->IsForPerson(2));
    EXPECT_NE(MessageOf([&] { (void)b->IsForPerson(0); }), "(no exception)");
}

// One annual record and the paper it is made by. The dato field is used by share rows only, and
// reserved is passed on to Validate, where kValidateBeforePrint is the value that turns on the
// demand for prices.
struct AnnualRule {
    const char* what;
    bool share;
    bool withMovements;
    std::int32_t aar;
    std::uint8_t ejer;
    double kurs;
    double dato;
    std::int32_t reserved;
    Outcome expected;
};

// A missing price is accepted in ordinary validation and, in these rows, for 2009, but is refused
// for 2008 before printing. A share without movements needs no price, whereas a bond needs one
// even without movements. The share that has a price but no date shows that the date is demanded
// as well.
TEST(AarligOplValidate, PricesOnlyBeforePrinting) {
    const AnnualRule rules[] = {
        {"share 2008 without price",
         true,
         true,
         2008,
         0,
         0,
         1,
         kValidateBeforePrint,
         {"Kurs på årlige oplysninger for aktier for person 1 skal angives.", 13802}},
        {"person 2",
         true,
         true,
         2008,
         1,
         0,
         1,
         kValidateBeforePrint,
         {"Kurs på årlige oplysninger for aktier for person 2 skal angives.", 13802}},
        {"ordinary validation", true, true, 2008, 0, 0, 1, 0, {}},
        {"2009", true, true, 2009, 0, 0, 1, kValidateBeforePrint, {}},
        {"without date",
         true,
         true,
         2008,
         0,
         10,
         0,
         kValidateBeforePrint,
         {"Dato skal angives.", 13803}},
        {"share without movements", true, false, 2008, 0, 0, 0, kValidateBeforePrint, {}},
        {"bond without movements",
         false,
         false,
         2008,
         1,
         0,
         0,
         kValidateBeforePrint,
         {"Kurs på årlige oplysninger for obligationer for person 2 skal angives.", 13802}},
        {"bond with a price", false, false, 2008, 0, 97, 0, kValidateBeforePrint, {}},
        {"bond, ordinary validation", false, true, 2008, 0, 0, 0, 3, {}},
    };
    for (const AnnualRule& r : rules) {
        SCOPED_TRACE(r.what);
        // Held through the base class, so the code below serves both kinds. The casts further down
        // rely on r.share still telling which class was made.
        std::unique_ptr<TZuvedoZoruz> paper;
        if (r.share)
            paper = NewShare();
        else
            paper = NewBond();
        if (r.withMovements) {
            if (r.share)
                PaperOf(static_cast<TAktie&>(*paper))
                    .Bev(0, Day(2007, 1, 1), 1)
                    .Nominel(100)
                    .Kurs(100);
            else
                PaperOf(static_cast<TObligation&>(*paper))
                    .Bev(0, Day(2007, 1, 1), 1)
                    .Valoerdato(Day(2007, 1, 1))
                    .Kurs(99)
                    .PostType(ptKob);
        }
        // Made by the paper but not added to it; the record finds the movements through the paper
        // it came from.
        auto record = paper->NewAarligOpl();
        record->Aar = r.aar;
        record->Ejer = r.ejer;
        // The record's real class decides where the price goes, as each derived class is reached
        // for its own Kurs. Only the share's record is given a date.
        if (auto* a = dynamic_cast<TAarligOplAktie*>(record.get())) {
            a->Kurs = r.kurs;
            a->Dato = r.dato;
        } else {
            static_cast<TAarligOplObligation&>(*record).Kurs = r.kurs;
        }
        // The stage makes no difference to an annual record: both must give the same answer,
        // unlike the movements above.
        for (std::uint8_t stage : {0, 1})
            EXPECT_EQ(ValidatedAt(*record, stage, r.reserved), r.expected);
    }

    // Two new records without a paper count as the same, and a different year is enough to tell
    // them apart.
    auto a = TBusinessObj::Create<TAarligOplAktie>(nullptr);
    auto b = TBusinessObj::Create<TAarligOplAktie>(nullptr);
    EXPECT_EQ(a->Name, "Årlige oplysninger ");
    EXPECT_TRUE(a->SameAs(*b, true, 0, 0));
    b->Aar = 2008;
    EXPECT_FALSE(a->SameAs(*b, true, 0, 0));
    auto bondRecord = TBusinessObj::Create<TAarligOplObligation>(nullptr);
    // A new bond record starts at index 100 and not at 0, so one left unedited exports a usable
    // index.
    EXPECT_EQ(bondRecord->Indeks, 100);
}

}  // namespace
}  // namespace lyro
