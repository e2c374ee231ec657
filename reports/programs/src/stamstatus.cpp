// The master data and status reports of shares and bonds.
#include "reports/programs/stamstatus.h"

#include <string>
#include <vector>

#include "domain/aktie.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "reports/excel/excelrows.h"
#include "reports/programs/reportframe.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"

namespace lyro {
namespace {

// Kinds of calculation handed on to CalculateKind. They are not the report kinds of the registry,
// where 1 and 2 are both share reports.
constexpr std::int32_t kCalcAktier = 1;
constexpr std::int32_t kCalcObligationer = 2;

const std::vector<std::string> kAktieStamHeader = {"ISIN-kode", "Navn", "Noteret", "Hovedaktionær"};
const std::vector<std::string> kObligationStamHeader = {"ISIN-kode", "Navn", "Rentesats",
                                                        "Tilskrivning"};
// Nine texts: code and name, then seven that must follow the order of the amounts in
// ReportAktieStatus.
const std::vector<std::string> kAktieStatusHeader = {"ISIN-kode",         "Navn",
                                                     "Antal styk",        "Beholdning_kursværdi",
                                                     "Anskaffelses-_sum", "Årets_udbytte, AI",
                                                     "Årets_udbytte, KI", "Årets udbytte,_ej skat",
                                                     "Årets_udbytteskat"};
// Eight texts: code and name, then the six amounts of ReportObligationStatus in the same order.
const std::vector<std::string> kObligationStatusHeader = {
    "ISIN-kode",         "Navn",         "Nominelt_salg/værdi", "Beholdning_kursværdi",
    "Anskaffelses-_sum", "Årets_renter", "Årets_udbytte, KI",   "Årets udbytte,_ej skat"};

// The third width holds for the third cell and those after it, as the last entry of a list does.
// Nine cells with a third width of 2.25 make 2.5 + 5.0 + 7 * 2.25 = 23.25.
TReportColumns Columns(std::uint8_t cells, double third, std::vector<std::uint8_t> justs) {
    return {.Cells = cells,
            .Widths = {2.5, 5.0, third},
            .AutoWidth = {false, true, false},
            .BodyJusts = std::move(justs)};
}

// Has to run before the first row is added, the title included, since that uses "EnkeltLinie". The
// master data reports pass false for sums, as they have no total row.
void DefineSections(const TReportRun& run, const TReportColumns& columns, bool sums) {
    DefineBodyHeader(run, columns);
    DefineBody(run, columns);
    if (sums) DefineBodySum(run, columns);
    DefineEnkeltLinie(run);
}

// The paper's amounts into the running sums, as the row's texts.
std::vector<std::string> AmountTexts(const TReportRun& run, const std::vector<double>& amounts,
                                     std::vector<double>& sums) {
    // The sums change as a side effect, so this must be called once per paper. A suppressed zero
    // gives an empty text, which keeps the later columns in place.
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < amounts.size(); ++i)
        texts.push_back(run.AddAmount(sums[i], amounts[i]));
    return texts;
}

// The calculation at the status date, the run's From.
void CalculateStatus(const TReportRun& run, std::int32_t kind) {
    // The period starts and ends on the same day; the run's own end date plays no part in the
    // status reports.
    ReportCalculate(run.Kunde, kind, {.From = run.From, .To = run.From});
}

}  // namespace

// Lists the person's shares without running a calculation, since it shows only stored data.
void ReportAktieStamoplysninger(TReportRun& run) {
    DefineSections(run, Columns(4, 3.0, {kJustLeft, kJustLeft, kJustCentre, kJustCentre}), false);
    std::string title;
    // For another person than the two the title stays empty, but the title block still adds its
    // row.
    if (run.Person <= 1) title = "Stamoplysninger for aktier " + PersonName(run.Kunde, run.Person);
    ReportTitleBlock(run, title);
    ReportAddHeaderRow(run, kAktieStamHeader);
    for (int i = 0; i < run.Kunde.AktieCount(); ++i) {
        TAktie& aktie = *run.Kunde.GetAktie(i);
        if (!ReportPaperPasses(aktie, run.Person)) continue;
        // The cast gives null both when there is no last movement and when it is not a share
        // movement. The row then shows the text for status 0.
        const auto* sidste =
            dynamic_cast<const TBevagelseAktie*>(aktie.GetSidsteBevagelse(run.Person));
        ReportAddRow(run, SectType::Body, "Body",
                     {aktie.FondsKode, aktie.GetNavn(), NoteringStatIntToStr(aktie.Noteret),
                      AktionarStatIntToStr(sidste != nullptr ? sidste->Hovedaktionaer : 0)});
    }
    ReportFinish(run);
}

