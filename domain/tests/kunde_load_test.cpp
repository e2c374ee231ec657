// The customer's load beyond its layouts: the two settings, the fix-ups after every load (limits
// without share, the question on faulty limits, the accrued interest of the bonds with the
// annual bond run, person 2 of companies), the share split question of files 200-299, and the
// obsolete fixed assets an older customer drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "domain/aktie.h"
#include "domain/calcservice.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/testing/domain_stored.h"
#include "domain/testing/oldfile_load.h"
#include "domain/testing/oldfiles.h"
#include "domain/testing/recording_calc.h"
#include "domain/testing/scripted_ui.h"
#include "domain/userinteraction.h"
#include "store/settings/readsetting.h"
#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "store/testing/storedcheck.h"
#include "store/util/port.h"

namespace lyro::kunde_load_test {
namespace {

using namespace lyro::testing::oldfiles;
using testing::RecordingCalcService;
using testing::ScriptedUserInteraction;

using lyro::testing::Stored;

void SetIgnoreAktieSplit(bool value) {
    WriteBoolToRegDB(0, RegDBAppKey("DefaultSetting"), "IgnoreAktieSplit", value);
}
bool IgnoreAktieSplit() {
    return ReadSettingBool(0, "DefaultSetting", "IgnoreAktieSplit", false);
}

// ---- Settings ----

TEST(CustomerLoadSettings, SplitSettingFalseEveryLoadLastVersionOnlyWhenZero) {
    const std::string general = RegDBAppKey("Generel");
    DeleteRegDBValue(0, general, "LastOpendFileVer");
    SetIgnoreAktieSplit(true);
    ASSERT_NE(LoadAt<TKunde>(300, Kunde(300)), nullptr);
    EXPECT_FALSE(IgnoreAktieSplit());
    EXPECT_EQ(ReadSettingInt(0, "Generel", "LastOpendFileVer", -1), 300);  // missing: written

    SetIgnoreAktieSplit(true);
    ASSERT_NE(LoadAt<TKunde>(680, Kunde(680)), nullptr);
    EXPECT_FALSE(IgnoreAktieSplit());
    EXPECT_EQ(ReadSettingInt(0, "Generel", "LastOpendFileVer", -1), 300);  // kept

    WriteIntToRegDB(0, general, "LastOpendFileVer", 0);
    ASSERT_NE(LoadAt<TKunde>(650, Kunde(650)), nullptr);
    EXPECT_EQ(ReadSettingInt(0, "Generel", "LastOpendFileVer", -1), 650);  // 0: written
}

// ---- Limits ----

TEST(CustomerLoadFixUps, LimitsOfSharesTheCustomerLacksAreDropped) {
    const Bytes all =
        AktieGranserAll({GransePrAktie(680, "DK0060534915", 0, {GranseObj(680, 1, 2, 3)}),
                         GransePrAktie(680, "ZZ999999999", 0, {GranseObj(680, 1, 2, 3)}),
                         GransePrAktie(680, "DK0010274414", 0, {GranseObj(680, 4, 5, 6)})},
                        {HeaderDato(38717)});
    auto k = LoadAt<TKunde>(680, Kunde(680, KundeSample(), {Aktie(680)}, {}, all));
    ASSERT_NE(k, nullptr);
    const TAktieGranserAll* entry = k->GetGraenser().GetAktieGraenseAll(0);
    ASSERT_EQ(entry->AktieGranserCount(), 1);
    EXPECT_EQ(entry->GetAktieGranser(0)->Isin, "DK0010274414");

    // The oldest files number share and limit alike, so the limit stays.
    PaperSample p;
    p.OldNumber = 1234567;
    const Bytes oldAll = AktieGranserAll(
        {GransePrAktie(150, "", 1234567, {GranseObj(150, 7, 8, 0)})}, {HeaderDato(38717)});
    auto old = LoadAt<TKunde>(150, Kunde(150, KundeSample(), {Aktie(150, {}, {}, p)}, {}, oldAll));
    ASSERT_NE(old, nullptr);
    ASSERT_EQ(old->AktieCount(), 1);
    EXPECT_EQ(old->GetAktie(0)->FondsKode, "DK0012345675");
    ASSERT_EQ(old->GetGraenser().GetAktieGraenseAll(0)->AktieGranserCount(), 1);
    EXPECT_EQ(old->GetGraenser().GetAktieGraenseAll(0)->GetAktieGranser(0)->Isin, "DK0012345675");
}

TEST(CustomerLoadFixUps, FaultyLimitsAreRefilledOnlyAfterYes) {
    const char* question =
        "Kurserne vedr. aktieavanceberegningen er desværre fejlbehæftede i denne kundefil, "
        "hvilket kan medføre fejl i programmet. Ønskes disse kurser genudfyldt?\r\n\r\nI så fald "
        "vil problemet være løst. Dog skal man være opmærksom på at eventuelle manuelt indtastede "
        "ekstra kurser (under menuen 'Rediger', 'Aktie' og 'Ekstra kurser') vil blive slettet.Så "
        "mange som muligt vil blive genudfyldt automatisk med de indtastede kurser fra bevægelser "
        "og årlige oplysninger.";
    // Two dates; one share limit with a value for each, one with a single value.
    PaperSample second;
    second.FondsKode = "DK0060534915";
    const Bytes uneven = AktieGranserAll(
        {GransePrAktie(680, "DK0010274414", 0, {GranseObj(680, 1, 2, 3), GranseObj(680, 1, 2, 3)}),
         GransePrAktie(680, "DK0060534915", 0, {GranseObj(680, 1, 2, 3)})},
        {HeaderDato(38352), HeaderDato(38717)});
    const Bytes bytes =
        Kunde(680, KundeSample(), {Aktie(680), Aktie(680, {}, {}, second)}, {}, uneven);
    for (int answer : {mrYes, mrNo}) {
        SCOPED_TRACE(answer);
        ScriptedUserInteraction ui;
        ui.Answers = {answer};
        ScopedPort<UserInteraction> port(&ui);
        auto k = LoadAt<TKunde>(680, bytes);
        ASSERT_NE(k, nullptr);
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_EQ(ui.Messages[0].Text, question);
        EXPECT_EQ(ui.Messages[0].Type, mtWarning);
        EXPECT_EQ(ui.Messages[0].Buttons, mbYes | mbNo);
        EXPECT_EQ(k->GetGraenser().AktieGraenseAllCount(), answer == mrYes ? 0 : 1);
        EXPECT_EQ(k->GetGraenser().Owner(), k.get());
    }
    // Even limits ask nothing.
    ScriptedUserInteraction ui;
    ScopedPort<UserInteraction> port(&ui);
    ASSERT_NE(LoadAt<TKunde>(680, Kunde(680)), nullptr);
    EXPECT_TRUE(ui.Messages.empty());
}

// ---- Bonds: accrued interest and the annual run ----

// Two bonds: the first with a movement to compute (1000) and one entered by hand, the second
// with one to compute (2000).
Bytes CustomerWithBonds() {
    auto k = TBusinessObj::Create<TKunde>(nullptr);
    for (const char* isin : {"DK0009922320", "DK0009923138"}) {
        auto o = k->NewObligation();
        o->FondsKode = isin;
        o->AnlagAktivType = atObligation;
        for (double nominel :
             isin[11] == '0' ? std::vector<double>{1000, 1500} : std::vector<double>{2000}) {
            auto m = o->NewBevagelseObligation();
            m->NominelBelob = nominel;
            m->Dato = 38000 + nominel;
            m->Valoerdato = m->Dato + 2;
            m->Handelsrente = 7;
            m->HandelsrenteManuel = nominel == 1500 ? 1 : 0;
            o->AddBevagelse(std::move(m));
        }
        k->AddObligation(std::move(o));
    }
    return Stored(*k);
}

// The calls by name (up to the argument list).
std::vector<std::string> CallNames(const std::vector<std::string>& calls) {
    std::vector<std::string> names;
    for (const std::string& c : calls) names.push_back(c.substr(0, c.find('(')));
    return names;
}

TEST(CustomerLoadFixUps, AccruedInterestBondByBondThenTheAnnualRun) {
    const Bytes bytes = CustomerWithBonds();
    RecordingCalcService calc;
    calc.Handelsrente = 12.5;
    ScriptedUserInteraction ui;
    ScopedPort<CalcService> calcPort(&calc);
    ScopedPort<UserInteraction> uiPort(&ui);
    auto k = LoadAt<TKunde>(680, bytes);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(
        CallNames(calc.Calls),
        (std::vector<std::string>{"BeregnObligationBevHandelsrente", "BeregnAarlObligation",
                                  "BeregnObligationBevHandelsrente", "BeregnAarlObligation"}));
    EXPECT_EQ(calc.Calls[1], "BeregnAarlObligation()");  // all bonds
    EXPECT_EQ(calc.Kunder[1], k.get());                  // of the customer loaded
    const TObligation* first = k->GetObligation(0);
    EXPECT_EQ(first->GetBevagelse(0)->Handelsrente, 12.5);
    EXPECT_EQ(first->GetBevagelse(1)->Handelsrente, 7);  // entered by hand
    EXPECT_EQ(k->GetObligation(1)->GetBevagelse(0)->Handelsrente, 12.5);

    // A failing interest is reported and the load goes on.
    RecordingCalcService failing;
    failing.Handelsrente = 12.5;
    failing.FailAt = calc.Calls[0];
    ScopedPort<CalcService> failingPort(&failing);
    k = LoadAt<TKunde>(680, bytes);
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(ui.CalcErrors.size(), 1u);
    EXPECT_EQ(k->GetObligation(0)->GetBevagelse(0)->Handelsrente, 7);  // as stored
    EXPECT_EQ(k->GetObligation(1)->GetBevagelse(0)->Handelsrente, 12.5);
    EXPECT_EQ(failing.Calls.size(), calc.Calls.size());

    // A failing annual run ends the calculation, not the load: the customer was read whole,
    // and the failure is kept for the reader to name (nothing is shown while the file is read).
    RecordingCalcService annual;
    annual.FailAt = "BeregnAarlObligation()";
    ScopedPort<CalcService> annualPort(&annual);
    ui.CalcErrors.clear();
    k = LoadAt<TKunde>(680, bytes);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(CallNames(annual.Calls), (std::vector<std::string>{"BeregnObligationBevHandelsrente",
                                                                 "BeregnAarlObligation"}));
    EXPECT_TRUE(ui.CalcErrors.empty());
    ASSERT_TRUE(k->LoadCalcFailure);
    try {
        std::rethrow_exception(k->LoadCalcFailure);
    } catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), "DllBeregnAarlObligation()");
    }
    EXPECT_EQ(k->ObligationCount(2), 2);
}

