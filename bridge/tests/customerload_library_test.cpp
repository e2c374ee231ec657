// Opening customer files with the real calculation library installed as the program installs
// it. The load binds the wrapper to the customer it loads before any calculation and to the one
// bound before afterwards, so a file whose bonds need no accrued interest computed opens with
// its annual bond records recalculated, and a customer opened earlier is left as it was.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "bridge/calldll.h"
#include "bridge/customerfile.h"
#include "bridge/ro2009api.h"
#include "bridge/testing/blockbytes.h"
#include "domain/testing/customer_builder.h"
#include "support/packed.h"

namespace lyro::testing {
namespace {

using namespace lyro::testing;

// A government bond, 4 % paid yearly on 1 October, on the mark-to-market principle.
TObligation& AddStatsobligation(TKunde& k, const std::string& isin) {
    TObligation& o = BondOf(k, isin).Navn("Stat");
    o.RenteSats = 4;
    o.Tilskriv = 2;
    o.Terminsdato = Day(2009, 10, 1);
    o.BeregningsPrincipP1 = 1;
    return o;
}

TBevagelseObligation& AddBuy(TObligation& o, double dato, double nominel, double kurs) {
    TBevagelseObligation& m = BondOf(o).Bev(0, dato, nominel).Kurs(kurs).LastBev();
    m.Valoerdato = dato + 3;
    return m;
}

// Every bond movement with its accrued interest typed in; the annual records of 2009 not yet
// computed.
std::unique_ptr<TKunde> TypedInterestCustomer() {
    auto k = CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
    TObligation& o = AddStatsobligation(*k, "DK0009922320");
    for (TBevagelseObligation* m :
         {&AddBuy(o, Day(2007, 2, 1), 10000, 99), &AddBuy(o, Day(2009, 3, 2), 5000, 101)}) {
        m->Handelsrente = 123.45;
        m->HandelsrenteManuel = 1;
    }
    BondOf(o).AarligUltimo(2008).AarligKurs(100);
    return k;
}

// A bond without movements, first in ISIN order, before a bond whose interest is computed.
std::unique_ptr<TKunde> BondWithoutMovementsCustomer() {
    auto k = CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
    AddStatsobligation(*k, "DK0009918138");
    TObligation& o = AddStatsobligation(*k, "DK0009923138");
    AddBuy(o, Day(2006, 5, 1), 20000, 98);
    BondOf(o).AarligUltimo(2008).AarligKurs(99);
    return k;
}

// One bond whose interest is computed.
std::unique_ptr<TKunde> ComputedInterestCustomer() {
    auto k = CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
    TObligation& o = AddStatsobligation(*k, "DK0009923138");
    AddBuy(o, Day(2006, 5, 1), 20000, 98);
    BondOf(o).AarligUltimo(2008).AarligKurs(99);
    return k;
}

// Shares only.
std::unique_ptr<TKunde> SharesOnlyCustomer() {
    auto k = CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
    TAktie& a = ShareOf(*k, "DK0010244425").Navn("Aktie");
    ShareOf(a).Bev(0, Day(2006, 3, 1), 100).Kurs(150);
    return k;
}

class CustomerLoadWithTheLibrary : public BlockFileTest {
  protected:
    void SetUp() override {
        BlockFileTest::SetUp();
        installed.emplace(dll);
    }
    void TearDown() override {
        installed.reset();
        BlockFileTest::TearDown();
    }

    void Write(const std::string& path, TKunde& kunde) {
        bool failed = false;
        ASSERT_EQ(WriteCustomerFile(path, kunde, false, failed),
                  cfCustomerBlockWritten | cfTransferBlockWritten);
    }
    Bytes SavedBytes(TKunde& kunde, const std::string& name) {
        Write(Path(name), kunde);
        return readFile(Path(name));
    }
    // Whether the annual bond run of the library leaves the customer as it is: its records are
    // the recalculated ones. The wrapper's binding stays as it was.
    bool Recalculated(TKunde& kunde) {
        auto copy = CloneAs(kunde);
        dll.BeregnAarlObligation(*copy, "");
        return copy->IsEqual(&kunde);
    }

    TCallDll dll{LinkedRO2009Api()};
    std::optional<ScopedCallDll> installed;
};

// Customers whose load computes no accrued interest before an annual bond run.
struct Case {
    const char* what;
    std::unique_ptr<TKunde> (*make)();
};
const Case kCases[] = {
    {"interest typed in", TypedInterestCustomer},
    {"a bond without movements", BondWithoutMovementsCustomer},
};

TEST_F(CustomerLoadWithTheLibrary, WithNothingBoundTheFileOpensRecalculated) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        auto stored = c.make();
        Write(Path(), *stored);
        std::unique_ptr<TKunde> loaded;
        EXPECT_NO_THROW(loaded = ReadCustomerFile(Path()));
        if (!loaded) continue;
        EXPECT_FALSE(loaded->IsEqual(stored.get()));  // the annual run changed it
        EXPECT_TRUE(Recalculated(*loaded));
        // Freed by a caller that does not keep it: the wrapper holds nothing of it.
        loaded.reset();
    }
    EXPECT_TRUE(ui.CalcErrors.empty());
}

