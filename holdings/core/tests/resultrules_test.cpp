// The results window's and the simulation dialog's rules without a window: the buttons by
// kind, the entry prices written back (also for a share with fewer limit records than dates),
// the price question's "Nej", the shares offered, the radio rules and OK's checks in order.
#include "holdings/core/resultrules.h"

#include <gtest/gtest.h>

#include "app/core/testing/recording_services.h"
#include "domain/aktie.h"
#include "domain/graenser.h"
#include "domain/testing/customer_builder.h"

namespace lyro::holdings::resultrules_test {
namespace {

using app::ResultKind;
using testing::Day;

// Checks the rules on plain structs and values, with the message service scripted where a question
// is asked. The entry price tests write value lists into a customer's limit records and read the
// records back. The simulation tests let the radio functions change a form in place, then pass
// such a form, with a share and a moment for today, to the check, which answers with a message,
// the field to focus and whether the dialog stays open.
TEST(ResultRules, ButtonsByKind) {
    struct Case {
        ResultKind kind;
        bool priceDb;
        const char* ok;
        const char* cancel;  // "" hidden
        bool afterHelp;
        const char* ny;  // "" hidden
        int help;
    };
    const Case cases[] = {
        {ResultKind::ShareGains, true, "&Luk", "", false, "", 1018},
        {ResultKind::BondGains, true, "&Luk", "", false, "", 1019},
        {ResultKind::Simulation, true, "&Luk", "&Genberegn", true, "", 1022},
        {ResultKind::EntryPrices, false, "&Ok", "&Annuller", false, "", 1459},
        {ResultKind::EntryPrices, true, "&Ok", "&Annuller", false, "&Hent kurser", 1459},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        const TResultButtons b = ResultButtons(c.kind, c.priceDb);
        EXPECT_EQ(b.OkCaption, c.ok);
        // Tests the first character, so an empty caption in the table means a hidden button.
        EXPECT_EQ(b.CancelShown, *c.cancel != 0);
        // The caption of a hidden cancel button is left open, whereas the Ny caption below must be
        // empty when that button is hidden.
        if (b.CancelShown) {
            EXPECT_EQ(b.CancelCaption, c.cancel);
        }
        EXPECT_EQ(b.CancelAfterHelp, c.afterHelp);
        EXPECT_EQ(b.NyShown, *c.ny != 0);
        EXPECT_EQ(b.NyCaption, c.ny);
        EXPECT_EQ(b.HelpContext, c.help);
    }
}

// Two shares with three limit dates, of which the second keeps only two records. The lists thus
// differ in length, and code that counts dates instead of records would run past the end of the
// shorter one. The limits pointer refers to data inside the customer and owns nothing.
struct EntryPriceStore : ::testing::Test {
    std::unique_ptr<TKunde> customer = testing::CustomerBuilder().Build();
    TAktieGranserAll* limits = nullptr;

