// The notes reports of shares and bonds.
#include "reports/programs/noter.h"

#include <cstdio>
#include <string>
#include <vector>

#include "domain/aktie.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "reports/programs/reportframe.h"
#include "store/util/dateconv.h"
#include "store/util/edition.h"

namespace lyro {
namespace {

constexpr std::int32_t kNoterCalcAktier = 1;
constexpr std::int32_t kNoterCalcObligationer = 2;
constexpr std::int32_t kNoterTitleShade = 0xFFFFFF;
constexpr double kNoterTitleMargin = 0.1;

const std::vector<std::string> kNoterHeaderRegulering = {
    "ISIN-kode", "Navn", "Primo", "Tilgang", "Afgang", "Regulering", "Ultimo"};
const std::vector<std::string> kNoterHeader = {"ISIN-kode", "Navn",   "Primo",
                                               "Tilgang",   "Afgang", "Ultimo"};

// The count has to match the header row that goes with it: 7 for kNoterHeaderRegulering, 6 for
// kNoterHeader, which lacks the adjustment.
TReportColumns NoterColumns(std::uint8_t cells) {
    return {.Cells = cells,
            .Widths = {2.5, 5.0, 2.25},
            .AutoWidth = {false, true, false},
            .BodyJusts = {kJustLeft, kJustLeft, kJustRight}};
}

// "BodySum" with graphics: one box of rules of width 1 around the row.
void DefineBoxedSum(const TReportRun& run, const TReportColumns& c) {
    TSectionLayout layout =
        ReportTableLayout("BodySum", c, c.BodyJusts, ReportCell(run.Font(0), 1));
    // The rules at the sides sit on the outermost cells only. With 6 cells, cell 0 gets the left
    // line and cell 5 the right one, and the 0 elsewhere keeps rules from standing between the
    // amounts.
    for (std::size_t i = 0; i < layout.Cells.size(); ++i) {
        layout.Cells[i].LeftLine = i == 0 ? 1 : 0;
        layout.Cells[i].RightLine = i + 1 == layout.Cells.size() ? 1 : 0;
    }
    run.HiPrint.DefineSection(layout);
}

// The customer's calculation of the kind from 31 December of the income year; the to date stays
// as the customer holds it.
void CalculateNoter(TKunde& kunde, std::int32_t kind) {
    // The year text is joined to the day and month before parsing, so an income year text of
    // "2020" would give "31-12-2020". The run's own From and To play no part here.
    ReportCalculate(kunde, kind,
                    {.From = ParseDateText(std::string("31-12-") + kIncomeYearText, 0),
                     .To = kunde.BeregnTilDato});
}

// The accounting principle chosen for a notes report, in the customer for the report's own
// calculation only: the customer's stored principle comes back when the report ends, also
// when it fails, so the reports after it and the next save see the customer's own.
class PrincipleForReport {
  public:
    // The stored principle is copied in the initializer list, before the body overwrites the
    // field.
    PrincipleForReport(TKunde& kunde, std::uint8_t principle)
        : kunde_(kunde), stored_(kunde.Regnskabsprincip) {
        kunde_.Regnskabsprincip = principle;
    }
    ~PrincipleForReport() { kunde_.Regnskabsprincip = stored_; }
    // A copy would write the stored principle back a second time, at the end of its own life, so
    // copying is ruled out.
    PrincipleForReport(const PrincipleForReport&) = delete;
    PrincipleForReport& operator=(const PrincipleForReport&) = delete;

