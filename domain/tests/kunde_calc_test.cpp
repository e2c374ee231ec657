// The customer's calculations as calls on the calculation service: which calls, in which
// order, and what a failing call leaves behind.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "domain/testing/customer_builder.h"
#include "domain/testing/paper_checks.h"
#include "domain/testing/recording_calc.h"
#include "domain/testing/sample_isins.h"
#include "domain/testing/scripted_ui.h"

namespace lyro {
namespace {

using namespace lyro::testing;
using testing::RecordingCalcService;
using testing::ScriptedUserInteraction;
using Calls = std::vector<std::string>;

// The ports are given the addresses of calc and ui, so both fakes are declared before them.
// Members are built top to bottom and destroyed in reverse, so the customer goes first, then the
// ports, then the fakes. Keep this order when adding members.
class KundeCalc : public ::testing::Test {
  protected:
    RecordingCalcService calc;
    ScriptedUserInteraction ui;
    ScopedPort<CalcService> calcPort{&calc};
    ScopedPort<UserInteraction> uiPort{&ui};
    std::unique_ptr<TKunde> k = CustomerBuilder().Build();

    // Both shares and both bonds use the same two ISINs, and each paper gets one movement for
    // owner 0. Tests rely on these numbers: two papers of each sort give the doubled call lists
    // below, and the restore test expects the bond's nominal of 1000 back.
    void TwoOfEach() {
        ShareOf(*k, kIsinA).Noteret(nsNoteret).Bev(0, Day(2005, 1, 1), 10).Nominel(1000).Kurs(150);
        ShareOf(*k, kIsinB).Noteret(nsNoteret).Bev(0, Day(2005, 1, 1), 10).Nominel(1000).Kurs(150);
        BondOf(*k, kIsinA)
            .Terminsdato(Day(1900, 1, 1))
            .Bev(0, Day(2005, 1, 1), 1000)
            .PostType(ptKob)
            .Valoerdato(Day(2005, 1, 1) + 2)
            .Kurs(99);
        BondOf(*k, kIsinB)
            .Terminsdato(Day(1900, 1, 1))
            .Bev(0, Day(2005, 1, 1), 1000)
            .PostType(ptKob)
            .Valoerdato(Day(2005, 1, 1) + 2)
            .Kurs(99);
    }
    // Both logs are emptied first, so the result holds the calls of this run only. FailAt and
    // ui.CalcErrors are left as they are, which lets a test set a failure beforehand and read the
    // report afterwards. The computed value is not looked at.
    Calls Run(bool deep, std::int32_t suppress, std::int32_t kind) {
        calc.Calls.clear();
        calc.Kunder.clear();
        double value = 0;
        k->Calculate(nullptr, deep, suppress, kind, value);
        return calc.Calls;
    }
};

// The two calls are made share by share: status and note of the first, then status and note of the
// second, not both statuses first.
const Calls kAktier = {"BeregnStatusAktie", "BeregnOvsOgNoteAktie", "BeregnStatusAktie",
                       "BeregnOvsOgNoteAktie"};
const Calls kObligationer = {"BeregnStatusObligation", "BeregnOvsOgNoteObligation",
                             "BeregnStatusObligation", "BeregnOvsOgNoteObligation"};

// Flattens the parts into one list in the order given, so an expected sequence can be put together
// from the per-paper blocks and the single gains calls.
Calls Join(std::initializer_list<Calls> parts) {
    Calls all;
    for (const Calls& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Kind 0 covers shares, then bonds; 1 and 10 shares only; 2 and 11 bonds only. Kinds 10 and 11
// differ from 1 and 2 just in the last argument of the gains call, 1 instead of 0. A suppress of 1
// leaves out the gains calls: kind 0 makes 4 + 1 + 4 + 1 = 10 calls without it and 8 with it.
TEST_F(KundeCalc, CalculateMakesTheCallsOfTheKind) {
    TwoOfEach();
    struct Case {
        std::int32_t Kind, Suppress;
        Calls Expected;
    } cases[] = {
        {0, 0,
         Join({kAktier, {"BeregnAvanceAktie(0)"}, kObligationer, {"BeregnAvanceObligation(1,0)"}})},
        {0, 1, Join({kAktier, kObligationer})},
        {1, 0, Join({kAktier, {"BeregnAvanceAktie(0)"}})},
        {1, 1, kAktier},
        {10, 0, Join({kAktier, {"BeregnAvanceAktie(1)"}})},
        {10, 1, kAktier},
        {2, 0, Join({kObligationer, {"BeregnAvanceObligation(1,0)"}})},
        {2, 1, kObligationer},
        {11, 0, Join({kObligationer, {"BeregnAvanceObligation(1,1)"}})},
        {11, 1, kObligationer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.Kind << " suppress " << c.Suppress);
        EXPECT_EQ(Run(true, c.Suppress, c.Kind), c.Expected);
        // Every call is for this customer.
        EXPECT_EQ(calc.Kunder, std::vector<const TKunde*>(c.Expected.size(), k.get()));
        // Without deep no kind calls the service. This comes after the check of calc.Kunder
        // because Run empties that list too.
        EXPECT_TRUE(Run(false, c.Suppress, c.Kind).empty());
    }
    // The numbers between the share and bond kinds and 10 select nothing: no call and, as checked
    // next, no error report.
    for (std::int32_t kind = 3; kind <= 9; ++kind) EXPECT_TRUE(Run(true, 0, kind).empty()) << kind;
    EXPECT_TRUE(ui.CalcErrors.empty());
}

TEST_F(KundeCalc, CalculateWithoutPapersComputesNoGains) {
    EXPECT_TRUE(Run(true, 0, 0).empty());
    // One share, even without a movement, is enough for the gains call of the shares. The customer
    // has no bonds, so kind 0 adds nothing for them.
    ShareOf(*k, kIsinA).Noteret(nsNoteret);
    EXPECT_EQ(Run(true, 0, 0),
              Calls({"BeregnStatusAktie", "BeregnOvsOgNoteAktie", "BeregnAvanceAktie(0)"}));
}

TEST_F(KundeCalc, AFailingCallIsReportedAndEndsTheCalculation) {
    TwoOfEach();
    // The name matches the note call of the first share, so the run ends after 2 of its 10 calls.
    // The failing call is itself in the log, and Calculate reports the error instead of throwing
    // it.
    calc.FailAt = "BeregnOvsOgNoteAktie";
    EXPECT_EQ(Run(true, 0, 0), Calls({"BeregnStatusAktie", "BeregnOvsOgNoteAktie"}));
    EXPECT_EQ(ui.CalcErrors, Calls({"DllBeregnOvsOgNoteAktie"}));
}

TEST_F(KundeCalc, BeregnAarlAktieMarkerede) {
    k->BeregnAarlAktieMarkerede();  // no share: one run for all
    EXPECT_EQ(calc.Calls, Calls({"BeregnAarlAktie()"}));

    ShareOf(*k, kIsinA).Noteret(nsNoteret);
    ShareOf(*k, kIsinB).Noteret(nsNoteret);
    ShareOf(*k, kIsinC).Noteret(nsNoteret);
    calc.Calls.clear();
    // With every share marked, a single call with an empty argument replaces three calls by ISIN,
    // and the marks are cleared afterwards.
    k->BeregnAarlAktieMarkerede();  // all three marked as new
    EXPECT_EQ(calc.Calls, Calls({"BeregnAarlAktie()"}));
    EXPECT_EQ(k->AktieMarkeretCount(), 0);

    // Only two of three are marked now, so each marked share gets a call of its own and C is
    // skipped.
    k->FindAktie(kIsinA)->Genberegnes = 1;
    k->FindAktie(kIsinB)->Genberegnes = 1;
    calc.Calls.clear();
    k->BeregnAarlAktieMarkerede();  // list order: C, A, B
    EXPECT_EQ(calc.Calls,
              Calls({"BeregnAarlAktie(" + kIsinA + ")", "BeregnAarlAktie(" + kIsinB + ")"}));
    EXPECT_EQ(k->AktieMarkeretCount(), 0);

    k->FindAktie(kIsinA)->Genberegnes = 1;
    k->FindAktie(kIsinB)->Genberegnes = 1;
    // The text includes the argument, so only the call for A fails. A mark is removed only once
    // its call has succeeded, which keeps A and B due for a later run.
    calc.FailAt = "BeregnAarlAktie(" + kIsinA + ")";
    calc.Calls.clear();
    k->BeregnAarlAktieMarkerede();
    EXPECT_EQ(calc.Calls, Calls({"BeregnAarlAktie(" + kIsinA + ")"}));
    EXPECT_EQ(ui.CalcErrors.size(), 1u);
    EXPECT_EQ(k->FindAktie(kIsinA)->Genberegnes, 1);  // failed: still marked
    EXPECT_EQ(k->FindAktie(kIsinB)->Genberegnes, 1);  // not reached
}

TEST_F(KundeCalc, BeregnAarlObligationMarkeredeAndAlle) {
    BondOf(*k, kIsinA).Terminsdato(Day(1900, 1, 1));
    BondOf(*k, kIsinB).Terminsdato(Day(1900, 1, 1));
    // The second bond is still marked from being added. With one of two marked, the run names that
    // bond instead of calling for all.
    k->GetObligation(0)->Genberegnes = 0;
    k->BeregnAarlObligationMarkerede();
    k->BeregnAarlObligationAlle();
    k->BeregnAarlAktieAlle();
    // The log is not cleared between the three methods, so it shows one call from each. The two
    // Alle methods ignore the marks and pass an empty argument.
    EXPECT_EQ(calc.Calls, Calls({"BeregnAarlObligation(" + kIsinB + ")", "BeregnAarlObligation()",
                                 "BeregnAarlAktie()"}));
    calc.FailAt = "BeregnAarlAktie()";
    k->BeregnAarlAktieAlle();
    EXPECT_EQ(ui.CalcErrors, Calls({"DllBeregnAarlAktie()"}));
}

TEST_F(KundeCalc, BeregnNyeStykvaerdierAlleStopsAtAFailure) {
    ShareOf(*k, kIsinA).Noteret(nsNoteret);
    ShareOf(*k, kIsinB).Noteret(nsNoteret);
    ShareOf(*k, kIsinC).Noteret(nsNoteret);
    // The list order is C, A, B: C succeeds, A fails and B is never called.
    calc.FailAt = "BeregnNyeStykvaerdier(" + kIsinA + ")";
    k->BeregnNyeStykvaerdierAlle();
    EXPECT_EQ(calc.Calls, Calls({"BeregnNyeStykvaerdier(" + kIsinC + ")",
                                 "BeregnNyeStykvaerdier(" + kIsinA + ")"}));
    EXPECT_EQ(ui.CalcErrors.size(), 1u);
}

TEST_F(KundeCalc, BeregnObligationRenter) {
    BondOf(*k, kIsinA)
        .Terminsdato(Day(1900, 1, 1))
        .Bev(0, Day(2009, 1, 5), 1000)
        .PostType(ptKob)
        .Valoerdato(Day(2009, 1, 5) + 2)
        .Kurs(99);
    BondOf(*k, kIsinB)
        .Terminsdato(Day(1900, 1, 1))
        .Bev(1, Day(2009, 2, 5), 2000)
        .PostType(ptKob)
        .Valoerdato(Day(2009, 2, 5) + 2)
        .Kurs(99);
    calc.Handelsrente = 12.5;
    k->BeregnObligationRenter();
    // One interest call for each of the two movements, then the annual run for all bonds. The
    // service's 12.5 ends up in the movement itself.
    ASSERT_EQ(calc.Calls.size(), 3u);
    EXPECT_EQ(calc.Calls[2], "BeregnAarlObligation()");
    EXPECT_EQ(k->GetObligation(1)->GetBevagelse(0)->Handelsrente, 12.5);

    // A failing last step is not caught; a failing interest call is reported and ends the run.
    calc.FailAt = "BeregnAarlObligation()";
    EXPECT_THROW(k->BeregnObligationRenter(), std::runtime_error);
    EXPECT_TRUE(ui.CalcErrors.empty());

    // The failure is removed first, as the annual run would throw again. The clean run then
    // supplies the exact text of the first interest call, which serves as the next failure.
    calc.FailAt.clear();
    calc.Calls.clear();
    k->BeregnObligationRenter();
    calc.FailAt = calc.Calls[0];
    calc.Calls.clear();
    k->BeregnObligationRenter();
    // The first interest call fails, so neither the second movement nor the annual run is reached.
    EXPECT_EQ(calc.Calls.size(), 1u);
    EXPECT_EQ(ui.CalcErrors.size(), 1u);
}

// An editor's backup: copied deeply, the customer edited, then restored from the backup by a
// deep Assign. Nothing may point into the objects the restore replaced (AddressSanitizer
// watches this test).
TEST_F(KundeCalc, RestoredFromItsBackupValidatesAndCalculates) {
    TwoOfEach();
    k->GetPerson1().CprNr = "0101701234";
    k->GetPerson2().CprNr = "0202702345";
    auto backup = k->NewInstance(nullptr);
    backup->Assign(*k, true, 0, 0);

    // The edits touch both lists: a share is removed, another is added for owner 1, and a bond
    // movement is changed in place. The restore has to undo all three.
    TAktie* a = k->GetAktie(0);
    k->DeleteAktie(a);
    ShareOf(*k, kIsinC).Noteret(nsNoteret).Bev(1, Day(2006, 1, 1), 10).Nominel(1000).Kurs(150);
    k->GetObligation(1)->GetBevagelse(0)->NominelBelob = -5;
    k->Assign(*backup, true, 0, 0);
    // The backup is destroyed before the checks, so a pointer from the customer into the backup's
    // objects would show up as well.
    backup.reset();

    ASSERT_EQ(k->AktieCount(), 2);
    for (int i = 0; i < k->AktieCount(); ++i) {
        TAktie* s = k->GetAktie(i);
        // Each restored object must name its new parent: the share this customer, the movement and
        // the sale person their share.
        EXPECT_EQ(s->Owner(), k.get());
        EXPECT_EQ(s->GetBevagelse(0)->Owner(), s);
        EXPECT_EQ(s->GetSalgPerson(0)->Owner(), s);
    }
    EXPECT_EQ(k->GetObligation(1)->GetBevagelse(0)->GetNominel(), 1000);
    std::string message;
    std::int32_t field = 0;
    EXPECT_TRUE(k->Validate(nullptr, 0, true, 0, message, field)) << message;
    EXPECT_TRUE(k->Validate(nullptr, 1, true, 0, message, field)) << message;
    // Two shares and two bonds again: 2 * 2 + 1 calls for each sort, 10 in all.
    EXPECT_EQ(Run(true, 0, 0).size(), 10u);
    // Destroys the restored customer inside the test body, while the ports and fakes still exist.
    k.reset();
}

}  // namespace
}  // namespace lyro