// The bond counterpart of ReportAktieStamoplysninger, also without a calculation. The interest
// rate goes through Amount, so it follows the run's decimals and zero suppression; a suppressed
// zero rate leaves just the percent sign.
void ReportObligationStamoplysninger(TReportRun& run) {
    DefineSections(run, Columns(4, 2.25, {kJustLeft, kJustLeft, kJustCentre, kJustCentre}), false);
    ReportTitleBlock(run, std::string("Stamoplysninger for obligationer") + " for " +
                              PersonName(run.Kunde, run.Person));
    ReportAddHeaderRow(run, kObligationStamHeader);
    for (int i = 0; i < run.Kunde.ObligationCount(2); ++i) {
        TObligation& obligation = *run.Kunde.GetObligation(i);
        if (!ReportPaperPasses(obligation, run.Person)) continue;
        ReportAddRow(
            run, SectType::Body, "Body",
            {obligation.FondsKode, obligation.GetNavn(), run.Amount(obligation.RenteSats) + " %",
             TilskrivTypeToStr(obligation.Tilskriv)});
    }
    ReportFinish(run);
}

// Calculates at the run's From date, then writes each passing share and adds it to the totals.
// Unlike the bond status, a workbook gets numbers here and not formatted texts.
void ReportAktieStatus(TReportRun& run) {
    DefineSections(run, Columns(9, 2.25, {kJustLeft, kJustLeft, kJustRight}), true);
    ReportTitleBlock(run,
                     "Statusoversigt for aktier pr. " + ReportDateText(run.From) + " " + "for " +
                         PersonName(run.Kunde, run.Person),
                     {"Gennemsnitsmetoden er anvendt"});
    ReportAddHeaderRow(run, kAktieStatusHeader);
    // Must come before the loop, which reads the Status amounts of each share.
    CalculateStatus(run, kCalcAktier);
    // The dividends are taken for the calendar year of the status date.
    const int year = YearOfDate(run.From);
    // One sum for each entry of amounts below; AmountTexts indexes them by position.
    std::vector<double> sums(7, 0.0);
    for (int i = 0; i < run.Kunde.AktieCount(); ++i) {
        TAktie& a = *run.Kunde.GetAktie(i);
        if (!ReportPaperPasses(a, run.Person)) continue;
        const std::vector<double> amounts = {a.Status.Nominel,
                                             a.Status.KursVaerdi,
                                             a.Status.AnskSum,
                                             a.GetUdbytteAI(year, run.Person),
                                             a.GetUdbytteKI(year, run.Person),
                                             a.GetUdbytteEjSkat(year, run.Person),
                                             a.GetUdbytteskat(year, run.Person)};
        std::vector<std::string> texts = {a.FondsKode, a.GetNavn()};
        // Needed for a workbook too, although its texts are only printed: this call is what fills
        // the totals.
        const std::vector<std::string> shown = AmountTexts(run, amounts, sums);
        texts.insert(texts.end(), shown.begin(), shown.end());
        if (run.Excel != nullptr) {
            // The amounts are rounded as in print. Without decimals the totals also hold rounded
            // amounts, so 2.6 and 2.6 stand as 3 and 3 with a total of 6.
            ExcelWriteVariantRow(
                run.Row++, *run.Excel,
                ReportValueRow({a.FondsKode, a.GetNavn()}, amounts, run.Switches.Decimals));
        } else {
            run.HiPrint.AddSection(SectType::Body, "Body", texts);
        }
    }
    if (run.Excel != nullptr) {
        // ReportSumRow adds its own gap and writes texts; this branch replaces it to write
        // numbers, so it adds the gap itself.
        run.HiPrint.AddBlankSection(SectType::Body, 0.5);
        ExcelWriteVariantRow(run.Row++, *run.Excel,
                             ReportValueRow({"I alt", ""}, sums, run.Switches.Decimals));
    } else {
        ReportSumRow(run, sums);
    }
    ReportFinish(run);
}

// Same course as ReportAktieStatus: sections, title, heading, calculation, rows, total. Paper rows
// and totals go out as texts for print and workbook alike, so no branch on the workbook is needed.
void ReportObligationStatus(TReportRun& run) {
    DefineSections(run, Columns(8, 2.25, {kJustLeft, kJustLeft, kJustRight}), true);
    ReportTitleBlock(run, "Statusoversigt for obligationer pr. " + ReportDateText(run.From) +
                              " for " + PersonName(run.Kunde, run.Person));
    ReportAddHeaderRow(run, kObligationStatusHeader);
    // Has to precede the loop, which reads each bond's Status amounts.
    CalculateStatus(run, kCalcObligationer);
    const int year = YearOfDate(run.From);
    // Six sums for the six amounts listed in the loop; a new amount needs one more here, a header
    // text and a cell in Columns.
    std::vector<double> sums(6, 0.0);
    for (int i = 0; i < run.Kunde.ObligationCount(2); ++i) {
        TObligation& o = *run.Kunde.GetObligation(i);
        if (!ReportPaperPasses(o, run.Person)) continue;
        std::vector<std::string> texts = {o.FondsKode, o.GetNavn()};
        const std::vector<std::string> shown =
            AmountTexts(run,
                        {o.Status.Nominel, o.Status.KursVaerdi, o.Status.AnskSum, o.AaretsRente,
                         o.GetUdbytteKI(year), o.GetUdbytteEjSkat(year)},
                        sums);
        texts.insert(texts.end(), shown.begin(), shown.end());
        ReportAddRow(run, SectType::Body, "Body", texts);
    }
    ReportSumRow(run, sums);
    ReportFinish(run);
}

}  // namespace lyro
