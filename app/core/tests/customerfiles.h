#pragma once
// The fixture of the tests that work on customer files in a temporary data folder (the
// customer-file operations, the main window's commands, the transfer from an earlier year):
// ly.ini naming the data, archive and system folders below the test's root, the customer-file
// loaders, a setup object with the operator "ABC", the clock at 15-06-2009 and a recording
// calculation service; customer files of any income year made through the store's and the
// bridge's writers.
#include <filesystem>
#include <memory>
#include <string>

#include "app/core/setup.h"
#include "app/core/testing/fixture.h"
#include "bridge/customerfile.h"
#include "bridge/loaders.h"
#include "domain/calcservice.h"
#include "domain/testing/bulk_customer.h"
#include "domain/testing/recording_calc.h"
#include "store/prvd/stamdata.h"
#include "store/util/clock.h"

namespace lyro::app::test {

class CustomerFilesTest : public CoreTest {
  protected:
    // IniExtra: further sections of ly.ini, written before the setup object is made.
    explicit CustomerFilesTest(const std::string& iniExtra = "")
        : clock_(EncodeOleDate(2009, 6, 15)), useClock_(&clock_), calc_(&calc) {
        WriteLyIni(iniExtra);
        CreatePrvdLoadList();
        RegisterCustomerFileLoaders();
        setup = TAnSetupObj::Create({});
        setup->CurrentInitials = "ABC";
    }
    ~CustomerFilesTest() override {
        setup.reset();
        FreePrvdLoadList();
    }

    void WriteLyIni(const std::string& extra = "") {
        Write(ProgramDir() / "Indstillinger" / "ly.ini",
              "[PathSetting]\r\nKVSystem=" + (Root() / "sys").string() +
                  "\r\nDefaultDataSti=" + (Root() / "data").string() +
                  "\r\nDefaultArkivSti=" + (Root() / "arkiv").string() + "\r\n" + extra);
    }
    fs::path YearDir(int year) const { return Root() / "data" / std::to_string(year); }
    std::string FileOf(int year, const std::string& name) const {
        return (YearDir(year) / name).string();
    }
    // A customer file of the income year: master data of that year naming person 1, and a
    // customer with the given number of shares of two movements each.
    std::string MakeCustomerFile(int year, const std::string& name, const std::string& navn,
                                 int aktier = 1) {
        const std::string path = FileOf(year, name);
        fs::create_directories(YearDir(year));
        TPrvdStamdataObj master;
        InitNewStamdata(0, 0, std::to_string(year), 24.0, "OLD", master);
        master.SetPerson1Navn(navn);
        EXPECT_TRUE(WriteStamdata(path, master));
        lyro::testing::CustomerShape shape;
        shape.Aktier = aktier;
        shape.BevagelserPrAktie = 2;
        auto kunde = lyro::testing::BuildCustomer(shape);
        bool failed = false;
        WriteCustomerFile(path, *kunde, false, failed);
        return path;
    }

    lyro::testing::RecordingCalcService calc;
    std::unique_ptr<TAnSetupObj> setup;

  private:
    FixedClock clock_;
    ScopedClock useClock_;
    ScopedPort<CalcService> calc_;
};

}  // namespace lyro::app::test