// A bond movement dated before the calculation's first day (0, 31-12-1899) is named as the
// customer is loaded and nothing of the bonds is computed: neither the annual run nor that
// movement's interest. The other movements' interest is.
TEST(CustomerLoadFixUps, ABondDatedBeforeTheCalculationsFirstDayIsNamedNotComputed) {
    for (const double early : {0.0, 1.0, 1.5}) {
        SCOPED_TRACE(early);
        auto k = TBusinessObj::Create<TKunde>(nullptr);
        auto o = k->NewObligation();
        o->FondsKode = "DK0009922320";
        for (const double dato : {early, 38000.0}) {
            auto m = o->NewBevagelseObligation();
            m->NominelBelob = 1000;
            m->Dato = dato;
            m->Valoerdato = dato + 2;
            o->AddBevagelse(std::move(m));
        }
        k->AddObligation(std::move(o));
        const Bytes bytes = Stored(*k);
        RecordingCalcService calc;
        ScriptedUserInteraction ui;
        ScopedPort<CalcService> calcPort(&calc);
        ScopedPort<UserInteraction> uiPort(&ui);
        auto loaded = LoadAt<TKunde>(680, bytes);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(CallNames(calc.Calls),
                  std::vector<std::string>{"BeregnObligationBevHandelsrente"});
        EXPECT_FALSE(loaded->LoadCalcFailure);
        ASSERT_EQ(ui.Messages.size(), 1u);
        EXPECT_NE(ui.Messages[0].Text.find("Obligation med ISIN-koden: DK0009922320"),
                  std::string::npos);
        EXPECT_NE(ui.Messages[0].Text.find("beregnes ikke, før datoen er rettet."),
                  std::string::npos);
    }
}

