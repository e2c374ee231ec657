// The transfer from an earlier income year against real customer files in a temporary data
// folder: which year's file the customer-list search takes and when it warns, the file chosen
// without the list, what the main window gets (the earlier papers, this year's master data, the
// person shown), and that the setup's customer file name is the same afterwards on every path.
#include "app/core/transfer.h"

#include <gtest/gtest.h>

#include <optional>

#include "app/core/customerfileops.h"
#include "app/core/customerports.h"
#include "app/core/setup.h"
#include "app/core/support.h"
#include "app/core/tests/customerfiles.h"
#include "bridge/customerfile.h"
#include "bridge/loaders.h"
#include "domain/edition.h"
#include "domain/kunde.h"
#include "domain/testing/bulk_customer.h"
#include "domain/testing/recording_calc.h"
#include "store/prvd/stamdata.h"
#include "store/testing/countingops.h"
#include "store/util/clock.h"
#include "store/util/fileops.h"
#include "store/util/iocode.h"

namespace lyro::app::test {
namespace {

// The main window as the transfer sees it: its file chooser's answer, the customer it was
// given, the person commands and the hourglass.
class TransferMainWindow : public TransferWindow,
                           public MainWindowCommands,
                           public CustomerFileDialogs {
  public:
    std::optional<std::string> ChooseEarlierFile(const std::string& customerFile) override {
        chooserShownFor.push_back(customerFile);
        return chooserAnswer;
    }
    TKunde* ShowCustomer(std::unique_ptr<TKunde> kunde) override {
        shown = std::move(kunde);
        return shown.get();
    }
    void SelectPerson(int person) override { calls.push_back("person " + std::to_string(person)); }
    std::optional<std::string> AskSaveFileName(const std::string&, const std::string&,
                                               const std::string&) override {
        return std::nullopt;
    }
    void ShowBusyPopup(const std::string&) override {}
    void HideBusyPopup() override {}
    void SetHourglass(bool on) override { calls.push_back(on ? "hourglass" : "cursor"); }

    std::optional<std::string> chooserAnswer;
    std::vector<std::string> chooserShownFor;
    std::unique_ptr<TKunde> shown;
    std::vector<std::string> calls;
};

// The customer list's switch in ly.ini.
std::string CustomerListIni(bool customerList) {
    // Appended to one named string: GCC 12 at -O2 takes a chained operator+ on temporaries for
    // a write past a short string's buffer (-Warray-bounds), which it is not.
    std::string ini = "[Kundeliste]\r\nBrugKundeliste=";
    ini += customerList ? '1' : '0';
    ini += "\r\nVaelgBrugKundeliste=0\r\n";
    return ini;
}

class TransferTest : public CustomerFilesTest {
  protected:
    TransferTest() : CustomerFilesTest(CustomerListIni(true)), main_(&window), dialogs_(&window) {
        thisYearsFile = MakeCustomerFile(2009, "12345.9D1", "Jens Nu", 1);
        current = TBusinessObj::Create<TKunde>(nullptr);
        current->SetPersonValgt(1);
        files = std::make_unique<CustomerFileOps>(*setup);
        files->SetCustomerFileName(thisYearsFile);
    }
    ~TransferTest() override {
        window.shown.reset();
        current.reset();
        files.reset();
        setup.reset();
    }
    std::unique_ptr<CustomerFileOps> files;

    void WriteLyIni(bool customerList) {
        CustomerFilesTest::WriteLyIni(CustomerListIni(customerList));
    }

    TransferMainWindow window;
    std::unique_ptr<TKunde> current;
    // The customer the main window shows: the last one it was given, else the one open before.
    TKunde* Shown() const { return window.shown ? window.shown.get() : current.get(); }
    std::string thisYearsFile;

