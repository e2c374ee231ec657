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
#include "domain/paperkind.h"
#include "domain/valuta.h"
#include "reports/excel/excelrows.h"
#include "reports/programs/reportframe.h"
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

// The first columns of a movement's detail row: the paper's ISIN code and name on the paper's
// first row (a blank on the others), the voucher number and the date.
struct TDetailHead {
    std::string Isin;
    std::string Bilag;
    std::string Navn;
    std::string Dato;
};

// The rows of one paper's movements of the person in the period that the traits show, each
// written by the traits; the paper's ISIN code and name go on the first row written.
template <class Traits, class Paper>
void DetailRows(TReportRun& run, Paper& paper, double from, double to) {
    bool first = true;
    for (int i = 0; i < paper.BevagelseCount(2); ++i) {
        const auto& b = *paper.GetBevagelse(i);
        if (b.Ejer != run.Person || !DatoIPeriode(b.Dato, from, to)) continue;
        if (!Traits::DetailShows(b)) continue;
        const TDetailHead head = {first ? paper.FondsKode : " ", BlankIfZeroText(b.Bilagnr),
                                  first ? paper.GetNavn() : " ", ReportDateText(b.Dato)};
        first = false;
        Traits::DetailRow(run, head, b);
    }
}

std::vector<double> OversigtAmounts(const TDekOvsKursOvsNomNoteOutput& o, bool kurs) {
    if (kurs)
        return {o.OvsKursPrimo, o.OvsKursTilgang, o.OvsKursAfgang, o.OvsKursKursReg,
                o.OvsKursUltimo};
    return {o.OvsNomPrimo, o.OvsNomTilgang, o.OvsNomAfgang, o.OvsNomUltimo};
}