TEST_F(CustomerLoadWithTheLibrary, ACustomerOpenedEarlierStaysAsItWas) {
    // The customer opened before and changed since: a new purchase whose annual records are
    // not yet computed, so an annual run against it would change it.
    auto earlier = ComputedInterestCustomer();
    Write(Path("earlier.9D1"), *earlier);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        auto stored = c.make();
        Write(Path(), *stored);
        std::unique_ptr<TKunde> other = ReadCustomerFile(Path("earlier.9D1"));
        ASSERT_NE(other, nullptr);
        AddBuy(*other->FindObligation("DK0009923138"), Day(2009, 6, 1), 5000, 102);
        auto before = CloneAs(*other);
        ASSERT_FALSE(Recalculated(*before));  // a run against it would show

        std::unique_ptr<TKunde> loaded = ReadCustomerFile(Path());
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(other->IsEqual(before.get()));
        // Byte for byte when saved (compared whole: a difference would print both files).
        EXPECT_TRUE(SavedBytes(*other, "other.9D1") == SavedBytes(*before, "before.9D1"));
        EXPECT_FALSE(loaded->IsEqual(stored.get()));
        EXPECT_TRUE(Recalculated(*loaded));
    }
    EXPECT_TRUE(ui.CalcErrors.empty());
}

TEST_F(CustomerLoadWithTheLibrary, ACustomerWithoutBondsCallsNothing) {
    auto stored = SharesOnlyCustomer();
    Write(Path(), *stored);
    auto other = ComputedInterestCustomer();
    auto otherBefore = CloneAs(*other);
    std::unique_ptr<TKunde> loaded = ReadCustomerFile(Path());
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsEqual(stored.get()));
    loaded.reset();
    EXPECT_TRUE(other->IsEqual(otherBefore.get()));  // another customer open stays as it was
}

// A bond bought 31-12-1899 (a date the parser accepts, before the calculation's first day),
// as a file of an earlier program holds it: alone, and with the annual records from 1899 that
// a run of the library once filled in. The file opens with the date named and nothing of the
// bonds computed; a Gem of it saves a file the next open opens the same way, and no failure
// shown carries an operating-system text.
TEST_F(CustomerLoadWithTheLibrary, ABondDatedBeforeTheCalculationsFirstDayOpensNamed) {
    for (const bool withRecords : {false, true}) {
        SCOPED_TRACE(withRecords ? "with annual records from 1899" : "the movement alone");
        ui.Messages.clear();
        ui.CalcErrors.clear();
        auto k = CustomerBuilder().Civilstand(1).GiftHeleAaret(0).Build();
        k->Beskatning = 1;
        TObligation& o = AddStatsobligation(*k, "DK0009923138");
        AddBuy(o, 1, 20000, 98);  // 31-12-1899, value date 03-01-1900
        AddBuy(o, Day(2006, 5, 1), 5000, 99);
        if (withRecords)
            for (int year = 1899; year <= 2008; ++year) BondOf(o).AarligUltimo(year).AarligKurs(99);
        Write(Path(), *k);

        for (const char* step : {"the open", "the open after a Gem"}) {
            SCOPED_TRACE(step);
            ui.Messages.clear();
            ui.CalcErrors.clear();
            std::unique_ptr<TKunde> loaded;
            ASSERT_NO_THROW(loaded = ReadCustomerFile(Path()));
            ASSERT_NE(loaded, nullptr);
            EXPECT_TRUE(ui.CalcErrors.empty());
            ASSERT_EQ(ui.Messages.size(), 1u);
            EXPECT_EQ(ui.Messages[0].Text,
                      "Følgende værdipapirer er registreret med en ugyldig dato (før 01-01-1900),"
                      "\r\ndette kan give beregningsfejl:\r\n\r\n"
                      "Obligation med ISIN-koden: DK0009923138, bevægelse under person Person 1"
                      "\r\n\r\nObligationernes årlige oplysninger beregnes ikke, før datoen er "
                      "rettet.");
            EXPECT_EQ(loaded->GetObligation(0)->AarligOplCount(), withRecords ? 110 : 0);

            // The Gem with the transfer computation, as the program saves.
            ui.CalcErrors.clear();
            bool transferFailed = false;
            EXPECT_NE(
                WriteCustomerFile(Path(), *loaded, true, transferFailed) & cfCustomerBlockWritten,
                0);
            for (const std::string& shown : ui.CalcErrors) {
                EXPECT_EQ(shown.find("No such file"), std::string::npos) << shown;
                EXPECT_EQ(shown.find("Success"), std::string::npos) << shown;
            }
        }
    }
}

}  // namespace
}  // namespace lyro::testing
