// The exact library calls of each share operation, against the fake library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "store/settings/regini.h"
#include "store/settings/sysregi.h"
#include "store/testing/settings_fixture.h"
#include "store/testing/tempdir.h"
#include "support/calldll_fixture.h"

namespace lyro::testing {
namespace {

using Calls = std::vector<std::string>;

class Sequence : public CallDllTest {
  protected:
    // One share with two movements of person 1 and annual records of 2008 (before the share's
    // first year, counted but not sent) and 2009.
    TAktie& OneShare() {
        TAktie& a = ShareOf(*kunde, "DK0010244425").Navn("Aktie");
        ShareOf(a).Bev(0, Day(2009, 3, 1), 100).Kurs(150);
        ShareOf(a).Bev(0, Day(2009, 6, 1), -40).Kurs(180);
        ShareOf(a).AarligUltimo(2008);
        ShareOf(a).AarligUltimo(2009);
        return a;
    }
    const Calls kShareIn = {
        "_PrepareOverFoersel_TAktier(1,1,0,1012009,31122009,0)",
        "_OverFoer_TAktieRec(0)",
        "_OverFoer_TBevagelseAktRec(0,0)",
        "_OverFoer_TBevagelseAktRec(1,0)",
        "_OverFoer_TAarligOplAktRec(0,0)",
    };
    // A limit record of the first share with the one date 31-12-2005 on the customer, which
    // the fake's limit check gives back in the same shape, so later cycles send the same limits.
    void LimitsGivenBack() {
        AddGraenser(*kunde, 1, {"DK0010244425"}, {Day(2005, 12, 31)});
        FakeGraense g;
        std::memcpy(g.Rec.AktFond, "DK0010244425", 13);
        g.Rec.NGrDato = 1;
        g.Values.resize(1);
        std::memcpy(g.Values[0].GraenseDato.Tekst, "31122005", 9);
        fake.Graenser = {{g}};
    }
    static Calls Join(std::initializer_list<Calls> parts) {
        Calls all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    }
};

TEST_F(Sequence, EachShareOperationRunsOneCycleOfKindOne) {
    TAktie& a = OneShare();
    LimitsGivenBack();
    TDekStatusAktieOutput status{};
    TDekOvsKursOvsNomNoteOutput ovs{};
    TDekRegnskabNoteROOutput note{};
    TDekTotalOvsOutput total{};
    const Calls limitsIn = {"_OverFoer_TGraensePerson(0,1)", "_OverFoer_TGraenseRec(0,0)",
                            "_OverFoer_TGranseVardiRec(0,0,0)"};
    struct Case {
        const char* name;
        std::function<void()> run;
        Calls expected;
    };
    const std::vector<Case> cases = {
        {"BeregnAarlAktie", [&] { dll.BeregnAarlAktie(*kunde, ""); },
         Join({{"_CreateGlobals(1)"},
               kShareIn,
               limitsIn,
               {"_BeregnAarlAktie(1)", "_Count_AarligOplAkt(0)", "_FreeGlobals(1)"}})},
        {"BeregnAarlAktie one", [&] { dll.BeregnAarlAktie(*kunde, "DK0010244425"); },
         Join({{"_CreateGlobals(1)"},
               kShareIn,
               limitsIn,
               {"_BeregnAarlAktie(1)", "_Count_AarligOplAkt(0)", "_FreeGlobals(1)"}})},
        {"BeregnGranseKontrol", [&] { dll.BeregnGranseKontrol(*kunde); },
         Join({{"_CreateGlobals(1)"},
               kShareIn,
               limitsIn,
               {"_BeregnGranseKontrol(1)", "_Modtag_TGraensePerson(0)", "_Modtag_TGraenseRec(0,0)",
                "_Modtag_TGranseVardiRec(0,0,0)", "_FreeGlobals(1)"}})},
        {"BeregnAvanceAktie", [&] { dll.BeregnAvanceAktie(*kunde, true); },
         Join({{"_CreateGlobals(1)"},
               kShareIn,
               limitsIn,
               {"_BeregnAktieAvance(1,0,0,0)", "_Count_SalgsLinier(0,0)", "_Count_SalgsLinier(1,0)",
                "_Modtag_AktieAvanceSkatFelter()", "_FreeGlobals(1)"}})},
        {"BeregnSimAvance", [&] { dll.BeregnSimAvance(*kunde, 0); },
         Join({{"_CreateGlobals(1)"},
               kShareIn,
               limitsIn,
               {"_BeregnSimAvance(0,1,0)", "_Count_AarligOplAkt(0)", "_Count_SalgsLinier(0,0)",
                "_Count_SalgsLinier(1,0)", "_FreeGlobals(1)"}})},
        {"BeregnNyeStykvaerdier",
         [&] {
             fake.NyeStykvaerdier = {100, -40};
             dll.BeregnNyeStykvaerdier(*kunde, "DK0010244425");
         },
         Join({{"_CreateGlobals(1)"},
               kShareIn,
               {"_BeregnNyeStykvaerdier()", "_Modtag_NyeStykvaerdier(0)",
                "_Modtag_NyeStykvaerdier(1)", "_FreeGlobals(1)"}})},
        {"BeregnStatusAktie", [&] { dll.BeregnStatusAktie(*kunde, a, status); },
         Join({{"_CreateGlobals(1)"}, kShareIn, {"_BeregnStatusAktie(0)", "_FreeGlobals(1)"}})},
        {"BeregnOvsOgNoteAktie",
         [&] {
             kunde->Regnskabsprincip = 3;
             dll.BeregnOvsOgNoteAktie(*kunde, a, ovs);
         },
         Join(
             {{"_CreateGlobals(1)"}, kShareIn, {"_BeregnOvsOgNoteAktie(0,3)", "_FreeGlobals(1)"}})},
        {"BeregnNoteRegnskabAktie",
         [&] {
             kunde->VurderingFast = 1;
             kunde->VrdiansSlutkurs = 0;
             kunde->PrincipGns = 1;
             dll.BeregnNoteRegnskabAktie(*kunde, a, note);
         },
         Join({{"_CreateGlobals(1)"},
               kShareIn,
               {"_BeregnNoteRegnskabAktie(0,1,0,1)", "_FreeGlobals(1)"}})},
        {"BeregnTotalOvsAktie", [&] { dll.BeregnTotalOvsAktie(*kunde, a, total); },
         Join({{"_CreateGlobals(1)"}, kShareIn, {"_BeregnTotalOvsAktie(0)", "_FreeGlobals(1)"}})},
        {"TestOverfoersel", [&] { dll.TestOverfoersel(*kunde); },
         Join({{"_CreateGlobals(1)"}, kShareIn, {"_FreeGlobals(1)"}})},
    };
    for (const auto& c : cases) {
        fake.Calls.clear();
        c.run();
        EXPECT_EQ(fake.Calls, c.expected) << c.name;
    }
}

// The reports reach the per-paper overviews and notes through the calculation service the
// wrapper installs: the same one cycle per paper as the wrapper's own calls.
TEST_F(Sequence, PerPaperOverviewsAndNotesGoThroughTheCalculationService) {
    TAktie& a = OneShare();
    ScopedCallDll installed(dll);
    TDekTotalOvsOutput total{};
    TDekRegnskabNoteROOutput note{};
    Calc().BeregnTotalOvsAktie(*kunde, a, total);
    EXPECT_EQ(
        fake.Calls,
        Join({{"_CreateGlobals(1)"}, kShareIn, {"_BeregnTotalOvsAktie(0)", "_FreeGlobals(1)"}}));
    fake.Calls.clear();
    Calc().BeregnNoteRegnskabAktie(*kunde, a, note);
    EXPECT_EQ(fake.CountOf("_BeregnNoteRegnskabAktie"), 1);
    EXPECT_EQ(fake.CountOf("_FreeGlobals"), 1);
}

TEST_F(Sequence, EnsureGraenserRunsItsOwnLimitCycleBeforeTheOperationCreates) {
    OneShare();
    ASSERT_EQ(kunde->GetGraenser().AktieGraenseAllCount(), 0);
    dll.BeregnAvanceAktie(*kunde, false);
    const Calls expected = Join({
        {"_CreateGlobals(1)"},
        kShareIn,
        {"_BeregnGranseKontrol(1)", "_Modtag_TGraensePerson(0)", "_FreeGlobals(1)"},
        {"_CreateGlobals(1)"},
        kShareIn,
        // The limit check left an empty entry for person 1, which is sent.
        {"_OverFoer_TGraensePerson(0,0)", "_BeregnAktieAvance(1,0,0,0)", "_Count_SalgsLinier(0,0)",
         "_Count_SalgsLinier(1,0)", "_FreeGlobals(1)"},
    });
    EXPECT_EQ(fake.Calls, expected);
}

TEST_F(Sequence, CustomerWithoutSharesAnnouncesNoneAndComputesNoLimits) {
    EXPECT_EQ(dll.BeregnGranseKontrol(*kunde), 0);
    EXPECT_EQ(fake.Calls,
              (Calls{"_CreateGlobals(1)", "_PrepareOverFoersel_TAktier(0,1,0,1012009,31122009,0)",
                     "_FreeGlobals(1)"}));
}

TEST_F(Sequence, UnknownIsinAnnouncesOneShareAndSendsNone) {
    OneShare();
    dll.BeregnNyeStykvaerdier(*kunde, "DK999");
    EXPECT_EQ(fake.Calls,
              (Calls{"_CreateGlobals(1)", "_PrepareOverFoersel_TAktier(1,1,0,1012009,31122009,0)",
                     "_BeregnNyeStykvaerdier()", "_FreeGlobals(1)"}));
    // The code must match exactly.
    fake.Calls.clear();
    dll.BeregnNyeStykvaerdier(*kunde, "dk0010244425");
    EXPECT_EQ(fake.CountOf("_OverFoer_TAktieRec"), 0);
}

TEST_F(Sequence, NoAutoMemMakesNoCreateOrFree) {
    OneShare();
    AddGraenser(*kunde, 1, {}, {});
    AutoLibraryMemory = 0;
    dll.BeregnAarlAktie(*kunde, "");
    dll.BeregnGranseKontrol(*kunde);
    EXPECT_EQ(fake.CountOf("_CreateGlobals"), 0);
    EXPECT_EQ(fake.CountOf("_FreeGlobals"), 0);
    EXPECT_EQ(fake.CountOf("_BeregnAarlAktie"), 1);
    EXPECT_EQ(fake.CountOf("_BeregnGranseKontrol"), 1);
}

TEST_F(Sequence, LimitsGoForPersonTwoOnlyWhenCohabiting) {
    OneShare();
    AddGraenser(*kunde, 2, {"DK0010244425"}, {Day(2004, 12, 31), Day(2005, 12, 31)});
    for (std::uint8_t civilstand : {0, 1, 2}) {
        kunde->Civilstand = civilstand;
        fake.Calls.clear();
        dll.BeregnGranseKontrol(*kunde);
        const int persons = civilstand == 2 ? 2 : 1;
        EXPECT_EQ(fake.CountOf("_OverFoer_TGraensePerson"), persons) << int(civilstand);
        EXPECT_EQ(fake.CountOf("_OverFoer_TGranseVardiRec"), 2 * persons);
        EXPECT_EQ(fake.CountOf("_Modtag_TGraensePerson"), persons);
        EXPECT_EQ(kunde->GetGraenser().AktieGraenseAllCount(), persons);
        // The read-back rebuilt the (empty) limits; restore two persons for the next round.
        kunde->GetGraenser().Clear();
        AddGraenser(*kunde, 2, {"DK0010244425"}, {Day(2004, 12, 31), Day(2005, 12, 31)});
    }
}

TEST_F(Sequence, PerShareFigureWithoutMovementOfTheSelectedPersonCallsNothing) {
    TAktie& a = ShareOf(*kunde, "DK0010244425").Navn("Aktie");
    ShareOf(a).Bev(1, Day(2009, 3, 1), 100).Kurs(150);  // person 2 only
    kunde->PersonValgt = 0;
    TDekStatusAktieOutput status{};
    status.Nominel = 12.5;
    TDekTotalOvsOutput total{};
    total.KursPrimo = 7;
    TDekOvsKursOvsNomNoteOutput ovs{};
    ovs.NotePrimo = 3;
    TDekRegnskabNoteROOutput note{};
    note.AnsPrimo = 4;
    dll.BeregnStatusAktie(*kunde, a, status);
    dll.BeregnOvsOgNoteAktie(*kunde, a, ovs);
    dll.BeregnNoteRegnskabAktie(*kunde, a, note);
    dll.BeregnTotalOvsAktie(*kunde, a, total);
    EXPECT_TRUE(fake.Calls.empty());
    EXPECT_EQ(Val(status.Nominel), 12.5);
    EXPECT_EQ(Val(total.KursPrimo), 7);
    EXPECT_EQ(Val(ovs.NotePrimo), 3);
    EXPECT_EQ(Val(note.AnsPrimo), 4);
    // Person 2 selected: the figure is computed into the caller's record.
    kunde->PersonValgt = 1;
    fake.StatusAktie.Nominel = 99;
    dll.BeregnStatusAktie(*kunde, a, status);
    EXPECT_EQ(Val(status.Nominel), 99);
    EXPECT_EQ(fake.Calls.back(), "_FreeGlobals(1)");
    EXPECT_EQ(fake.CountOf("_BeregnStatusAktie"), 1);
}

TEST_F(Sequence, ShareIndexesFollowListOrderAndAnnualRowsBeforeTheFirstYearAreSkipped) {
    TAktie& b = ShareOf(*kunde, "DK0060534915").Navn("Aktie");
    TAktie& a = ShareOf(*kunde, "DK0010244425").Navn("Aktie");
    ShareOf(a).Bev(0, Day(2008, 5, 1), 10).Kurs(100);
    ShareOf(b).Bev(1, Day(2009, 5, 1), 10).Kurs(100);
    ShareOf(a).AarligUltimo(2007);
    ShareOf(a).AarligUltimo(2008);
    ShareOf(a).AarligUltimo(2009);
    ShareOf(b).AarligUltimo(2008);
    ShareOf(b).AarligUltimo(2009);
    AddGraenser(*kunde, 1, {}, {});
    dll.TestOverfoersel(*kunde);
    // The list is sorted by ISIN: DK001 is share 0, DK006 share 1.
    const auto sent = fake.SentOf("_OverFoer_TAktieRec");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_STREQ(sent[0].As<TDekAktieRec>().AktFond, "DK0010244425");
    EXPECT_EQ(Val(sent[0].As<TDekAktieRec>().NAarl), 3);
    EXPECT_EQ(fake.CountOf("_OverFoer_TAarligOplAktRec"), 3);
    const auto rows = fake.SentOf("_OverFoer_TAarligOplAktRec");
    EXPECT_EQ(Val(rows[0].As<TDekAarligOplAktieRec>().Aar), 2008);  // share 0, row k 0
    EXPECT_EQ(Val(rows[1].As<TDekAarligOplAktieRec>().Aar), 2009);  // share 0, row k 1
    EXPECT_EQ(Val(rows[2].As<TDekAarligOplAktieRec>().Aar), 2009);  // share 1, row k 0
    const Calls expectedRows = {"_OverFoer_TAarligOplAktRec(0,0)",
                                "_OverFoer_TAarligOplAktRec(1,0)",
                                "_OverFoer_TAarligOplAktRec(0,1)"};
    Calls actualRows;
    for (const auto& c : fake.Calls)
        if (c.rfind("_OverFoer_TAarligOplAktRec", 0) == 0) actualRows.push_back(c);
    EXPECT_EQ(actualRows, expectedRows);
}

}  // namespace
}  // namespace lyro::testing

