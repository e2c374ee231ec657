// The customer's gain dump: the shares with their paper fields and each person's gain lines,
// written under the customer number in the current folder (golden file); bonds are left out.
#include "bridge/avancexml.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "bridge/tests/support/log_support.h"
#include "domain/enums.h"
#include "domain/results.h"
#include "store/testing/tempdir.h"
#include "support/calldll_fixture.h"

namespace lyro::testing {
namespace {

// Runs each test inside a temporary folder, because SaveAvanceXml is given only a customer number
// and the tests look for the file in the current folder.
class AvanceXml : public CallDllTest {
  protected:
    void SetUp() override {
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(dir.Path());
    }
    // Leaves the temporary folder before dir is destroyed, which happens after TearDown, and keeps
    // later tests in this process from starting in a folder that is gone.
    void TearDown() override { std::filesystem::current_path(saved_); }

    // Adds a gain line in which only the taxation code and the gain vary, so lines differ in the
    // dump just by those two.
    static void AddLine(TNySalgPerson& salg, std::int32_t beskatning, double avance) {
        auto line = salg.NewAvanceObj();
        line->Beskatning = beskatning;
        line->NomSalg = 40;
        line->Dato = Day(2009, 8, 3);
        line->Kurs = 180.125;
        line->SalgsSum = 7205;
        line->AnskfSum = 6010;
        // Rounds to zero at two decimals, the case where a lone minus sign could be left over.
        line->Nedslag = -0.001;
        line->Avance = avance;
        salg.AddAvanceObj(std::move(line));
    }

    testing::TempDir dir;

  private:
    std::filesystem::path saved_;
};

TEST_F(AvanceXml, SharesWithTheirGainLinesUnderTheCustomerNumber) {
    TAktie& a = ShareOf(*kunde, "DK0010274414").Navn("Danske Bank ");
    a.AnlagAktivType = atAktie;
    a.BeregningsPrincipP1 = 1;
    a.IndkomstAarP1 = 2005;
    AddLine(*a.GetSalgPerson(0), 1, 1195);
    // A second line for the same person, this time a loss, so both signs and the order of the
    // lines are covered.
    AddLine(*a.GetSalgPerson(0), 20, -1234.5);
    TAktie& b = ShareOf(*kunde, "DK0060534915").Navn("Novo Nordisk Æ");
    b.AnlagAktivType = atAktie;
    // This share has a period but no gain lines, unlike the first one.
    b.FraDato = Day(2009, 1, 1);
    b.TilDato = Day(2009, 12, 31);
    BondOf(*kunde, "DK0009923138").Navn("Obligation");  // bonds are not dumped

    ASSERT_TRUE(SaveAvanceXml(*kunde, "12345678"));
    ASSERT_TRUE(std::filesystem::exists(dir / "12345678.xml"));
    EXPECT_EQ(testing::Normalised(testing::ReadFile(dir / "12345678.xml")),
              testing::Normalised(testing::ReadFile(testing::GoldenPath("customer_dump.xml"))));
}

TEST_F(AvanceXml, ACustomerWithoutSharesGivesAnEmptyShareList) {
    // The list element must be there even when empty, and the number passed in is expected both as
    // the file name and in Fil.
    ASSERT_TRUE(SaveAvanceXml(*kunde, "12345678"));
    EXPECT_EQ(testing::Normalised(testing::ReadFile(dir / "12345678.xml")),
              testing::Normalised(R"(<?xml version="1.0" encoding="UTF-8"?>
<LYZuvedozoruz>
  <VersionsInformation EXE="LY:Duderuvavo 2009 1.20 build 17" DLL="5,70" />
  <TKunde Fil="12345678">
    <AktieList />
  </TKunde>
</LYZuvedozoruz>
)"));
}

}  // namespace
}  // namespace lyro::testing