    void SetUp() override {
        testing::ShareOf(*customer, "DK0000000001").Bev(0, Day(2000, 1, 1), 10);
        testing::ShareOf(*customer, "DK0000000002").Bev(0, Day(2000, 1, 1), 10);
        testing::AddGraenser(*customer, 1, {"DK0000000001", "DK0000000002"},
                             {Day(1999, 12, 31), Day(2001, 12, 31), Day(2002, 12, 31)});
        limits = customer->GetGraenser().GetAktieGraenseAll(0);
        // The second share has lost its last limit record.
        TGransePrAktieObj& second = *limits->GetAktieGranser(1);
        second.DeleteGranseObj(second.GetGranseObj(2));
    }
    // Builds one share's line as StoreEntryPrices expects it: two texts, the flag, then the prices
    // from index 3 on. The position alone tells what a value is, so the order must be kept.
    static TKursValueList Values(std::uint8_t flag, std::vector<double> prices) {
        TKursValueList v;
        v.push_back(std::make_unique<TKursValue>(std::string("isin")));
        v.push_back(std::make_unique<TKursValue>(std::string("navn")));
        v.push_back(std::make_unique<TKursValue>(flag));
        for (double p : prices) v.push_back(std::make_unique<TKursValue>(p));
        return v;
    }
    std::vector<double> Prices(int share) const {
        std::vector<double> out;
        const TGransePrAktieObj& l = *limits->GetAktieGranser(share);
        for (int d = 0; d < l.GranseObjCount(); ++d) out.push_back(l.GetGranseObj(d)->GraenseKurs);
        return out;
    }
};

TEST_F(EntryPriceStore, FlagsAndPricesWrittenShareByShareWithoutOverrunningShortLists) {
    std::vector<TKursValueList> values;
    values.push_back(Values(1, {11, 12, 13}));
    values.push_back(Values(0, {21, 22}));
    // Set to 1 first, so that the 0 in the second list is seen to be written.
    limits->GetAktieGranser(1)->AvanceIndgangsvrdiFaktisk = 1;
    // Lists and shares are paired by position. Both lists carry the same placeholder text "isin",
    // so that text cannot be what pairs them.
    StoreEntryPrices(values, *limits);
    EXPECT_EQ(limits->GetAktieGranser(0)->AvanceIndgangsvrdiFaktisk, 1);
    EXPECT_EQ(limits->GetAktieGranser(1)->AvanceIndgangsvrdiFaktisk, 0);
    EXPECT_EQ(Prices(0), (std::vector<double>{11, 12, 13}));
    EXPECT_EQ(Prices(1), (std::vector<double>{21, 22}));
    // A value list longer than the share's records writes only what the records hold.
    values[1] = Values(0, {31, 32, 33});
    StoreEntryPrices(values, *limits);
    EXPECT_EQ(Prices(1), (std::vector<double>{31, 32}));
}

TEST_F(EntryPriceStore, NejToThePriceQuestionChangesNothing) {
    testing::ScriptedMessageService messages;
    app::ScopedMessageService scoped{&messages};
    // The answer must be queued before the call, since the question is asked inside
    // FetchEntryPrices.
    messages.Script({mrNo});
    int busy = 0;
    EXPECT_FALSE(FetchEntryPrices(*limits, nullptr, [&](bool) { ++busy; }));
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{kFetchPricesQuestion});
    // Counts calls of the busy callback whether it is switched on or off, so 0 means the work
    // never began.
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(Prices(0), (std::vector<double>{100, 101, 102}));
}

TEST(SimulationRules, OnlySharesWithMovementsOfATickedPersonAreOffered) {
    auto customer = testing::CustomerBuilder().Build();
    testing::ShareOf(*customer, "DK0000000001").Navn("Første").Bev(0, Day(2005, 1, 1), 10);
    testing::ShareOf(*customer, "DK0000000002").Navn("Anden").Bev(1, Day(2005, 1, 1), 10);
    // Has no movement for either person and is therefore missing even when both are ticked.
    testing::ShareOf(*customer, "DK0000000003").Navn("Tredje");
    auto isins = [&](bool p1, bool p2) {
        std::vector<std::string> out;
        // The first flag stands for movements of person index 0, the second for person index 1.
        for (const TSimShare& s : SimulationShares(*customer->AktieList, p1, p2))
            out.push_back(s.Isin + "=" + s.Navn);
        return out;
    };
    EXPECT_EQ(isins(true, false), std::vector<std::string>{"DK0000000001=Første"});
    EXPECT_EQ(isins(false, true), std::vector<std::string>{"DK0000000002=Anden"});
    EXPECT_EQ(isins(true, true),
              (std::vector<std::string>{"DK0000000001=Første", "DK0000000002=Anden"}));
    EXPECT_EQ(SimulationTitle("DK0000000001", "Første"), "DK0000000001: Første");
}

TEST(SimulationRules, RadioRules) {
    TSimulationForm f;
    // All four values start above zero, so that each clearing below can be seen.
    f.KursSalg = 150;
    f.Avance = 7;
    f.KursIntervalValue = 5;
    f.NominelInterval = 1000;
    // Choosing the expected price empties the wanted gain and also shuts the price interval, radio
    // and edit alike, which leaves the nominal interval as the chosen one.
    ChooseForventetKurs(f);
    EXPECT_TRUE(f.KursSalgEnabled);
    EXPECT_FALSE(f.AvanceEnabled);
    EXPECT_EQ(f.Avance, 0);
    EXPECT_FALSE(f.KursIntervalRadioEnabled);
    EXPECT_FALSE(f.KursIntervalEnabled);
    EXPECT_EQ(f.KursIntervalValue, 0);
    EXPECT_FALSE(f.KursInterval);
    EXPECT_TRUE(f.NominelEnabled);
    EXPECT_EQ(f.NominelInterval, 1000);

    ChooseOnsketAvance(f);  // the nominal interval stays chosen
    EXPECT_FALSE(f.KursSalgEnabled);
    EXPECT_EQ(f.KursSalg, 0);
    EXPECT_TRUE(f.AvanceEnabled);
    // The radio opens again, but its edit stays closed until the price interval itself is chosen.
    EXPECT_TRUE(f.KursIntervalRadioEnabled);
    EXPECT_FALSE(f.KursIntervalEnabled);
    EXPECT_TRUE(f.NominelEnabled);

    // Filled again because ChooseForventetKurs set it to 0. Choosing an interval keeps its own
    // value and clears only the other one's.
    f.KursIntervalValue = 5;
    ChooseKursInterval(f);
    EXPECT_TRUE(f.KursIntervalEnabled);
    EXPECT_EQ(f.KursIntervalValue, 5);
    EXPECT_FALSE(f.NominelEnabled);
    EXPECT_EQ(f.NominelInterval, 0);

    ChooseOnsketAvance(f);  // with the price interval chosen the nominal edit stays off
    EXPECT_TRUE(f.KursIntervalEnabled);
    EXPECT_FALSE(f.NominelEnabled);

    // The same rule the other way round: the nominal value is now the one that survives.
    f.NominelInterval = 3;
    ChooseNominelInterval(f);
    EXPECT_TRUE(f.NominelEnabled);
    EXPECT_FALSE(f.KursIntervalEnabled);
    EXPECT_EQ(f.KursIntervalValue, 0);
}

TEST(SimulationRules, OkChecksInOrder) {
    auto customer = testing::CustomerBuilder().Build();
    TAktie& held =
        testing::ShareOf(*customer, "DK0000000001").Bev(0, Day(2005, 1, 1), 10).Nominel(1000);
    // A share with a movement but a count of 0, for the case without a holding.
    TAktie& sold = testing::ShareOf(*customer, "DK0000000002").Bev(0, Day(2005, 1, 1), 0);
    // Noon on 1 June 2009. A sale date of 1 June counts as today and is refused, while 2 June in
    // the valid form passes.
    const double today = Day(2009, 6, 1) + 0.5;
    // Gives each case a fresh form that passes every check, so the message comes from the case's
    // own change. It sets no radio and relies on a new form starting with the expected price and
    // the nominal interval chosen.
    auto valid = [] {
        TSimulationForm f;
        f.KursSalg = 150;
        f.SimDato = Day(2009, 6, 2);
        f.NominelInterval = 1000;
        return f;
    };
    struct Case {
        const char* name;
        std::function<void(TSimulationForm&)> change;
        TAktie* share;
        bool testSwitch;
        std::string message;
        TSimField focus;
        bool keepOpen;
    };
    const Case cases[] = {
        {"valid", [](TSimulationForm&) {}, &held, false, "", TSimField::None, false},
        {"no price", [](TSimulationForm& f) { f.KursSalg = 0; }, &held, false,
         "Forventet kurs ved salg skal udfyldes.", TSimField::KursSalg, true},
        {"price first",
         [](TSimulationForm& f) {
             // Price and date are both missing here; the price message must win because that check
             // comes first.
             f.KursSalg = 0;
             f.SimDato = 0;
         },
         &held, false, "Forventet kurs ved salg skal udfyldes.", TSimField::KursSalg, true},
        {"no gain",
         [](TSimulationForm& f) {
             // Must come before Avance is set, as in the dialog, where the choice opens that
             // field. The -1 shows that a negative gain is refused like an empty one.
             ChooseOnsketAvance(f);
             f.Avance = -1;
         },
         &held, false, "Ønsket avance skal udfyldes med en værdi > 0.", TSimField::Avance, true},
        {"gain ignores price",
         [](TSimulationForm& f) {
             // This choice sets KursSalg to 0, yet the form passes: the price is required only
             // while the expected price is chosen.
             ChooseOnsketAvance(f);
             f.Avance = 5;
         },
         &held, false, "", TSimField::None, false},
        {"no date", [](TSimulationForm& f) { f.SimDato = 0; }, &held, false,
         "Forventet salgsdato skal udfyldes.", TSimField::SimDato, true},
        {"today", [&](TSimulationForm& f) { f.SimDato = Day(2009, 6, 1); }, &held, false,
         "Forventet salgsdato skal ligge efter dags dato.", TSimField::SimDato, true},
        {"today with test switch", [&](TSimulationForm& f) { f.SimDato = Day(2009, 6, 1); }, &held,
         true, "", TSimField::None, false},
        {"no price interval",
         [](TSimulationForm& f) {
             // The wanted gain comes first because it opens the price interval's radio. A valid
             // gain is then needed to get past the earlier check, and the interval, never filled
             // in, is what fails.
             ChooseOnsketAvance(f);
             f.Avance = 5;
             ChooseKursInterval(f);
         },
         &held, false, "Kursinterval skal udfyldes med en værdi > 0.", TSimField::KursInterval,
         true},
        {"no nominal interval", [](TSimulationForm& f) { f.NominelInterval = 0; }, &held, false,
         "Nominelt interval skal udfyldes med en værdi > 0.", TSimField::NominelInterval, true},
        {"no share", [](TSimulationForm&) {}, nullptr, false, kNoSimulationShare, TSimField::Isin,
         true},
        {"no holding", [](TSimulationForm&) {}, &sold, false, kNoSimulationHolding,
         TSimField::NominelInterval, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TSimulationForm f = valid();
        c.change(f);
        // The test switch lifts the demand for a later date: 1 June is refused without it and
        // accepted with it.
        const TSimVerdict v = CheckSimulation(f, c.share, today, c.testSwitch);
        EXPECT_EQ(v.Message, c.message);
        EXPECT_EQ(v.Focus, c.focus);
        EXPECT_EQ(v.KeepOpen, c.keepOpen);
    }
}

TEST(SimulationRules, SaleDateTravelsAsTheLibrarysDate) {
    auto customer = testing::CustomerBuilder().Build();
    TAktie& share = testing::ShareOf(*customer, "DK0000000001");
    // The added 0.75 is 18:00. The stored text holds only day, month and year as eight digits, so
    // the time is lost and reading back gives the whole day.
    SetSimDato(share, Day(2010, 3, 4) + 0.75);
    EXPECT_EQ(std::string(share.Simulation.SimDato.Tekst), "04032010");
    EXPECT_EQ(SimDatoOf(share), Day(2010, 3, 4));
}

}  // namespace
}  // namespace lyro::holdings::resultrules_test