// The annual run of a load is for the customer it loads, also when no movement's interest is
// computed (all typed in, a bond without movements); without bonds nothing is called.
TEST(CustomerLoadFixUps, TheLoadCalculatesForTheCustomerItLoads) {
    auto customer = [](bool bond, bool movement, bool typed) {
        auto k = TBusinessObj::Create<TKunde>(nullptr);
        auto a = k->NewAktie();
        a->FondsKode = "DK0010244425";
        k->AddAktie(std::move(a));
        if (bond) {
            auto o = k->NewObligation();
            o->FondsKode = "DK0009922320";
            if (movement) {
                auto m = o->NewBevagelseObligation();
                m->NominelBelob = 1000;
                m->Dato = 38000;
                m->Handelsrente = 7;
                m->HandelsrenteManuel = typed ? 1 : 0;
                o->AddBevagelse(std::move(m));
            }
            k->AddObligation(std::move(o));
        }
        return Stored(*k);
    };
    struct Case {
        const char* what;
        Bytes bytes;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"no bonds", customer(false, false, false), {}},
        {"interest typed in", customer(true, true, true), {"BeregnAarlObligation"}},
        {"a bond without movements", customer(true, false, false), {"BeregnAarlObligation"}},
        {"interest computed",
         customer(true, true, false),
         {"BeregnObligationBevHandelsrente", "BeregnAarlObligation"}},
    };
    ScriptedUserInteraction ui;
    ScopedPort<UserInteraction> uiPort(&ui);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingCalcService calc;
        ScopedPort<CalcService> port(&calc);
        auto k = LoadAt<TKunde>(680, c.bytes);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(CallNames(calc.Calls), c.calls);
        if (c.calls.empty()) continue;
        EXPECT_EQ(calc.Kunder.back(), k.get());
        // A failing annual run is kept, not thrown.
        calc.FailAt = "BeregnAarlObligation()";
        k = LoadAt<TKunde>(680, c.bytes);
        ASSERT_NE(k, nullptr);
        EXPECT_TRUE(k->LoadCalcFailure);
    }
    EXPECT_TRUE(ui.CalcErrors.empty());
}