  private:
    // Held by reference and not owned: the customer must outlive this object, whose destructor
    // writes to it.
    TKunde& kunde_;
    std::uint8_t stored_;
};

// The name is added for persons 0 and 1 only; with another number the title ends after the income
// year.
std::string NoterTitle(const char* papers, const TKunde& kunde, std::uint8_t person) {
    std::string title = std::string("Noter for ") + papers + " for indkomståret " + kIncomeYearText;
    if (person == 0 || person == 1) title += " for " + PersonName(kunde, person);
    return title;
}

}  // namespace

void ReportAktieNoter(TReportRun& run) {
    // ReportCalculate is handed the customer and not the run, so the chosen principle has to be in
    // the customer before CalculateNoter. The object needs its name: an unnamed temporary would
    // put the old principle back at the end of this statement.
    const PrincipleForReport chosen(run.Kunde, run.Principle);
    // This one flag sets the cells, the header, the length of the sums and the amounts of a row,
    // which must agree: 2 text cells plus 5 amounts make 7, or plus 4 make 6.
    const bool regulering = run.Principle == rpKursvardi;
    const TReportColumns columns = NoterColumns(regulering ? 7 : 6);
    DefineBodyHeader(run, columns);
    DefineBody(run, columns);
    // The boxed sum row is used only without the adjustment column and with graphics on. Both
    // branches define a sum section, so the sum row below is written the same way.
    if (regulering || run.Switches.NoGraphics)
        DefineBodySum(run, columns);
    else
        DefineBoxedSum(run, columns);
    DefineEnkeltLinie(run);

    ReportAddRow(run, SectType::Body, "EnkeltLinie",
                 {BoldText(NoterTitle("aktier", run.Kunde, run.Person), run.Bold())});
    run.HiPrint.AddBlankSection(SectType::Body, 0.1);
    char basis[200];
    // The size limit cuts a longer text at 199 characters plus the terminating null.
    std::snprintf(basis, sizeof basis, "Oversigten er baseret på: %s",
                  KundeRegnskabPrincipToStr(run.Principle).c_str());
    ReportTitleBlock(run, basis);
    ReportAddHeaderRow(run, regulering ? kNoterHeaderRegulering : kNoterHeader);

    CalculateNoter(run.Kunde, kNoterCalcAktier);
    // One sum per amount column, in the order of the amounts. If no share passes, the sum row is
    // still written, from these zeros.
    std::vector<double> sums(regulering ? 5 : 4, 0.0);
    for (int i = 0; i < run.Kunde.AktieCount(); ++i) {
        TAktie& a = *run.Kunde.GetAktie(i);
        if (!ReportPaperPasses(a, run.Person)) continue;
        const TDekOvsKursOvsNomNoteOutput& o = a.Oversigt;
        // The adjustment is shown under market value only.
        std::vector<double> amounts = {o.NotePrimo, o.NoteTilgang, o.NoteAfgang};
        // The adjustment goes in between disposals and closing value, as in the header; added
        // after NoteUltimo it would stand under the wrong heading.
        if (regulering) amounts.push_back(o.NoteKursReg);
        amounts.push_back(o.NoteUltimo);
        ReportPaperAmountRow(run, a.FondsKode, a.GetNavn(), amounts, sums, true);
    }
    ReportAmountSumRow(run, sums, true);
    ReportFinish(run);
}

// Unlike the share notes, this report has the adjustment column under every principle, so cells,
// header and sums are fixed at 7, 7 and 5.
void ReportObligationNoter(TReportRun& run) {
    const PrincipleForReport chosen(run.Kunde, run.Principle);
    const TReportColumns columns = NoterColumns(7);
    DefineBodyHeader(run, columns);
    DefineBody(run, columns);
    DefineBodySum(run, columns);
    DefineEnkeltLinie(run);
    // The options are set by section name, after DefineEnkeltLinie has set the section up.
    run.HiPrint.SetSectionCellOptions("EnkeltLinie", {true}, {true}, {kNoterTitleShade},
                                      {kNoterTitleMargin}, {kNoterTitleMargin});

    // The principle is read from the customer, where `chosen` has already put the run's; without
    // that the title would name the stored one.
    ReportTitleBlock(run, NoterTitle("obligationer", run.Kunde, run.Person) + " baseret på " +
                              KundeRegnskabPrincipToStr(run.Kunde.Regnskabsprincip));
    ReportAddHeaderRow(run, kNoterHeaderRegulering);

    CalculateNoter(run.Kunde, kNoterCalcObligationer);
    std::vector<double> sums(5, 0.0);
    for (int i = 0; i < run.Kunde.ObligationCount(2); ++i) {
        TObligation& b = *run.Kunde.GetObligation(i);
        if (!ReportPaperPasses(b, run.Person)) continue;
        const TDekOvsKursOvsNomNoteOutput& o = b.Oversigt;
        ReportPaperAmountRow(
            run, b.FondsKode, b.GetNavn(),
            {o.NotePrimo, o.NoteTilgang, o.NoteAfgang, o.NoteKursReg, o.NoteUltimo}, sums, false);
    }
    ReportSumRow(run, sums);
    ReportFinish(run);
}

}  // namespace lyro