// The rows and the sum row of a movement report. With `values` the rows in a sheet are values
// with the amounts and sums unrounded; else text rows.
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
    return {.Cells = static_cast<std::uint8_t>(kurs ? 7 : 6),
            .Widths = {2.5, 5.0, 2.25},
            .AutoWidth = {false, true, false},
            .BodyJusts = {kJustLeft, kJustLeft, kJustRight}};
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
// calculation, the detail columns, head and rows, whether the movement rows in a sheet are
// values, and the texts of the titles.
struct TAktieTraits : TShareKind {
    static constexpr std::int32_t CalcKind = kDetailCalcAktier;
    // The movement rows in a sheet are values.
    static constexpr bool SheetValues = true;
    static TReportColumns DetailColumns() {
        return {.Cells = 10,
                .Widths = {2.5, 1.5, 5.0, 2.0, 2.25},
                .AutoWidth = {false, false, true, false},
                .BodyJusts = {kJustLeft, kJustLeft, kJustLeft, kJustRight}};
    }
    static const std::vector<std::string>& DetailHeader() { return kAktieDetailHeader; }
    // Shares leave out movements of nominal 0.
    static bool DetailShows(const TBevagelseAktie& b) { return b.GetNominel() != 0; }
    // In a sheet the row is values: the numbers of shares and their size cut to whole numbers,
    // the amounts rounded half to even.
    static void DetailRow(TReportRun& run, const TDetailHead& h, const TBevagelseAktie& b) {
        const int decimals = run.Switches.Decimals;
        if (run.Excel != nullptr) {
            ExcelWriteVariantRow(
                run.Row++, *run.Excel,
                {h.Isin, h.Bilag, h.Navn, h.Dato, std::trunc(b.AntalStyk),
                 std::trunc(b.Stykstoerrelse), b.Valuta->ValutaKode,
                 RoundHalfEven(decimals, b.Valuta->ValutaKurs), RoundHalfEven(decimals, b.Kurs),
                 RoundHalfEven(decimals, b.GetOmkostninger())});
            return;
        }
        const bool suppressZero = run.Switches.SuppressZero;
        ReportAddRow(run, SectType::Body, "Body",
                     {h.Isin, h.Bilag, h.Navn, h.Dato,
                      FormatReportAmountNonZero(suppressZero, 0, b.AntalStyk),
                      FormatReportAmountNonZero(suppressZero, 0, b.Stykstoerrelse),
                      b.Valuta->ValutaKode, run.Amount(b.Valuta->ValutaKurs), run.Amount(b.Kurs),
                      run.Amount(b.GetOmkostninger())});
    }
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

struct TObligationTraits : TBondKind {
    static constexpr std::int32_t CalcKind = kDetailCalcObligationer;
    static constexpr bool SheetValues = false;
    static TReportColumns DetailColumns() {
        return {.Cells = 9,
                .Widths = {2.5, 1.5, 5.0, 2.0, 2.45, 1.75, 1.75, 1.75, 2.0},
                .AutoWidth = {false, false, true, false},
                .BodyJusts = {kJustLeft, kJustLeft, kJustLeft, kJustLeft, kJustRight, kJustLeft,
                              kJustRight}};
    }
    static const std::vector<std::string>& DetailHeader() { return kObligationDetailHeader; }
    static bool DetailShows(const TBevagelseObligation&) { return true; }
    // Text rows, in a sheet too.
    static void DetailRow(TReportRun& run, const TDetailHead& h, const TBevagelseObligation& b) {
        ReportAddRow(run, SectType::Body, "Body",
                     {h.Isin, h.Bilag, h.Navn, h.Dato, run.Amount(b.GetNominel()),
                      b.Valuta->ValutaKode, run.Amount(b.Valuta->ValutaKurs), run.Amount(b.Kurs),
                      run.Amount(b.GetOmkostninger())});
    }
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
    ReportAddHeaderRow(run, Traits::DetailHeader());
    ReportCalculate(run.Kunde, Traits::CalcKind, run.Period());
    for (auto* paper : Traits::Papers(run.Kunde)) {
        if (!paper->IsUndergruppeValgt() || CountBevaegelserIPeriode(*paper, from, to) == 0)
            continue;
        DetailRows<Traits>(run, *paper, from, to);
    }
    ReportFinish(run);
}

// The basis of a movement report: nominal values, market values, or the cost basis, which
// has no table.
enum class TBevaegelseBasis { Nominel, Kursvaerdi, AnskSum };

template <class Traits, TBevaegelseBasis Basis>
void ReportBevaegelse(TReportRun& run) {
    const double from = run.From, to = run.To;
    const bool table = Basis != TBevaegelseBasis::AnskSum;
    const bool kurs = Basis == TBevaegelseBasis::Kursvaerdi;
    if (table)
        DefineTableSections(run, BevaegelseColumns(kurs), true);
    else
        DefineEnkeltLinie(run);
    const char* basis = Basis == TBevaegelseBasis::Nominel      ? "nominelle værdier"
                        : Basis == TBevaegelseBasis::Kursvaerdi ? "kursværdier"
                                                                : "";
    ReportBasisTitleBlock(
        run, Traits::BevaegelseTitle(from, to) + " for " + PersonName(run.Kunde, run.Person),
        Traits::BevaegelseBasis(basis));
    if (table) {
        ReportAddHeaderRow(run, kurs ? kBevKursHeader : kBevNominelHeader);
        ReportCalculate(run.Kunde, Traits::CalcKind, run.Period());
        BevaegelseRows(run, Traits::Papers(run.Kunde), kurs, Traits::SheetValues);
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

void ReportAktieBevaegelseNominel(TReportRun& run) {
    ReportBevaegelse<TAktieTraits, TBevaegelseBasis::Nominel>(run);
}

void ReportAktieBevaegelseKursvaerdi(TReportRun& run) {
    ReportBevaegelse<TAktieTraits, TBevaegelseBasis::Kursvaerdi>(run);
}

void ReportAktieBevaegelseAnskSum(TReportRun& run) {
    ReportBevaegelse<TAktieTraits, TBevaegelseBasis::AnskSum>(run);
}

void ReportObligationBevaegelseNominel(TReportRun& run) {
    ReportBevaegelse<TObligationTraits, TBevaegelseBasis::Nominel>(run);
}

void ReportObligationBevaegelseKursvaerdi(TReportRun& run) {
    ReportBevaegelse<TObligationTraits, TBevaegelseBasis::Kursvaerdi>(run);
}

void ReportObligationBevaegelseAnskSum(TReportRun& run) {
    ReportBevaegelse<TObligationTraits, TBevaegelseBasis::AnskSum>(run);
}

}  // namespace lyro