// ---- Person 2 of companies ----

// Share A: person 1 buys 10, person 2 buys 5 and sells 8; share B: person 2 buys 3 only.
Bytes CustomerWithPerson2Sale(std::uint8_t beskatning, std::uint8_t civilstand) {
    auto k = TBusinessObj::Create<TKunde>(nullptr);
    k->Beskatning = beskatning;
    k->Civilstand = civilstand;
    struct Move {
        std::uint8_t ejer;
        double antal;
    };
    auto share = [&](const char* isin, std::vector<Move> moves) {
        auto a = k->NewAktie();
        a->FondsKode = isin;
        a->AnlagAktivType = atAktie;
        double dato = 38000;
        for (const Move& mv : moves) {
            auto m = a->NewBevagelseAktie();
            m->Ejer = mv.ejer;
            m->Dato = dato++;
            m->Antal = m->AntalStyk = mv.antal;
            m->NominelBelob = mv.antal * 100;
            m->PostType = mv.antal < 0 ? ptSalg : ptKob;
            a->AddBevagelse(std::move(m));
        }
        k->AddAktie(std::move(a));
    };
    share("DK0010274414", {{0, 10}, {1, 5}, {1, -8}});
    share("DK0060534915", {{1, 3}});
    return Stored(*k);
}

TEST(CustomerLoadFixUps, ACompanyLosesPerson2WhenItsHoldingTurnsNegative) {
    struct Case {
        std::uint8_t beskatning, civilstand;
        bool cleared;
    };
    for (const Case& c : {Case{bSelskab, 0, true}, Case{bPerson, 1, true}, Case{bPerson, 0, false},
                          Case{bPerson, 2, false}}) {
        SCOPED_TRACE(std::to_string(c.beskatning) + "/" + std::to_string(c.civilstand));
        auto k = LoadAt<TKunde>(680, CustomerWithPerson2Sale(c.beskatning, c.civilstand));
        ASSERT_NE(k, nullptr);
        ASSERT_EQ(k->AktieCount(), c.cleared ? 1 : 2);
        EXPECT_EQ(k->GetAktie(0)->BevagelseCount(2), c.cleared ? 1 : 3);
        EXPECT_EQ(k->GetAktie(0)->BevagelseCountForPerson(1), c.cleared ? 0 : 2);
    }
}

