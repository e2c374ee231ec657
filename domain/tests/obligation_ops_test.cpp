// What a bond does: defaults, validation, holding checks, dividends by year, the trade
// interest of its movements and its calculation through the calculation service.
#include <gtest/gtest.h>

#include <stdexcept>

#include "domain/aarligopl.h"
#include "domain/bevagelse.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/paper_checks.h"
#include "domain/testing/recording_calc.h"
#include "store/testing/numbers.h"

namespace lyro {
namespace {

using namespace lyro::testing;
using testing::RecordingCalcService;
using Calls = std::vector<std::string>;

// One well-formed ISIN for the bonds built below. HoldingSumBelowATenthOfAnOereIsZero also spells
// it out inside its expected message, so a change here has to be made there as well.
const std::string kOblIsin = "DK0009923138";

TEST(Obligation, NewBondDefaults) {
    auto k = CustomerBuilder().Build();
    auto o = k->NewObligation();
    EXPECT_EQ(o->Tilskriv, tsAarlig);
    EXPECT_EQ(o->MindstRente, 1);
    EXPECT_EQ(o->DanskDepot, 1);
    EXPECT_EQ(o->VPRegistreret, 1);
    EXPECT_EQ(o->LaanMidler, 0);
    EXPECT_EQ(o->Investeringsbevis, 0);
    EXPECT_EQ(o->RenteSats, 0);
    EXPECT_EQ(o->Terminsdato, 0);
    EXPECT_EQ(o->SalgPersonCount(), 2);
    // The two sale persons sit at indexes 0 and 1; an index past the end answers null.
    EXPECT_EQ(o->GetSalgPerson(2), nullptr);
    EXPECT_EQ(o->Owner(), k.get());
}

TEST(ObligationValidate, TermDateCodeAndHolding) {
    auto k = CustomerBuilder().Build();
    // The code goes in with a space on each side. After the validations FondsKode must equal the
    // bare code, so the spaces have to be gone by then.
    TObligation& o = BondOf(*k, " " + kOblIsin + " ")
                         .Terminsdato(Day(1900, 1, 1))
                         .Bev(0, Day(2005, 1, 1), 1000)
                         .PostType(ptKob)
                         .Valoerdato(Day(2005, 1, 1) + 2)
                         .Kurs(99);
    // The builder gave a legal term date; clearing it afterwards leaves that as the one thing
    // wrong, so the message and field below can only come from the term date rule.
    o.Terminsdato = 0;
    Validated v = Validate(o, 0);
    EXPECT_FALSE(v.Ok);
    EXPECT_EQ(v.Message, "Terminsdato skal angives på formen dd/mm.");
    EXPECT_EQ(v.FieldId, 13001);
    o.Terminsdato = Day(1900, 6, 1);
    EXPECT_TRUE(Validate(o, 0).Ok);
    EXPECT_TRUE(Validate(o, 1).Ok);
    EXPECT_EQ(o.FondsKode, kOblIsin);

    // One character short, 11 instead of the 12 of an ISIN, while the term date stays valid so
    // that its rule does not answer first.
    o.FondsKode = "DK000992313";
    v = Validate(o, 1);
    EXPECT_EQ(v.Message, "ISIN-koden skal udfyldes lovligt med bogstaver og tal.");
    EXPECT_EQ(v.FieldId, 13005);
}

// With 1000 bought, the three cases leave -0.0005, -0.02 and 1. The first is negative but small
// enough to count as zero, the second is refused, the third is an ordinary remaining holding.
TEST(ObligationValidate, HoldingSumBelowATenthOfAnOereIsZero) {
    struct Case {
        double Sale;
        bool Ok;
    } cases[] = {{-1000.0005, true}, {-1000.02, false}, {-999, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Sale);
        // Each case needs its own customer: movements left from the case before would join the
        // sum.
        auto k = CustomerBuilder().Build();
        // Both movements carry ptKob, also the one that reduces the holding, so it is the minus
        // sign of the amount and not the type that makes it a sale here.
        TObligation& o = BondOf(*k, kOblIsin)
                             .Terminsdato(Day(1900, 1, 1))
                             .Bev(0, Day(2005, 1, 1), 1000)
                             .PostType(ptKob)
                             .Valoerdato(Day(2005, 1, 1) + 2)
                             .Kurs(99)
                             .Bev(0, Day(2006, 1, 1), c.Sale)
                             .PostType(ptKob)
                             .Valoerdato(Day(2006, 1, 1) + 2)
                             .Kurs(99);
        const Validated v = Validate(o, 1);
        EXPECT_EQ(v.Ok, c.Ok);
        if (!c.Ok) {
            EXPECT_EQ(v.Message,
                      "Bevægelserne for obligationen DK0009923138  (Person 1) giver tilsammen "
                      "et negativt beløb og skal derfor rettes.");
            EXPECT_EQ(v.FieldId, -1);  // as the base rules left it
        }
    }
}

// Person index 1 runs through 1000, -0.004, -0.0031 and -0.0131. The small shortfalls of 2005 are
// tolerated as rounding, and only the last movement brings the holding far enough below zero to be
// reported.
TEST(Obligation, FindNegativBeholdning) {
    auto k = CustomerBuilder().Build();
    TObligation& o = BondOf(*k, kOblIsin)
                         .Terminsdato(Day(1900, 1, 1))
                         .Bev(1, Day(2005, 1, 1), 1000)
                         .PostType(ptKob)
                         .Valoerdato(Day(2005, 1, 1) + 2)
                         .Kurs(99)
                         .Bev(1, Day(2005, 6, 1), -1000.004)
                         .PostType(ptKob)
                         .Valoerdato(Day(2005, 6, 1) + 2)
                         .Kurs(99)
                         .Bev(1, Day(2005, 7, 1), 0.0009)
                         .PostType(ptKob)
                         .Valoerdato(Day(2005, 7, 1) + 2)
                         .Kurs(99)
                         .Bev(1, Day(2006, 1, 1), -0.01)
                         .PostType(ptKob)
                         .Valoerdato(Day(2006, 1, 1) + 2)
                         .Kurs(99);
    double date = 0;
    // Index 0 has no movements in this bond, so the shortfall of the other person must not show up
    // here.
    EXPECT_FALSE(o.FindNegativBeholdning(0, date));
    EXPECT_TRUE(o.FindNegativBeholdning(1, date));
    // The date handed back is the trade date of the movement that tips the sum, not its value date
    // two days later.
    EXPECT_EQ(date, Day(2006, 1, 1));
}

TEST(Obligation, DividendsOfTheYearWhoeverOwnsThem) {
    auto k = CustomerBuilder().Build();
    TObligation& o = BondOf(*k, kOblIsin).Terminsdato(Day(1900, 1, 1));
    // Only the first element names std::tuple; the braced ones take no part in the deduction and
    // convert to its type, so it must stay first and keep the 1.0 a double.
    for (auto [year, owner, ki] : {std::tuple{2007, 0, 1.0}, {2008, 1, 2.0}, {2008, 0, 3.0}}) {
        auto r = o.NewAarligOplObligation();
        r->Aar = year;
        r->Ejer = static_cast<std::uint8_t>(owner);
        r->UdbytteKI = ki;
        // Ten times the other amount, so a getter that reads the wrong field gives a visibly wrong
        // number.
        r->UdbytteEjSk = ki * 10;
        // The bond takes over the record here; r is empty afterwards, so its fields must be set
        // before this line.
        o.AddAarligOpl(std::move(r));
    }
    EXPECT_EQ(o.GetUdbytteKI(2008), 2);  // person 2's record comes first
    EXPECT_EQ(o.GetUdbytteEjSkat(2008), 20);
    // A year without a record answers 0 rather than failing.
    EXPECT_EQ(o.GetUdbytteKI(2009), 0);
}

TEST(Obligation, TradeInterestThroughTheCalculationService) {
    RecordingCalcService calc;
    // Declared after calc and therefore destroyed before it, so the port never outlives the
    // service it points to.
    ScopedPort<CalcService> port(&calc);
    auto k = CustomerBuilder().Build();
    TObligation& o = BondOf(*k, kOblIsin)
                         .Terminsdato(Day(1900, 1, 1))
                         .Bev(0, Day(2009, 1, 5), 1000)
                         .PostType(ptKob)
                         .Valoerdato(Day(2009, 1, 5) + 2)
                         .Kurs(99)
                         .Bev(0, Day(2009, 2, 5), 500)
                         .PostType(ptKob)
                         .Valoerdato(Day(2009, 2, 5) + 2)
                         .Kurs(99)
                         .Bev(1, Day(2009, 3, 5), -200)
                         .PostType(ptKob)
                         .Valoerdato(Day(2009, 3, 5) + 2)
                         .Kurs(99);
    o.Tilskriv = tsKvartal;
    o.RenteSats = 4.5;
    o.Terminsdato = Day(1900, 4, 1);
    // The mark and the value belong together: 77 differs from the service's 12.25, so an update
    // that ignored the mark would be seen.
    o.GetBevagelse(1)->HandelsrenteManuel = 1;
    o.GetBevagelse(1)->Handelsrente = 77;
    calc.Handelsrente = 12.25;
    o.OpdaterHandelsrenter();
    // Builds the text the recorder logs for one call. It reads the term date from the bond when
    // called, so it follows the 1 April set above, and it uses FixedPointText so that both sides
    // write numbers alike.
    auto line = [&](double valoer, double nominel) {
        return "BeregnObligationBevHandelsrente(3," + FixedPointText(4.5) + "," +
               FixedPointText(o.Terminsdato) + "," + FixedPointText(valoer) + "," +
               FixedPointText(nominel) + ")";
    };
    // Three movements give two calls, in movement order, for both persons. Value dates are sent, 7
    // January for the trade of 5 January, and the sale keeps its sign as -200.
    EXPECT_EQ(calc.Calls, Calls({line(Day(2009, 1, 7), 1000), line(Day(2009, 3, 7), -200)}));
    EXPECT_EQ(o.GetBevagelse(0)->Handelsrente, 12.25);
    EXPECT_EQ(o.GetBevagelse(1)->Handelsrente, 77);  // entered by hand
    EXPECT_EQ(o.GetBevagelse(2)->Handelsrente, 12.25);

    EXPECT_EQ(o.BeregnHandelsrente(300, Day(2009, 5, 1)), 12.25);
    // The same call succeeded a line above, so the exception can only come from FailAt; it must
    // reach the caller instead of turning into an interest of 0.
    calc.FailAt = line(Day(2009, 5, 1), 300);
    EXPECT_THROW(o.BeregnHandelsrente(300, Day(2009, 5, 1)), std::runtime_error);
}

// A movement whose value date is missing (0, or before the first day the calculation handles)
// and every movement of a bond without a term date keep the interest they have: the library is
// not asked, so no update stops at an empty date and the movements after it still get theirs.
TEST(Obligation, TradeInterestNeedsTheValueDateAndTheTermDate) {
    RecordingCalcService calc;
    ScopedPort<CalcService> port(&calc);
    auto k = CustomerBuilder().Build();
    TObligation& o = BondOf(*k, kOblIsin)
                         .Terminsdato(Day(1900, 1, 1))
                         .Bev(0, Day(2009, 1, 5), 1000)
                         .Valoerdato(0)
                         .Bev(0, Day(2009, 2, 5), 500)
                         .Valoerdato(1)
                         .Bev(0, Day(2009, 3, 5), 200)
                         .Valoerdato(Day(2009, 3, 7));
    // A marker unlike the service's 12.25, so a kept interest can be told from a fetched one.
    for (int i = 0; i < 3; ++i) o.GetBevagelse(i)->Handelsrente = 5;
    calc.Handelsrente = 12.25;
    EXPECT_FALSE(o.HasInterestDates(0));
    EXPECT_FALSE(o.HasInterestDates(1));
    // 1 January 1900 is itself accepted, so the lower limit must not be moved past it.
    EXPECT_TRUE(o.HasInterestDates(Day(1900, 1, 1)));
    o.OpdaterHandelsrenter();
    EXPECT_EQ(calc.Calls.size(), 1u);
    EXPECT_EQ(o.GetBevagelse(0)->Handelsrente, 5);
    EXPECT_EQ(o.GetBevagelse(1)->Handelsrente, 5);
    EXPECT_EQ(o.GetBevagelse(2)->Handelsrente, 12.25);

    o.Terminsdato = 0;
    // The first update left 12.25 here; without setting it back to 5, a second fetch would give
    // the same number and go unnoticed.
    o.GetBevagelse(2)->Handelsrente = 5;
    EXPECT_FALSE(o.HasInterestDates(Day(2009, 3, 7)));
    o.OpdaterHandelsrenter();
    // The log runs on across both updates, so a count still at 1 means the second one asked for
    // nothing.
    EXPECT_EQ(calc.Calls.size(), 1u);
    EXPECT_EQ(o.GetBevagelse(2)->Handelsrente, 5);
}

TEST(Obligation, CalculateFillsStatusInterestAndOverview) {
    RecordingCalcService calc;
    ScopedPort<CalcService> port(&calc);
    calc.StatusObligation = {5, 6, 7};
    calc.OvsOgNote.OvsNomUltimo = 3;
    auto k = CustomerBuilder().Build();
    TObligation& o = BondOf(*k, kOblIsin).Terminsdato(Day(1900, 1, 1));
    for (std::uint8_t owner : {0, 1}) {
        auto r = o.NewAarligOplObligation();
        r->Aar = 2009;
        r->Ejer = owner;
        // Person 0 gets 100 and person 1 gets 101, so AaretsRente shows whose record was taken.
        r->Rente = 100 + owner;
        o.AddAarligOpl(std::move(r));
    }
    // The year of this date picks the yearly record, 2009, and the selected person picks the
    // owner; together they lead to the 101 expected below.
    k->BeregnFraDato = Day(2009, 1, 1);
    k->SetPersonValgt(1);
    double value = 0;
    o.Calculate(k.get(), true, 0, 2, value);
    // The last of the three values given to StatusObligation. Status and overview are both checked
    // before the next Calculate, so this one call has to fill them.
    EXPECT_EQ(double{o.Status.AnskSum}, 7);  // packed: read by value
    EXPECT_EQ(double{o.Oversigt.OvsNomUltimo}, 3);
    EXPECT_EQ(o.AaretsRente, 101);
    o.Calculate(k.get(), true, 0, 5, value);
    o.Calculate(k.get(), true, 0, 11, value);
    // One log for all three calculations, compared in order: the arguments 5 and 11 differ in the
    // second number passed to BeregnAvanceObligation, 0 and 1.
    EXPECT_EQ(calc.Calls, Calls({"BeregnStatusObligation", "BeregnOvsOgNoteObligation",
                                 "BeregnAvanceObligation(1,0)", "BeregnAvanceObligation(1,1)"}));
}

TEST(Obligation, OwnExportColumnsShowTheTermDateAsDayAndMonth) {
    auto k = CustomerBuilder().Build();
    TObligation& o = BondOf(*k, kOblIsin).Terminsdato(Day(1900, 1, 1));
    // With true the helper gives the headings, with false the values; the two lists must keep the
    // same nine columns in the same order.
    EXPECT_EQ(OwnColumns(o, true),
              std::vector<std::string>({"Rentesats", "Tilskrivning", "Terminsdato",
                                        "Opfyldt mindsterente ved fordrings stiftelse",
                                        "Erhvervet for lånte midler",
                                        "Erhvervet ved vederlagsnæring", "I dansk depot",
                                        "Investeringsbevis", "Registreret i værdipapircentralen"}));
    o.RenteSats = 5.5;
    o.Tilskriv = tsHalvAar;
    o.Terminsdato = Day(1900, 3, 7);
    o.LaanMidler = 1;
    o.VPRegistreret = 0;
    // 7 March 1900 shows as 07-03, without its year. The first and fourth yes/no columns are Ja
    // from the defaults of a new bond, the second is Ja and the last Nej because of the two fields
    // changed above.
    EXPECT_EQ(OwnColumns(o, false),
              std::vector<std::string>({"f:" + std::to_string(5.5), "Halvårlig", "07-03", "Ja",
                                        "Ja", "Nej", "Ja", "Nej", "Nej"}));
}

TEST(Obligation, NominelOfTheSelectedPerson) {
    auto k = CustomerBuilder().Build();
    TObligation& o = BondOf(*k, kOblIsin)
                         .Terminsdato(Day(1900, 1, 1))
                         .Bev(0, Day(2005, 1, 1), 1000)
                         .PostType(ptKob)
                         .Valoerdato(Day(2005, 1, 1) + 2)
                         .Kurs(99)
                         .Bev(1, Day(2005, 2, 1), 300)
                         .PostType(ptKob)
                         .Valoerdato(Day(2005, 2, 1) + 2)
                         .Kurs(99)
                         .Bev(0, Day(2006, 1, 1), -400)
                         .PostType(ptKob)
                         .Valoerdato(Day(2006, 1, 1) + 2)
                         .Kurs(99);
    // 1000 - 400 for person 0, who is selected on a new customer; the other person's 300 stays
    // out.
    EXPECT_EQ(o.GetNominelPersonValgt(), 600);
    // The selection lives on the customer: changing it there changes the bond's answer without
    // touching the bond.
    k->SetPersonValgt(1);
    EXPECT_EQ(o.GetNominelPersonValgt(), 300);
}

}  // namespace
}  // namespace lyro