namespace lyro::testing {
namespace {

TEST_F(Sequence, ArgumentsComeFromTheBoundCustomer) {
    TAktie& a = OneShare();
    AddGraenser(*kunde, 2, {}, {});
    kunde->Civilstand = 2;
    kunde->GiftHeleAaret = 1;
    kunde->PersonValgt = 1;
    kunde->BeregnFraDato = Day(2008, 3, 1);
    kunde->BeregnTilDato = Day(2009, 12, 31);
    kunde->StartDato = Day(2008, 7, 1);
    kunde->SlutDato = Day(2009, 6, 30);
    dll.BeregnAvanceAktie(*kunde, false);
    EXPECT_EQ(fake.Calls[1], "_PrepareOverFoersel_TAktier(1,1,1,1072008,30062009,0)");
    EXPECT_EQ(std::count(fake.Calls.begin(), fake.Calls.end(), "_BeregnAktieAvance(2,1,2008,2009)"),
              1);
    EXPECT_EQ(Val(fake.SentOf("_OverFoer_TAktieRec")[0].As<TDekAktieRec>().FraAar), 2008);
    // The per-share figures follow the selected person.
    ShareOf(a).Bev(1, Day(2009, 4, 1), 5).Kurs(150);
    TDekTotalOvsOutput total{};
    dll.BeregnTotalOvsAktie(*kunde, a, total);
    EXPECT_EQ(std::count(fake.Calls.begin(), fake.Calls.end(), "_BeregnTotalOvsAktie(1)"), 1);
}

// The limit check and the gains of one command send the same shares: while the shares are
// kept, each is built once and sent again byte for byte as built; a share whose movements,
// annual rows or modified prices are no longer as counted, and every share after the keeping,
// is built afresh.
class KeptTransfers : public Sequence {
  protected:
    // Two shares, the first with two movements and annual rows (one before its first year),
    // the second with one movement; a limit record, so both cycles send the limits too.
    void TwoShares() {
        OneShare();
        TAktie& b = ShareOf(*kunde, "DK0060534915").Navn("Anden");
        ShareOf(b).Bev(0, Day(2009, 2, 2), 50).Kurs(90);
        LimitsGivenBack();
    }
    // The calls and the bytes of every record sent by the limit check and the gains.
    std::pair<Calls, std::vector<SentRecord>> CheckThenGains(const std::function<void()>& between) {
        fake.Calls.clear();
        fake.Sent.clear();
        (void)dll.BeregnGranseKontrol(*kunde);
        between();
        dll.BeregnAvanceAktie(*kunde, true);
        return {fake.Calls, fake.Sent};
    }
    static std::vector<std::pair<std::string, std::vector<std::uint8_t>>> Bytes(
        const std::vector<SentRecord>& sent) {
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> out;
        for (const SentRecord& r : sent) out.emplace_back(r.Export, r.Bytes);
        return out;
    }
    TBevagelseAktie& Movement(int share, int index) {
        return *kunde->GetAktie(share)->GetBevagelse(index);
    }
    double KursSent(const std::vector<SentRecord>& sent, int occurrence) {
        int n = 0;
        for (const SentRecord& r : sent)
            if (r.Export == "_OverFoer_TBevagelseAktRec" && n++ == occurrence)
                return r.As<TDekBevagelseAktieRec>().AktKurs;
        ADD_FAILURE() << "no movement record " << occurrence;
        return 0;
    }
};

TEST_F(KeptTransfers, SendWhatAFreshTransferSends) {
    TwoShares();
    (void)CheckThenGains([] {});  // the limits as the limit check gives them back
    const auto fresh = CheckThenGains([] {});
    std::pair<Calls, std::vector<SentRecord>> kept;
    {
        TCallDll::KeepShareTransfers keep(dll);
        kept = CheckThenGains([] {});
    }
    EXPECT_EQ(kept.first, fresh.first);
    EXPECT_EQ(Bytes(kept.second), Bytes(fresh.second));
    // Three movements and one annual row in each of the two cycles.
    EXPECT_EQ(fake.CountOf("_OverFoer_TBevagelseAktRec"), 6);
}

TEST_F(KeptTransfers, AreBuiltOnceWhileKeptAndAfreshWhenTheirCountsChangeOrTheKeepingEnds) {
    TwoShares();
    // Movement records in order: share 1's two, share 2's one; the gains' three follow.
    {
        TCallDll::KeepShareTransfers keep(dll);
        // A price changed between the cycles is not read again: the keeping is only for runs
        // in which nothing changes the shares.
        const auto sent = CheckThenGains([&] { Movement(0, 0).Kurs = 155; });
        EXPECT_EQ(KursSent(sent.second, 0), 150);
        EXPECT_EQ(KursSent(sent.second, 3), 150);
    }
    {
        TCallDll::KeepShareTransfers keep(dll);
        // A movement added to the second share: that share is built afresh, the first is not.
        const auto sent = CheckThenGains([&] {
            Movement(0, 0).Kurs = 160;
            ShareOf(*kunde->GetAktie(1)).Bev(0, Day(2009, 4, 1), -20).Kurs(95);
            Movement(1, 0).Kurs = 91;
        });
        EXPECT_EQ(fake.CountOf("_OverFoer_TBevagelseAktRec"), 3 + 4);
        EXPECT_EQ(KursSent(sent.second, 3), 155);  // share 1 as first built in this keeping
        EXPECT_EQ(KursSent(sent.second, 5), 91);   // share 2 built afresh
    }
    // After the keeping every share is read again.
    const auto sent = CheckThenGains([] {});
    EXPECT_EQ(KursSent(sent.second, 0), 160);
    EXPECT_EQ(KursSent(sent.second, 4), 160);
}

// A report's calculation: the per-share figures send one share each, then the limit check and
// the gains every share. While kept, each share is built once in the whole run, sent alone at
// index 0 or among all at its own index, byte for byte as a fresh transfer sends it.
TEST_F(KeptTransfers, ASharesFiguresAndTheGainsOfOneRunBuildEachShareOnce) {
    TwoShares();
    (void)CheckThenGains([] {});
    auto run = [&] {
        fake.Calls.clear();
        fake.Sent.clear();
        for (int i : {0, 1, 0}) {
            TDekStatusAktieOutput status{};
            dll.BeregnStatusAktie(*kunde, *kunde->GetAktie(i), status);
            TDekOvsKursOvsNomNoteOutput oversigt{};
            dll.BeregnOvsOgNoteAktie(*kunde, *kunde->GetAktie(i), oversigt);
        }
        (void)dll.BeregnGranseKontrol(*kunde);
        dll.BeregnAvanceAktie(*kunde, true);
        return std::make_pair(fake.Calls, Bytes(fake.Sent));
    };
    const std::int64_t before = dll.SharesBuilt();
    const auto fresh = run();
    EXPECT_EQ(dll.SharesBuilt() - before, 6 + 2 + 2) << "each cycle builds what it sends";
    std::pair<Calls, std::vector<std::pair<std::string, std::vector<std::uint8_t>>>> kept;
    {
        TCallDll::KeepShareTransfers keep(dll);
        const std::int64_t start = dll.SharesBuilt();
        kept = run();
        EXPECT_EQ(dll.SharesBuilt() - start, 2) << "one build per share";
    }
    EXPECT_EQ(kept.first, fresh.first);
    EXPECT_EQ(kept.second, fresh.second);
}

TEST_F(KeptTransfers, AreNotKeptWhileACallLogIsKept) {
    TwoShares();
    CallLogObserver log;  // keeps nothing, but is there
    dll.SetLog(&log);
    TCallDll::KeepShareTransfers keep(dll);
    const auto sent = CheckThenGains([&] { Movement(0, 0).Kurs = 155; });
    dll.SetLog(nullptr);
    EXPECT_EQ(KursSent(sent.second, 3), 155);
}

TEST_F(KeptTransfers, SendTheDecimalsAsReadOnceWhileKept) {
    TwoShares();
    auto decimals = [](int value) {
        WriteIntToRegDB(0, RegDBAppKey("Print"), "AntalDecimaler", value);
    };
    // Settings of the test's own: tests beside it in other processes send no decimals.
    const TempDir settings;
    const ScopedEnv home{"HOME", settings / "home"};
    const ScopedEnv config{"XDG_CONFIG_HOME", settings / "config"};
    const ScopedEnv windir{"LYRO_WINDIR", settings / "windows"};
    // The decimals each share transfer sent (the last argument of its preparation).
    auto decimalsSent = [](const Calls& calls) {
        std::vector<std::string> out;
        for (const std::string& c : calls)
            if (c.rfind("_PrepareOverFoersel_TAktier(", 0) == 0)
                out.push_back(c.substr(c.rfind(',') + 1));
        return out;
    };
    auto allAre = [](const std::vector<std::string>& sent, const std::string& value) {
        return !sent.empty() && std::all_of(sent.begin(), sent.end(),
                                            [&](const std::string& s) { return s == value; });
    };
    decimals(2);
    {
        TCallDll::KeepShareTransfers keep(dll);
        const auto sent = CheckThenGains([&] { decimals(4); });
        EXPECT_TRUE(allAre(decimalsSent(sent.first), "2)"));
    }
    // After the keeping every cycle reads the setting again.
    fake.Calls.clear();
    (void)dll.BeregnGranseKontrol(*kunde);
    EXPECT_TRUE(allAre(decimalsSent(fake.Calls), "4)"));
    decimals(3);
    fake.Calls.clear();
    dll.BeregnAvanceAktie(*kunde, true);
    EXPECT_TRUE(allAre(decimalsSent(fake.Calls), "3)"));
}

}  // namespace
}  // namespace lyro::testing