// ---- The split question of files 200-299 ----

// The dialog as the windows would answer it: choice 0 adds the missing split movement (dated
// just before the movement asked about, with its unit size).
class SplitDialog : public ScriptedUserInteraction {
  public:
    AktieSplitAnswer ShowAktieSplit(TAktie& aktie, std::uint8_t owner, int index) override {
        const AktieSplitAnswer answer =
            ScriptedUserInteraction::ShowAktieSplit(aktie, owner, index);
        if (answer.Ok && answer.Choice == 0) {
            const TBevagelse* asked = aktie.GetBevagelseForPerson(owner, index);
            auto split = aktie.NewBevagelseAktie();
            split->Ejer = owner;
            split->PostType = ptAktiesplit;
            split->Dato = asked->Dato - 0.5;
            split->Stykstoerrelse = static_cast<const TBevagelseAktie*>(asked)->Stykstoerrelse;
            aktie.AddBevagelse(std::move(split));
        }
        return answer;
    }
};

// Person 1's purchases with unit sizes 100, 50 and 25 (the second may be bonus shares).
Bytes ShareWithSizes(std::int32_t v, bool bonus = false) {
    std::vector<Bytes> moves;
    double dato = 38000;
    for (double size : {100.0, 50.0, 25.0}) {
        ShareMovementSample m;
        m.Ejer = 0;
        m.Dato = dato;
        m.Stykstoerrelse = size;
        if (bonus && size == 50) {
            m.Aktietype = aktFondsAktie;
            m.Count = 0;
            m.Omkostninger = 0;
        }
        moves.push_back(BevagelseAktie(v, m));
        dato += 100;
    }
    return Aktie(v, moves, {});
}

std::vector<int> SplitIndexes(const ScriptedUserInteraction& ui) {
    std::vector<int> indexes;
    for (const auto& call : ui.SplitCalls) indexes.push_back(call.Index);
    return indexes;
}

