// The detail and movement reports of shares and bonds.
#include "reports/programs/detailbev.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "domain/aktie.h"
#include "domain/bevagelse.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/valuta.h"
#include "reports/excel/excelrows.h"
#include "reports/programs/reportframe.h"
#include "reports/programs/src/paperkind.h"
#include "store/util/dateconv.h"

namespace lyro {
namespace {

constexpr std::int32_t kDetailCalcAktier = 1;
constexpr std::int32_t kDetailCalcObligationer = 2;

const std::vector<std::string> kAktieDetailHeader = {
    "ISIN-kode", "Bilags-_nr.", "Navn",        "Dato", "Antal_styk",
    "Stykstr.",  "Valuta_kode", "Valuta_kurs", "Kurs", "Omkostning"};
const std::vector<std::string> kObligationDetailHeader = {
    "ISIN-kode",   "Bilags-_nr.", "Navn", "Dato",      "Nominelt_salg/værdi",
    "Valuta_kode", "Valuta_kurs", "Kurs", "Omkostning"};
const std::vector<std::string> kBevNominelHeader = {"ISIN-kode", "Navn",   "Primo",
                                                    "Tilgang",   "Afgang", "Ultimo"};
const std::vector<std::string> kBevKursHeader = {"ISIN-kode", "Navn",       "Primo", "Tilgang",
                                                 "Afgang",    "Regulering", "Ultimo"};

void DefineTableSections(const TReportRun& run, const TReportColumns& columns, bool sums) {
    DefineBodyHeader(run, columns);
    DefineBody(run, columns);
    if (sums) DefineBodySum(run, columns);
    DefineEnkeltLinie(run);
}

void CalculatePeriod(TKunde& kunde, double from, double to, std::int32_t kind) {
    kunde.BeregnFraDato = from;
    kunde.BeregnTilDato = to;
    ReportCalculate(kunde, kind);
}

// The rows of one paper's movements of the person in the period. Shares leave out movements of
// nominal 0; the paper's ISIN code and name go on the first row written.
void DetailRows(TReportRun& run, TZuvedoZoruz& paper, bool aktie, double from, double to) {
    bool first = true;
    for (int i = 0; i < paper.BevagelseCount(2); ++i) {
        const TBevagelse& b = *paper.GetBevagelse(i);
        if (b.Ejer != run.Person || !DatoIPeriode(b.Dato, from, to)) continue;
        if (aktie && b.GetNominel() == 0) continue;
        const std::string isin = first ? paper.FondsKode : " ";
        const std::string navn = first ? paper.GetNavn() : " ";
        first = false;
        const std::string bilag = BlankIfZeroText(b.Bilagnr);
        const std::string dato = ReportDateText(b.Dato);
        const int decimals = run.Switches.Decimals;
        const bool suppressZero = run.Switches.SuppressZero;
        if (aktie) {
            const auto& ba = dynamic_cast<const TBevagelseAktie&>(b);
            if (run.Excel != nullptr) {
                ExcelWriteVariantRow(run.Row++, *run.Excel,
                                     {isin, bilag, navn, dato, std::trunc(ba.AntalStyk),
                                      std::trunc(ba.Stykstoerrelse), ba.Valuta->ValutaKode,
                                      RoundHalfEven(decimals, ba.Valuta->ValutaKurs),
                                      RoundHalfEven(decimals, ba.Kurs),
                                      RoundHalfEven(decimals, ba.GetOmkostninger())});
                continue;
            }
            ReportAddRow(
                SectType::Body, "Body",
                {isin, bilag, navn, dato, FormatReportAmountNonZero(suppressZero, 0, ba.AntalStyk),
                 FormatReportAmountNonZero(suppressZero, 0, ba.Stykstoerrelse),
                 ba.Valuta->ValutaKode, run.Amount(ba.Valuta->ValutaKurs), run.Amount(ba.Kurs),
                 run.Amount(ba.GetOmkostninger())},
                run.Row, run.Excel, run.HiPrint);
        } else {
            const auto& bo = dynamic_cast<const TBevagelseObligation&>(b);
            ReportAddRow(SectType::Body, "Body",
                         {isin, bilag, navn, dato, run.Amount(bo.GetNominel()),
                          bo.Valuta->ValutaKode, run.Amount(bo.Valuta->ValutaKurs),
                          run.Amount(bo.Kurs), run.Amount(bo.GetOmkostninger())},
                         run.Row, run.Excel, run.HiPrint);
        }
    }
}

std::vector<double> OversigtAmounts(const TDekOvsKursOvsNomNoteOutput& o, bool kurs) {
    if (kurs)
        return {o.OvsKursPrimo, o.OvsKursTilgang, o.OvsKursAfgang, o.OvsKursKursReg,
                o.OvsKursUltimo};
    return {o.OvsNomPrimo, o.OvsNomTilgang, o.OvsNomAfgang, o.OvsNomUltimo};
}

// The rows and the sum row of a movement report. Share rows in a sheet are values with the
// amounts and sums unrounded; bond rows are text rows.
template <class Paper>
void BevaegelseRows(TReportRun& run, const std::vector<Paper*>& papers, bool kurs, bool values) {
    std::vector<double> sums(kurs ? 5 : 4, 0.0);
    for (Paper* p : papers) {
        if (!ReportPaperPasses(*p, run.Person)) continue;
        ReportPaperAmountRow(run, p->FondsKode, p->GetNavn(), OversigtAmounts(p->Oversigt, kurs),
                             sums, values);
    }
    ReportAmountSumRow(run, sums, values);
}

TReportColumns BevaegelseColumns(bool kurs) {
    return {static_cast<std::uint8_t>(kurs ? 7 : 6),
            {2.5, 5.0, 2.25},
            {false, true, false},
            {kJustLeft, kJustLeft, kJustRight}};
}

}  // namespace

bool DatoIPeriode(double date, double from, double to) {
    const double day = std::trunc(date);
    return day >= std::trunc(from) && day <= std::trunc(to);
}

int CountBevaegelserIPeriode(const TZuvedoZoruz& paper, double from, double to) {
    int count = 0;
    for (int i = 0; i < paper.BevagelseCount(2); ++i)
        if (DatoIPeriode(paper.GetBevagelse(i)->Dato, from, to)) ++count;
    return count;
}

namespace {

// What the share and bond detail and movement reports differ in: the papers and their
// calculation, the detail columns and head, and the texts of the titles.
struct TAktieTraits : TAktiePapers {
    static constexpr std::int32_t CalcKind = kDetailCalcAktier;
    static constexpr int FirstBevaegelseKind = 3;  // nominal, market value, cost: 3, 4, 5
    static TReportColumns DetailColumns() {
        return {10,
                {2.5, 1.5, 5.0, 2.0, 2.25},
                {false, false, true, false},
                {kJustLeft, kJustLeft, kJustLeft, kJustRight}};
    }
    static const std::vector<std::string>& DetailHeader() { return kAktieDetailHeader; }
    static std::string DetailTitle(double from, double to) {
        return "Detailoversigt for aktier for perioden " + ReportDateText(from) + "  -  " +
               ReportDateText(to);
    }
    // The share title keeps its doubled blanks around "primo" and "ultimo".
    static std::string BevaegelseTitle(double from, double to) {
        return std::string("Bevægelsesoversigt for aktier for perioden ") + " primo " +
               std::to_string(YearOfDate(from)) + " - " + " ultimo " +
               std::to_string(YearOfDate(to));
    }
    static std::string BevaegelseBasis(const char* basis) {
        return std::string("Oversigten er baseret på: ") + basis;
    }
};

struct TObligationTraits : TObligationPapers {
    static constexpr std::int32_t CalcKind = kDetailCalcObligationer;
    static constexpr int FirstBevaegelseKind = 19;
    static TReportColumns DetailColumns() {
        return {9,
                {2.5, 1.5, 5.0, 2.0, 2.45, 1.75, 1.75, 1.75, 2.0},
                {false, false, true, false},
                {kJustLeft, kJustLeft, kJustLeft, kJustLeft, kJustRight, kJustLeft, kJustRight}};
    }
    static const std::vector<std::string>& DetailHeader() { return kObligationDetailHeader; }
    static std::string DetailTitle(double from, double to) {
        return "Detailoversigt for obligationer for perioden " + ReportDateText(from) + "  -  " +
               ReportDateText(to);
    }
    static std::string BevaegelseTitle(double from, double to) {
        return "Bevægelsesoversigt for obligationer for perioden primo " +
               std::to_string(YearOfDate(from)) + " - ultimo " + std::to_string(YearOfDate(to));
    }
    // The bonds' basis line is the basis alone.
    static std::string BevaegelseBasis(const char* basis) { return basis; }
};

template <class Traits>
void ReportDetail(TReportRun& run) {
    const double from = run.From, to = run.To;
    DefineTableSections(run, Traits::DetailColumns(), false);
    ReportTitleBlock(run,
                     Traits::DetailTitle(from, to) + " for " + PersonName(run.Kunde, run.Person));
    ReportAddHeaderRow(Traits::DetailHeader(), run.HiPrint, run.Row, run.Excel);
    CalculatePeriod(run.Kunde, from, to, Traits::CalcKind);
    for (auto* paper : Traits::Papers(run.Kunde)) {
        if (!paper->IsUndergruppeValgt() || CountBevaegelserIPeriode(*paper, from, to) == 0)
            continue;
        DetailRows(run, *paper, Traits::Aktie, from, to);
    }
    ReportFinish(run);
}

// kind: the first of the papers' three movement kinds (nominal values), the next (market
// values) or the third (no table, as the cost basis has none).
template <class Traits>
void ReportBevaegelse(TReportRun& run) {
    const double from = run.From, to = run.To;
    const int which = run.Kind - Traits::FirstBevaegelseKind;
    const bool table = which == 0 || which == 1;
    const bool kurs = which == 1;
    if (table)
        DefineTableSections(run, BevaegelseColumns(kurs), true);
    else
        DefineEnkeltLinie(run);
    const char* basis = which == 0 ? "nominelle værdier" : which == 1 ? "kursværdier" : "";
    ReportBasisTitleBlock(
        run, Traits::BevaegelseTitle(from, to) + " for " + PersonName(run.Kunde, run.Person),
        Traits::BevaegelseBasis(basis));
    if (table) {
        ReportAddHeaderRow(kurs ? kBevKursHeader : kBevNominelHeader, run.HiPrint, run.Row,
                           run.Excel);
        CalculatePeriod(run.Kunde, from, to, Traits::CalcKind);
        BevaegelseRows(run, Traits::Papers(run.Kunde), kurs, Traits::Aktie);
    }
    ReportFinish(run);
}

}  // namespace

void ReportAktieDetail(TReportRun& run) {
    ReportDetail<TAktieTraits>(run);
}

void ReportObligationDetail(TReportRun& run) {
    ReportDetail<TObligationTraits>(run);
}

void ReportAktieBevaegelse(TReportRun& run) {
    ReportBevaegelse<TAktieTraits>(run);
}

void ReportObligationBevaegelse(TReportRun& run) {
    ReportBevaegelse<TObligationTraits>(run);
}

}  // namespace lyro
