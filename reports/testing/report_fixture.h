#pragma once
// A small customer for the report tests: two persons, two subgroups, shares and bonds of
// both persons with annual records, a calculation service that answers the status figures
// per ISIN, a text dump of the section layer's lists to compare with golden files, and the one
// way the tests run a report kind.
#include <map>
#include <memory>
#include <string>

#include "domain/aktie.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/testing/customer_builder.h"
#include "domain/testing/paper_checks.h"
#include "domain/testing/recording_calc.h"
#include "domain/testing/scripted_ui.h"
#include "print/engine/sections/hiprintnt.h"
#include "reports/programs/reportframe.h"

namespace lyro {
class TMSExcel;
}

namespace lyro::testing {

// The status figures by ISIN; the calls are recorded as the base records them.
class PerIsinCalc : public lyro::testing::RecordingCalcService {
  public:
    void BeregnStatusAktie(TKunde& kunde, TAktie& aktie, TDekStatusAktieOutput& result) override;
    void BeregnStatusObligation(TKunde& kunde, TObligation& obligation,
                                TDekStatusOblOutput& result) override;
    void BeregnOvsOgNoteAktie(TKunde& kunde, TAktie& aktie,
                              TDekOvsKursOvsNomNoteOutput& result) override;
    void BeregnOvsOgNoteObligation(TKunde& kunde, TObligation& obligation,
                                   TDekOvsKursOvsNomNoteOutput& result) override;
    std::map<std::string, TDekStatusAktieOutput> Aktier;
    // The overview figures by ISIN, shares and bonds alike.
    std::map<std::string, TDekOvsKursOvsNomNoteOutput> Oversigter;
    std::map<std::string, TDekStatusOblOutput> Obligationer;
};

// Overview figures: nominal start, additions, disposals, end; market value start, additions,
// disposals, end and price adjustment; the note figures 0.
TDekOvsKursOvsNomNoteOutput Ovs(double nomPrimo, double nomTilgang, double nomAfgang,
                                double nomUltimo, double kursPrimo, double kursTilgang,
                                double kursAfgang, double kursUltimo, double kursReg);

// One run of a report kind as a test asks for it; what it leaves out is what the report-selection
// dialog gives when nothing is chosen.
struct KindRun {
    int Kind = 0;
    std::uint8_t Person = 0;  // 0 person 1, 1 person 2
    // The dates of the kind's selection entry: a period, or a status report's date in From.
    double From = 2;
    double To = 2;
    std::uint8_t Principle = 0;  // the notes' principle, 1 the first of the list; 0 none chosen
    TMSExcel* Excel = nullptr;   // nullptr: to the section layer
    TReportSwitches Switches{};
};

struct ReportCustomer {
    std::unique_ptr<TKunde> Kunde;
    PerIsinCalc Calc;
    lyro::testing::ScriptedUserInteraction Ui;
    ReportCustomer();
    // Marks the subgroup of that name selected.
    void Select(const std::string& name);
    // A share of person 0 in subgroup "Alfa"; more of them for long reports.
    TAktie& AddShareOfPerson(std::uint8_t person, const std::string& isin, const std::string& name,
                             std::int32_t subgroup);
    // RunReportKind for this customer, with its calculation double and scripted user installed.
    std::string Run(THiPrintNT& hp, const KindRun& run);
};

// A customer with papers in every group, for printing the report kinds with the real
// calculation library: a married couple taxed as persons, average cost, two subgroups; shares
// of person 1 (a listed Danish share held since 2001, so with a share limit, partly sold in
// 2009 with a dividend; an unlisted share sold whole), shares of person 2 (a listed foreign
// share partly sold, an investment certificate taxed on market value, a share with a long
// name), bonds of both persons (one partly sold, with interest) and year-end prices from 2005
// to 2009. The limits are made by the library's limit check (RunGranseKontrol) before a gain
// report.
std::unique_ptr<TKunde> BuildFullReportCustomer();

// One line per section of the list: "S<H when head row> <definition>: text | text", blank
// sections as "B <height>".
std::string DumpSections(const TSectionList& list);
// The body and the form footer, as the golden files hold them.
std::string DumpReport(const THiPrintNT& hiPrint);
// Compares with reports/tests/golden/<name>; with LYRO_UPDATE_GOLDEN set writes it instead.
std::string Golden(const std::string& name, const std::string& actual);

// Runs the report of run.Kind as the print dialog does, through the program's one dispatcher:
// the person chosen on the customer, a selection entry of the kind with the run's dates, the
// run's principle chosen in both papers' lists, the section layer reset and the program of the
// kind's registry row given the switches. Returns DumpReport of the result.
std::string RunReportKind(TKunde& kunde, THiPrintNT& hp, const KindRun& run);

// The switches the PDF tests print with: Arial at 9 points.
TReportSwitches ArialNine();

}  // namespace lyro::testing

namespace lyro {
// The report tests' earlier name for this namespace, kept while tests written against it are
// merged.
namespace test = testing;
}  // namespace lyro