TEST(ShareSplitQuestion, ScriptedChoices) {
    struct Case {
        const char* what;
        int choice;
        std::vector<int> asked;
        int movements;
        bool ignoreAll;
    };
    // Creating a split lengthens the walk: the third purchase is reached only because the
    // count is read anew.
    for (const Case& c : {Case{"create the split", 0, {1, 3}, 5, false},
                          Case{"ignore this split", 1, {1, 2}, 3, false},
                          Case{"ignore every split", 2, {1}, 3, true}}) {
        SCOPED_TRACE(c.what);
        SetIgnoreAktieSplit(false);
        SplitDialog ui;
        ui.SplitAnswers = {{true, c.choice}, {true, c.choice}, {true, c.choice}};
        ScopedPort<UserInteraction> port(&ui);
        auto a = LoadAt<TAktie>(250, ShareWithSizes(250));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(SplitIndexes(ui), c.asked);
        for (const auto& call : ui.SplitCalls) EXPECT_EQ(call.Owner, 0);
        EXPECT_EQ(a->BevagelseCount(2), c.movements);
        EXPECT_EQ(IgnoreAktieSplit(), c.ignoreAll);
    }
}

TEST(ShareSplitQuestion, WhenNotToAsk) {
    // Bonus shares without count and costs bring the new size themselves.
    SetIgnoreAktieSplit(false);
    SplitDialog ui;
    ScopedPort<UserInteraction> port(&ui);
    ASSERT_NE(LoadAt<TAktie>(250, ShareWithSizes(250, true)), nullptr);
    EXPECT_EQ(SplitIndexes(ui), std::vector<int>{2});
    // Only files of 200-299, and not once every split is ignored.
    for (std::int32_t v : {199, 300}) {
        ui.SplitCalls.clear();
        ASSERT_NE(LoadAt<TAktie>(v, ShareWithSizes(v)), nullptr);
        EXPECT_TRUE(ui.SplitCalls.empty()) << v;
    }
    SetIgnoreAktieSplit(true);
    ui.SplitCalls.clear();
    ASSERT_NE(LoadAt<TAktie>(299, ShareWithSizes(299)), nullptr);
    EXPECT_TRUE(ui.SplitCalls.empty());
    // A cancelled dialog (or none installed) is not OK: nothing is written.
    SetIgnoreAktieSplit(false);
    ScopedPort<UserInteraction> none(nullptr);
    ASSERT_NE(LoadAt<TAktie>(200, ShareWithSizes(200)), nullptr);
    EXPECT_FALSE(IgnoreAktieSplit());
}

TEST(ShareSplitQuestion, IgnoringEverySplitSilencesTheRestOfTheCustomer) {
    SplitDialog ui;
    ui.SplitAnswers = {{true, 2}};
    ScopedPort<UserInteraction> port(&ui);
    auto k =
        LoadAt<TKunde>(250, Kunde(250, KundeSample(), {ShareWithSizes(250), ShareWithSizes(250)}));
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(ui.SplitCalls.size(), 1u);
    EXPECT_TRUE(IgnoreAktieSplit());
}

// ---- Obsolete fixed assets ----

TEST(CustomerLoadFixUps, FixedAssetsOfOlderFilesAreDropped) {
    KundeSample withAsset;
    withAsset.Anlaeg = {DriftsAnlagOld(600), Biz(16900, "TEjendomOld") +
                                                 ObsoletePrefix(16900, 600) +
                                                 Emit(LayoutAt(EjendomRows(), 600))};
    auto k = LoadAt<TKunde>(600, Kunde(600, withAsset, {Aktie(600)}, {Obligation(600)}));
    auto plain = LoadAt<TKunde>(600, Kunde(600, KundeSample(), {Aktie(600)}, {Obligation(600)}));
    ASSERT_TRUE(k && plain);
    EXPECT_EQ(k->AktieCount(), 1);
    EXPECT_EQ(k->ObligationCount(2), 1);
    // Saved, it holds nothing of them: the same bytes as the customer without them.
    EXPECT_EQ(Stored(*k), Stored(*plain));
    auto again = LoadAt<TKunde>(680, Stored(*k));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->SameAs(*plain, true, 0, 0));
}

}  // namespace
}  // namespace lyro::kunde_load_test
