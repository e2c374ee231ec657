// What a share does: validation, holding sums, unit sizes after splits, dividends by year,
// dropping old annual data and its calculation through the calculation service.
#include <gtest/gtest.h>

#include "domain/aarligopl.h"
#include "domain/bevagelse.h"
#include "domain/graenser.h"
#include "domain/groupcheck.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/paper_checks.h"
#include "domain/testing/recording_calc.h"

namespace lyro {
namespace {

using namespace lyro::testing;
using testing::RecordingCalcService;

// Carries a correct ISO 6166 check digit, so listed shares accept it: D and K count as 13 and 20,
// and doubling every second digit from the right gives a digit sum of 36, which the last digit, 4,
// brings up to 40.
const std::string kAktieIsin = "DK0010274414";

// Apart from its code the share is the same valid one in each case, a listed share with one
// purchase, so the code alone decides the outcome. Kept shows that validation writes the trimmed
// code back to the share even when it then refuses it, and that lower case letters stay as they
// were typed.
TEST(AktieValidate, IsinCodeIsTrimmedAndChecked) {
    struct Case {
        std::string Code;
        bool Ok;
        std::string Kept;
    } cases[] = {
        {" " + kAktieIsin + " ", true, kAktieIsin}, {"\t" + kAktieIsin, true, kAktieIsin},
        {"dk0010274414", true, "dk0010274414"},  // letters of either case
        {"DK001027441", false, "DK001027441"},   // 11 characters
        {" DK001027441 ", false, "DK001027441"},    {"DK-010274414", false, "DK-010274414"},
        {"DK00102744145", false, "DK00102744145"},  {"DKØ010274414", false, "DKØ010274414"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        auto k = CustomerBuilder().Build();
        TAktie& a = ShareOf(*k, c.Code)
                        .Noteret(nsNoteret)
                        .Bev(0, Day(2005, 1, 1), 10)
                        .Nominel(1000)
                        .Kurs(150);
        const Validated v = Validate(a, 1);
        EXPECT_EQ(v.Ok, c.Ok);
        EXPECT_EQ(a.FondsKode, c.Kept);
        if (!c.Ok) {
            EXPECT_EQ(v.Message, "ISIN-koden skal udfyldes lovligt med bogstaver og tal.");
            EXPECT_EQ(v.FieldId, 12901);
        }
    }
}

TEST(PaperValidate, AListedShareAndABondCarryTheirCheckDigit) {
    // Listed shares and bonds other than investment certificates need the ISO 6166 check
    // digit; unlisted shares and investment certificates keep codes of their own.
    struct Case {
        // DK0000000011 fails on its last digit alone: the digits before it give a sum of 11, so
        // the check digit would have to be 9. The same code passes for an unlisted share, which
        // shows that the listing status switches the rule on.
        const char* Code;
        bool Bond;
        std::uint8_t Flag;  // share: Noteret; bond: Investeringsbevis
        const char* Message;
    } cases[] = {
        {"DK0010274414", false, nsNoteret, ""},
        {"DK0000000011", false, nsNoteret,
         "ISIN-koden opfylder ikke standarden for børsnoterede aktier. Koden skal rettes."},
        {"GB00B03MLX28", false, nsNoteret,
         "ISIN-koden opfylder ikke standarden for børsnoterede aktier. Koden skal rettes."},
        {"GB00B03MLX29", false, nsNoteret, ""},
        {"DK0000000011", false, nsEjNoteret, ""},
        {"UNOTERET0001", false, nsEjNoteret, ""},
        {"DK000000001", false, nsEjNoteret,  // the format rule covers an unlisted share's length
         "ISIN-koden skal udfyldes lovligt med bogstaver og tal."},
        {"DK0009923138", true, 0, ""},
        {"DK0009923139", true, 0,
         "ISIN-koden opfylder ikke standarden for børsnoterede obligationer. Koden skal rettes."},
        {"DK0009923139", true, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Code);
        auto k = CustomerBuilder().Build();
        Validated v{};
        if (c.Bond) {
            TObligation& o = BondOf(*k, c.Code).Terminsdato(Day(1900, 1, 1));
            o.Investeringsbevis = c.Flag;
            v = Validate(o, 1);
            // The field id follows the kind of paper, 13005 for a bond's code and 12901 for a
            // share's. It is compared only after a failure; a passing row is covered by the empty
            // message it expects below.
            if (!v.Ok) {
                EXPECT_EQ(v.FieldId, 13005);
            }
        } else {
            TAktie& a = ShareOf(*k, c.Code).Noteret(c.Flag);
            v = Validate(a, 1);
            if (!v.Ok) {
                EXPECT_EQ(v.FieldId, 12901);
            }
        }
        EXPECT_EQ(v.Message, c.Message);
    }
}

// On the first share person 1 ends at 10 - 12 = -2 and person 2 at 5 - 10 = -5. Both are negative
// but only one message comes out, and it names person 2. The second share leaves person 2 out, to
// show that person 1 is reported when nobody comes after.
TEST(AktieValidate, NegativeHoldingAndListingStatus) {
    auto k = CustomerBuilder().Build();
    TAktie& a = ShareOf(*k, kAktieIsin)
                    .Noteret(nsNoteret)
                    .Bev(0, Day(2005, 1, 1), 10)
                    .Nominel(1000)
                    .Kurs(150)
                    .Bev(0, Day(2006, 1, 1), -12)
                    .Nominel(-1200)
                    .Kurs(150)
                    .Bev(1, Day(2005, 1, 1), 5)
                    .Nominel(500)
                    .Kurs(150)
                    .Bev(1, Day(2006, 1, 1), -10)
                    .Nominel(-1000)
                    .Kurs(150);
    Validated v = Validate(a, 1);
    EXPECT_FALSE(v.Ok);
    EXPECT_EQ(v.Message,
              "Bevægelserne for aktier DK0010274414  (Person 2) giver tilsammen et negativt "
              "antal og skal derfor rettes.");
    EXPECT_EQ(v.FieldId, -1);  // as the base rules left it
    // The same share passes with 0, so the sum check belongs to the rules that 1 selects.
    EXPECT_TRUE(Validate(a, 0).Ok);

    auto k2 = CustomerBuilder().Build();
    TAktie& b = ShareOf(*k2, kAktieIsin)
                    .Noteret(nsNoteret)
                    .Bev(0, Day(2005, 1, 1), 10)
                    .Nominel(1000)
                    .Kurs(150)
                    .Bev(0, Day(2006, 1, 1), -12)
                    .Nominel(-1200)
                    .Kurs(150);
    EXPECT_EQ(Validate(b, 1).Message,
              "Bevægelserne for aktier DK0010274414  (Person 1) giver tilsammen et negativt "
              "antal og skal derfor rettes.");
    // Brings the holding to 10 - 10 = 0, which is allowed, so that the listing status is the one
    // thing left to fail.
    b.GetBevagelse(1)->Antal = -10;
    b.Noteret = nsNoNotering;
    v = Validate(b, 1);
    EXPECT_EQ(v.Message, "Noteringsstatus skal angives.");
    EXPECT_EQ(v.FieldId, 12903);
    b.Noteret = nsEjNoteret;
    EXPECT_TRUE(Validate(b, 1).Ok);
}

// A total just below 0 passes each movement's check (a running holding within 0.001 of 0 counts
// as 0) but not the share's own sum check. Under a group check of the whole customer the sums
// come from what the movement walk of the first group kept: the same message as a check alone.
TEST(AktieValidate, HoldingSumsKeptByAGroupCheckGiveTheSameMessage) {
    // Selling 10.0005 of 10 leaves -0.0005, inside the 0.001 that a single movement is forgiven,
    // and selling 5.0005 of 5 does the same for person 2. When both are short, as in the third
    // row, person 2 is the one named.
    struct Case {
        double Sale0, Sale1;
        const char* Person;  // nullptr: no message
    } cases[] = {{-10.0005, -5, "Person 1"},
                 {-10, -5.0005, "Person 2"},
                 {-10.0005, -5.0005, "Person 2"},
                 {-10, -5, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sale0);
        SCOPED_TRACE(c.Sale1);
        auto k = CustomerBuilder().Build();
        ShareOf(*k, kAktieIsin)
            .Noteret(nsNoteret)
            .Bev(0, Day(2005, 1, 1), 10)
            .Kurs(150)
            .Bev(1, Day(2005, 2, 1), 5)
            .Kurs(150)
            .Bev(0, Day(2006, 1, 1), c.Sale0)
            .Kurs(150)
            .Bev(1, Day(2006, 2, 1), c.Sale1)
            .Kurs(150);
        // The reference is taken before the TGroupCheck below exists, so its sums are worked out
        // from the movements and not from anything kept.
        std::string alone;
        std::int32_t aloneField = -1;
        (void)k->Validate(nullptr, 1, true, 0, alone, aloneField);
        if (c.Person == nullptr)
            EXPECT_EQ(alone, "");
        else
            // The customer's list puts the share's name in front.
            EXPECT_EQ(alone, std::string("Aktie : Bevægelserne for aktier DK0010274414  (") +
                                 c.Person +
                                 ") giver tilsammen et negativt antal og skal derfor rettes.");
        // The groups must run in this order while check is alive: the walk of group 0 leaves the
        // sums that group 1 reads. Only the message of group 1 is compared, as that is where the
        // sum check belongs.
        const TGroupCheck check({0, 1, 2});
        for (std::uint8_t group : {0, 1, 2}) {
            std::string message;
            std::int32_t field = -1;
            (void)k->Validate(nullptr, group, true, 0, message, field);
            if (group == 1) {
                EXPECT_EQ(message, alone);
            }
        }
    }
}

// Person 1 buys 4 and 6 and so holds 10 when the sale comes. Selling 10.004 leaves -0.004, which
// rounds to 0.00 and does not count; selling 10.006 leaves -0.006, which rounds to -0.01 and does.
// Person 2's -50 lies between the two purchases and must stay out of person 1's running sum.
TEST(Aktie, FindNegativBeholdningRoundsToTwoDecimals) {
    struct Case {
        double Sale;
        bool Negative;
    } cases[] = {{-10.004, false}, {-10.006, true}, {-11, true}, {-9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sale);
        auto k = CustomerBuilder().Build();
        TAktie& a = ShareOf(*k, kAktieIsin)
                        .Noteret(nsNoteret)
                        .Bev(0, Day(2005, 1, 1), 4)
                        .Nominel(400)
                        .Kurs(150)
                        .Bev(1, Day(2005, 2, 1), -50)
                        .Nominel(-5000)
                        .Kurs(150)
                        .Bev(0, Day(2005, 3, 1), 6)
                        .Nominel(600)
                        .Kurs(150)
                        .Bev(0, Day(2006, 4, 1), c.Sale)
                        .Nominel(c.Sale * 100)
                        .Kurs(150);
        // A value no movement has, used to see that the method leaves date alone when it finds
        // nothing negative.
        double date = -1;
        EXPECT_EQ(a.FindNegativBeholdning(0, date), c.Negative);
        EXPECT_EQ(date, c.Negative ? Day(2006, 4, 1) : -1);
        // Person 2 is at -50 from the first movement on, so the date found is that movement's,
        // whatever person 1 sells.
        EXPECT_TRUE(a.FindNegativBeholdning(1, date));
        EXPECT_EQ(date, Day(2005, 2, 1));
    }
}

// Person 1 has 10 - 4 = 6 shares and a nominal 1000 - 400 = 600; person 2 has a single movement of
// 3 shares and 150. The figures differ per person, so a sum that mixed the owners would show at
// once.
TEST(Aktie, SumsOverTheOwnersMovements) {
    auto k = CustomerBuilder().Build();
    TAktie& a = ShareOf(*k, kAktieIsin)
                    .Noteret(nsNoteret)
                    .Bev(0, Day(2005, 1, 1), 10)
                    .Nominel(1000)
                    .Kurs(150)
                    .Bev(1, Day(2005, 2, 1), 3)
                    .Nominel(150)
                    .Kurs(150)
                    .Stykstoerrelse(50)
                    .Bev(0, Day(2005, 3, 1), -4)
                    .Nominel(-400)
                    .Kurs(150)
                    .PostType(ptSalg);
    // AntalStyk is kept apart from Antal: raising it to 20 on the first movement gives 20 - 4 = 16
    // in SumAntalStyk, while SumAntal stays at 6.
    a.GetBevagelse(0)->AntalStyk = 20;
    EXPECT_EQ(a.SumAntal(0), 6);
    EXPECT_EQ(a.SumAntal(1), 3);
    EXPECT_EQ(a.SumAntalStyk(0), 16);
    // GetNominelPersonValgt takes no person; it follows the selection on the customer, which
    // therefore has to be set before each call.
    k->SetPersonValgt(1);
    EXPECT_EQ(a.GetNominelPersonValgt(), 150);
    k->SetPersonValgt(0);
    EXPECT_EQ(a.GetNominelPersonValgt(), 600);
}

// The first movement's unit size holds until a split brings a new one, and sizes typed on the
// movements in between are overwritten. In the last case the 10 on the sale becomes 20 after the
// first split, and the 7 on the last purchase becomes 5 after the second.
TEST(Aktie, PropagateStykStrFollowsTheLatestSplit) {
    struct Case {
        const char* Name;
        std::vector<std::pair<std::uint8_t, double>> In;  // type, unit size
        std::vector<double> Out;
    } cases[] = {
        {"split", {{ptKob, 100}, {ptAktiesplit, 50}, {ptKob, 100}}, {100, 50, 50}},
        {"no split", {{ptKob, 100}, {ptKob, 50}}, {100, 100}},
        {"two splits",
         {{ptKob, 10}, {ptAktiesplit, 20}, {ptSalg, 10}, {ptAktiesplit, 5}, {ptKob, 7}},
         {10, 20, 20, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto k = CustomerBuilder().Build();
        TAktie& a = ShareOf(*k, kAktieIsin).Noteret(nsNoteret);
        for (std::size_t i = 0; i < c.In.size(); ++i) {
            auto b = a.NewBevagelseAktie();
            // One day apart, so that the date order is the order of the table, which the index in
            // Out relies on.
            b->Dato = Day(2005, 1, 1) + static_cast<double>(i);
            // The owners alternate to show that a split recorded for one person also sets the size
            // of the other's later movements: in the first case the split is person 2's and the
            // purchase it corrects is person 1's.
            b->Ejer = static_cast<std::uint8_t>(i % 2);
            b->PostType = c.In[i].first;
            b->Stykstoerrelse = c.In[i].second;
            a.AddBevagelse(std::move(b));
        }
        a.PropagateStykStr();
        for (std::size_t i = 0; i < c.Out.size(); ++i)
            EXPECT_EQ(a.GetBevagelse(static_cast<int>(i))->Stykstoerrelse, c.Out[i]) << i;
    }
}

// The second argument of GetStykStr is what it gives when the person has no movement yet on that
// date. No movement here has the size 99, so a 99 in the result can only be that fallback.
TEST(Aktie, UnitSizeAtADateAndItsLock) {
    auto k = CustomerBuilder().Build();
    EXPECT_FALSE(static_cast<TAktie&>(ShareOf(*k, kAktieIsin).Noteret(nsNoteret))
                     .IsStykStrLocked(ptKob, Day(2009, 1, 1)));  // empty
    TAktie& b = ShareOf(*k, "DK0060036994")
                    .Noteret(nsNoteret)
                    .Bev(0, Day(2005, 1, 1), 10)
                    .Nominel(1000)
                    .Kurs(150)
                    .Bev(1, Day(2006, 1, 1), 10)
                    .Nominel(400)
                    .Kurs(150)
                    .Stykstoerrelse(40)
                    .Bev(0, Day(2007, 1, 1), 10)
                    .Nominel(500)
                    .Kurs(150)
                    .PostType(ptAktiesplit)
                    .Stykstoerrelse(50);
    EXPECT_EQ(b.GetStykStr(0, 99, Day(2004, 12, 31)), 99);  // before the first movement
    EXPECT_EQ(b.GetStykStr(0, 99, Day(2006, 6, 1)), 100);
    EXPECT_EQ(b.GetStykStr(1, 99, Day(2006, 6, 1)), 40);
    EXPECT_EQ(b.GetStykStr(0, 99, Day(2007, 1, 1)), 50);  // the day itself counts
    // Person 1 already holds shares on this date, but person 2 begins in 2006, so the two are
    // looked up separately.
    EXPECT_EQ(b.GetStykStr(1, 99, Day(2005, 6, 1)), 99);
    // A purchase dated after the first movement is locked to the size already in force. A split on
    // the same date is free, as it is the movement that brings a new size, and so is a purchase on
    // the first movement's own day.
    EXPECT_TRUE(b.IsStykStrLocked(ptKob, Day(2005, 1, 2)));
    EXPECT_FALSE(b.IsStykStrLocked(ptAktiesplit, Day(2005, 1, 2)));
    EXPECT_FALSE(b.IsStykStrLocked(ptKob, Day(2005, 1, 1)));  // not after the first movement
}

// The four amounts go to UdbytteKI, UdbytteAI, UdbytteEjSkat and UdbytteSkat in that order; the
// tests tell the fields apart by giving each its own number. The share takes the record over, so r
// must not be used after the last line.
void AddRecord(TAktie& a, int year, std::uint8_t owner, double ki, double ai, double ej,
               double skat) {
    auto r = a.NewAarligOplAktie();
    r->Aar = year;
    r->Ejer = owner;
    r->UdbytteKI = ki;
    r->UdbytteAI = ai;
    r->UdbytteEjSkat = ej;
    r->UdbytteSkat = skat;
    a.AddAarligOpl(std::move(r));
}

// Person 2's record is added first, so a search by year alone would give 1 where 10 is expected. A
// year without a record gives 0, not an error.
TEST(Aktie, DividendsOfTheYearAndOwner) {
    auto k = CustomerBuilder().Build();
    TAktie& a = ShareOf(*k, kAktieIsin).Noteret(nsNoteret);
    AddRecord(a, 2008, 1, 1, 2, 3, 4);
    AddRecord(a, 2008, 0, 10, 20, 30, 40);
    AddRecord(a, 2008, 0, 99, 99, 99, 99);  // not the first of the year and owner
    EXPECT_EQ(a.GetUdbytteKI(2008, 0), 10);
    EXPECT_EQ(a.GetUdbytteAI(2008, 0), 20);
    EXPECT_EQ(a.GetUdbytteEjSkat(2008, 1), 3);
    EXPECT_EQ(a.GetUdbytteskat(2008, 1), 4);
    EXPECT_EQ(a.GetUdbytteKI(2007, 0), 0);
}

// The two shares begin in different years so that the two cut-off years can be told apart. The
// call on the 2006 share also trims the limit dates, which belong to the customer and not to that
// share.
TEST(Aktie, DropGamleAarligOplKeepsTheFirstIncomeYear) {
    auto k = CustomerBuilder().Build();
    TAktie& a = ShareOf(*k, kAktieIsin)
                    .Noteret(nsNoteret)
                    .Bev(0, Day(2006, 5, 1), 10)
                    .Nominel(1000)
                    .Kurs(150);
    ShareOf(*k, "DK0060036994")
        .Noteret(nsNoteret)
        .Bev(1, Day(2005, 5, 1), 10)
        .Nominel(1000)
        .Kurs(150);
    for (int year : {2004, 2005, 2006, 2007}) AddRecord(a, year, 0, 0, 0, 0, 0);
    auto all = k->GetGraenser().NewAktieGraenseAll();
    for (int year : {2003, 2004, 2005, 2006}) {
        auto d = all->NewGranseDato();
        d->GraenseDato = Day(year, 12, 31);
        all->AddGranseDato(std::move(d));
    }
    // The customer's limits take the set over here, so the result is read back through
    // GetAktieGraenseAll and not through the local pointer.
    k->GetGraenser().AddAktieGraenseAll(std::move(all));

    a.DropGamleAarligOpl();
    ASSERT_EQ(a.AarligOplCount(), 2);  // the first income year (2006) and later
    EXPECT_EQ(a.GetAarligOpl(0)->Aar, 2006);
    // Limit dates go by the earliest movement of any share and person: 2005.
    const TAktieGranserAll* limits = k->GetGraenser().GetAktieGraenseAll(0);
    ASSERT_EQ(limits->GranseDatoerCount(), 2);
    EXPECT_EQ(limits->GetGranseDatoer(0)->GraenseDato, Day(2005, 12, 31));
}

// ScopedPort makes calc the service that Calculate reaches. The service is declared before the
// port, so it is destroyed after it and the port does not outlive what it points to.
TEST(Aktie, CalculateFillsStatusDividendAndOverview) {
    RecordingCalcService calc;
    ScopedPort<CalcService> port(&calc);
    calc.StatusAktie = {1, 2, 3};
    calc.OvsOgNote.NoteUltimo = 9;
    auto k = CustomerBuilder().Build();
    TAktie& a = ShareOf(*k, kAktieIsin).Noteret(nsNoteret);
    AddRecord(a, 2009, 0, 1, 2, 4, 8);
    AddRecord(a, 2009, 1, 10, 20, 40, 80);
    // The year of this date picks the annual records, here 2009, and the person selected on the
    // next line picks the owner.
    k->BeregnFraDato = Day(2009, 3, 1);
    k->SetPersonValgt(1);
    double value = 0;
    a.Calculate(k.get(), true, 0, 1, value);
    EXPECT_EQ(calc.Calls, std::vector<std::string>({"BeregnStatusAktie", "BeregnOvsOgNoteAktie"}));
    EXPECT_EQ(double{a.Status.KursVaerdi}, 2);  // packed: read by value
    EXPECT_EQ(double{a.Oversigt.NoteUltimo}, 9);
    // Person 2's record gives 10 + 20 + 40 = 70. The tax of 80 stays out of the sum, and person
    // 1's record would have given 7.
    EXPECT_EQ(a.AaretsUdbytte, 70);
    k->BeregnFraDato = 0;  // no year: no dividend
    a.Calculate(k.get(), true, 0, 1, value);
    EXPECT_EQ(a.AaretsUdbytte, 0);

    calc.Calls.clear();
    // The number before value picks the calculation: 1 runs status and overview as above, while 5
    // and 10 both run the gain calculation, with its tax flag at 0 and at 1.
    a.Calculate(k.get(), true, 0, 5, value);
    a.Calculate(k.get(), true, 0, 10, value);
    EXPECT_EQ(calc.Calls,
              std::vector<std::string>({"BeregnAvanceAktie(0)", "BeregnAvanceAktie(1)"}));

    // Without a context the paper calculates for its own customer; a paper of no customer
    // calculates nothing.
    calc.Calls.clear();
    calc.Kunder.clear();
    a.Calculate(nullptr, true, 0, 1, value);
    // Calculation 1 makes two service calls, so the customer is recorded twice.
    EXPECT_EQ(calc.Kunder, (std::vector<const TKunde*>{k.get(), k.get()}));
    auto loose = TBusinessObj::Create<TAktie>(nullptr);
    calc.Calls.clear();
    loose->Calculate(nullptr, true, 0, 1, value);
    EXPECT_TRUE(calc.Calls.empty());
}

// A new share already has its two sale entries, and an index past the end gives null.
// NewSalgPerson sets the share as owner of the entry by itself, before anything adds it to a list.
TEST(Aktie, SaleListAndListingMark) {
    auto k = CustomerBuilder().Build();
    TAktie& a = ShareOf(*k, kAktieIsin).Noteret(nsNoteret);
    EXPECT_EQ(a.SalgPersonCount(), 2);
    EXPECT_NE(a.GetSalgPerson(1), nullptr);
    EXPECT_EQ(a.GetSalgPerson(2), nullptr);
    EXPECT_EQ(a.NewSalgPerson()->Owner(), &a);
    a.SetNoteret(nsEjNoteret);
    EXPECT_EQ(a.Noteret, nsEjNoteret);
}

// Captions and values come from two separate runs, matched by position alone, so a change to the
// columns must reach both in the same order.
TEST(Aktie, OwnExportColumns) {
    auto k = CustomerBuilder().Build();
    TAktie& a = ShareOf(*k, kAktieIsin).Noteret(nsNoteret);
    EXPECT_EQ(OwnColumns(a, true), std::vector<std::string>({"Noteret", "Hovedaktionær",
                                                             "Investeringsbevis", "Dansk depot"}));
    a.Noteret = nsEjNoteret;
    a.Hovedaktionaer = asHovedAktienar;
    a.Investeringsbevis = 1;
    a.DanskDepot = 0;
    // The two statuses are compared with the text functions and not with fixed words, so rewording
    // a status does not break the test; the plain flags 1 and 0 must read Ja and Nej.
    const auto values = OwnColumns(a, false);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0], NoteringStatToStr(nsEjNoteret));
    EXPECT_EQ(values[1], AktionarStatToStr(asHovedAktienar));
    EXPECT_EQ(values[2], "Ja");
    EXPECT_EQ(values[3], "Nej");
}

}  // namespace
}  // namespace lyro