  private:
    ScopedPort<MainWindowCommands> main_;
    ScopedPort<CustomerFileDialogs> dialogs_;
};

std::string TransferHotline(const char* text) {
    return text + SupportPhone() + ").";
}

// With the customer list: the year folders 2006 to 2010 searched from the top, a file more
// than two years back taken after a warning, none found an error; the window gets the earlier
// papers with this year's master data and shows the person it showed.
TEST_F(TransferTest, CustomerListSearchTakesTheNearestYearsFile) {
    struct Case {
        const char* name;
        std::vector<int> folders;
        std::vector<int> fileYears;
        TTransferResult result;
        int takenYear;  // 0: none
        bool warned;
    };
    const std::vector<int> all = {2006, 2007, 2008, 2010};
    const std::vector<Case> cases = {
        {"2007", all, {2007}, TTransferResult::Transferred, 2007, false},
        {"2006", all, {2006}, TTransferResult::Transferred, 2006, true},
        {"none", all, {}, TTransferResult::NotFound, 0, false},
        {"2010 before 2008", all, {2008, 2010}, TTransferResult::Transferred, 2010, false},
        {"2006 behind a missing 2007", {2006, 2008}, {2006}, TTransferResult::NotFound, 0, false},
    };
    for (const Case& c : cases) {
        for (int y : {2006, 2007, 2008, 2010}) fs::remove_all(YearDir(y));
        for (int y : c.folders) fs::create_directories(YearDir(y));
        for (int y : c.fileYears)
            MakeCustomerFile(y, "12345." + std::to_string(y % 10) + "D1",
                             "Gammel " + std::to_string(y), y - 2004);
        ui.Messages.clear();
        window.calls.clear();
        window.shown.reset();
        ui.Script({mrYes});
        calc.Calls.clear();
        calc.Kunder.clear();

        EXPECT_EQ(TransferFromEarlierYear(*setup, *files, window, Shown()), c.result) << c.name;

        EXPECT_EQ(setup->GetCustomerFileName(), thisYearsFile) << c.name;
        EXPECT_TRUE(window.chooserShownFor.empty()) << c.name;
        std::vector<std::string> texts = {kTransferQuestion};
        if (c.warned) texts.push_back(TransferYearWarning(c.takenYear));
        if (c.takenYear == 0) {
            texts.push_back(kTransferNotFound);
            EXPECT_EQ(window.shown, nullptr) << c.name;
            EXPECT_EQ(ui.Texts(), texts) << c.name;
            continue;
        }
        const std::string taken = "12345." + std::to_string(c.takenYear % 10) + "D1";
        texts.push_back("Anlægsdata fra tidligere år er overført (fra kunden: " + taken + ")");
        EXPECT_EQ(ui.Texts(), texts) << c.name;
        if (c.warned) {
            EXPECT_FALSE(ui.Messages[1].Centred);
            EXPECT_EQ(ui.Messages[1].Type, mtWarning);
        }
        EXPECT_EQ(ui.Messages.back().Type, mtInformation);
        ASSERT_NE(window.shown, nullptr) << c.name;
        EXPECT_EQ(window.shown->AktieCount(), c.takenYear - 2004) << c.name;
        EXPECT_EQ(window.shown->GetPerson1().Navn, "Jens Nu") << c.name;
        EXPECT_EQ(window.calls, (std::vector<std::string>{"hourglass", "cursor", "person 2"}))
            << c.name;
        // Loaded for this year: the annual data recomputed, for the earlier customer read and
        // not for the one shown.
        const auto annual = std::find(calc.Calls.begin(), calc.Calls.end(), "BeregnAarlAktie()");
        ASSERT_NE(annual, calc.Calls.end()) << c.name;
        const TKunde* recomputed = calc.Kunder[annual - calc.Calls.begin()];
        EXPECT_NE(recomputed, nullptr) << c.name;
        EXPECT_NE(recomputed, current.get()) << c.name;
        // Nothing saved: this year's file still holds its own customer.
        EXPECT_EQ(ReadCustomerFile(thisYearsFile)->AktieCount(), 1) << c.name;
    }
}

// Without the customer list the user names the file: Cancel, a file that does not exist and a
// file that does.
TEST_F(TransferTest, WithoutTheListTheChosenFileIsTaken) {
    WriteLyIni(false);
    const std::string earlier = MakeCustomerFile(2008, "andet.8D1", "Gammel", 3);
    struct Case {
        const char* name;
        std::optional<std::string> answer;
        TTransferResult result;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases = {
        {"cancel", std::nullopt, TTransferResult::Cancelled, {kTransferQuestion}},
        {"missing",
         (YearDir(2008) / "ingen.8D1").string(),
         TTransferResult::NotFound,
         {kTransferQuestion, kTransferNotFound}},
        {"empty", "", TTransferResult::NotFound, {kTransferQuestion, kTransferNotFound}},
        {"chosen",
         earlier,
         TTransferResult::Transferred,
         {kTransferQuestion, "Anlægsdata fra tidligere år er overført (fra kunden: andet.8D1)"}},
    };
    for (const Case& c : cases) {
        ui.Messages.clear();
        window.chooserShownFor.clear();
        window.chooserAnswer = c.answer;
        ui.Script({mrYes});
        EXPECT_EQ(TransferFromEarlierYear(*setup, *files, window, Shown()), c.result) << c.name;
        EXPECT_EQ(ui.Texts(), c.texts) << c.name;
        EXPECT_EQ(window.chooserShownFor, std::vector<std::string>{thisYearsFile}) << c.name;
        EXPECT_EQ(setup->GetCustomerFileName(), thisYearsFile) << c.name;
    }
    ASSERT_NE(window.shown, nullptr);
    EXPECT_EQ(window.shown->AktieCount(), 3);
    EXPECT_EQ(window.shown->GetPerson1().Navn, "Jens Nu");
}

// No to the question does nothing; a file that cannot be read is reported and the open customer
// stays.
TEST_F(TransferTest, NoAndAnUnreadableFileChangeNothing) {
    ui.Script({mrNo});
    EXPECT_EQ(TransferFromEarlierYear(*setup, *files, window, Shown()), TTransferResult::NotWanted);
    EXPECT_EQ(ui.Texts(), std::vector<std::string>{kTransferQuestion});
    EXPECT_TRUE(window.calls.empty());

    fs::create_directories(YearDir(2008));
    Write(YearDir(2008) / "12345.8D1", "no customer file at all");
    ui.Messages.clear();
    ui.Script({mrYes});
    EXPECT_EQ(TransferFromEarlierYear(*setup, *files, window, Shown()), TTransferResult::Failed);
    ASSERT_GE(ui.Texts().size(), 2u);
    EXPECT_EQ(ui.Texts().back(), TransferHotline(kTransferFailed));
    EXPECT_EQ(window.shown, nullptr);
    EXPECT_EQ(setup->GetCustomerFileName(), thisYearsFile);
}

// A year's folder or an earlier file whose status call fails is neither a year without the
// customer nor a missing file: the transfer names it with its cause and takes nothing, and the
// customer shown stays.
TEST_F(TransferTest, AFolderOrFileThatCannotBeSeenIsNamedAndNothingIsTaken) {
    const std::string earlier = MakeCustomerFile(2008, "12345.8D1", "Gammel", 3);
    fs::create_directories(YearDir(2010));
    struct Case {
        const char* name;
        bool list;
        std::string unseen;
        std::string what;
    };
    const Case cases[] = {
        {"a later year's folder", true, YearDir(2010).string(), "Mappen"},
        {"the earlier year's file", true, earlier, "Kundefilen"},
        {"the chosen file", false, earlier, "Kundefilen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLyIni(c.list);
        window.chooserAnswer = earlier;
        lyro::testing::CountingOps ops;
        ops.failStatusOf = c.unseen;
        ops.statusErrno = ESTALE;
        ui.Messages.clear();
        ui.Script({mrYes});
        TTransferResult result;
        {
            ScopedFileOps install(ops);
            result = TransferFromEarlierYear(*setup, *files, window, Shown());
        }
        EXPECT_EQ(result, TTransferResult::Failed);
        EXPECT_EQ(ui.Texts(),
                  (std::vector<std::string>{kTransferQuestion, c.what + " " + c.unseen +
                                                                   " kan ikke læses, fordi " +
                                                                   IoCodeText(ESTALE) + "."}));
        EXPECT_EQ(window.shown, nullptr);
        EXPECT_EQ(setup->GetCustomerFileName(), thisYearsFile);
    }
}

}  // namespace
}  // namespace lyro::app::test
