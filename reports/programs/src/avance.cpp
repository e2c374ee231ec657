// The gain overviews of shares and bonds and the tax-class sums of gain lines.
#include "reports/programs/avance.h"

#include <cstdio>
#include <string>
#include <vector>

#include "domain/aktie.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/results.h"
#include "reports/excel/excelrows.h"
#include "reports/programs/reportframe.h"
#include "store/util/dateconv.h"

namespace lyro {
namespace {

constexpr std::int32_t kAvanceCalcAktier = 1;
constexpr std::int32_t kAvanceCalcObligationer = 2;

const std::vector<std::string> kAktieAvanceHeader = {
    "ISIN-kode", "Navn", "Salgs-/_ultimosum", "Anskaffelses-/_primosum", "Nedslag", "Avance"};
const std::vector<std::string> kObligationAvanceHeader = {"ISIN-kode", "Navn", "Salgs-/_ultimosum",
                                                          "Anskaffelses-/_primosum", "Avance"};

// The one-year title when both dates fall in the same year, else the period title; then the
// person.
std::string AvanceTitle(const char* oneYear, const char* period, const TKunde& kunde,
                        std::uint8_t person, double from, double to) {
    const std::string fromYear = std::to_string(YearOfDate(from));
    const std::string toYear = std::to_string(YearOfDate(to));
    char text[200];
    if (fromYear == toYear)
        std::snprintf(text, sizeof text, oneYear, fromYear.c_str());
    else
        std::snprintf(text, sizeof text, period, fromYear.c_str(), toYear.c_str());
    return std::string(text) + " for " + PersonName(kunde, person);
}

void DefineAvanceSections(THiPrintNT& hiPrint, const TReportColumns& columns) {
    DefineBodyHeader(hiPrint, columns);
    DefineBody(hiPrint, columns);
    DefineBodySum(hiPrint, columns);
    DefineEnkeltLinie(hiPrint);
}

void SetAvancePeriod(TKunde& kunde, double from, double to) {
    kunde.BeregnFraDato = from;
    kunde.BeregnTilDato = to;
}

// A row per summary line of the person's gain lines of the papers in the selected subgroups,
// then the sum row. With `values` and a spreadsheet the rows are values, amounts and sums
// unrounded; else texts through the rounded sums.
template <class Paper, class Amounts>
void AvanceOverviewRows(TReportRun& run, const std::vector<Paper*>& papers, std::size_t columns,
                        bool values, Amounts amountsOf) {
    std::vector<double> sums(columns, 0.0);
    const bool sheetValues = values && run.Excel != nullptr;
    for (Paper* p : papers) {
        if (!p->IsUndergruppeValgt()) continue;
        const TNySalgPerson* salg = p->GetSalgPerson(run.Person);
        if (salg == nullptr) continue;
        for (int i = 0; i < salg->AvanceObjCount(); ++i) {
            const TAvanceObj& line = *salg->GetAvanceObj(i);
            if (line.Beskatning != TAvanceObj::kSummaryLine) continue;
            ReportPaperAmountRow(run, p->FondsKode, p->GetNavn(), amountsOf(line), sums,
                                 sheetValues);
        }
    }
    if (sheetValues) {
        run.HiPrint.AddBlankSection(SectType::Body, 0.5);
        std::vector<TExportValue> row = {std::string("I alt"), std::string()};
        row.insert(row.end(), sums.begin(), sums.end());
        ExcelWriteVariantRow(run.Row++, *run.Excel, row);
    } else {
        ReportSumRow(run, sums);
    }
}

}  // namespace

void AddToFeltSum(std::int32_t beskatning, double& selskab, double& aktieIndkomst,
                  double& skattefri, double& personlig, double& kapital, double avance) {
    switch (beskatning % 128) {
        case ssAINot:
        case ssAIUnot:
        case ssAIUnotOvg:
            aktieIndkomst += avance;
            break;
        case ssKINot:
            kapital += avance;
            break;
        case ssPINaering:
            personlig += avance;
            break;
        case ssSkattefri:
            skattefri += avance;
            break;
        case ssSelskab:
            selskab += avance;
            break;
        default:
            break;
    }
}

void AddToFeltSumObligation(std::int32_t beskatning, double& selskab, double& kapital,
                            double& skattefri, double& personlig, double avance) {
    switch (beskatning) {
        case ssoKapIndk:
            kapital += avance;
            break;
        case ssoSkattefri:
            skattefri += avance;
            break;
        case ssoPersIndk:
            personlig += avance;
            break;
        case ssoSelskab:
            selskab += avance;
            break;
        default:
            break;
    }
}

void ReportAktieAvance(TKunde& kunde, THiPrintNT& hiPrint, std::uint8_t person, TMSExcel* excel,
                       double from, double to) {
    TReportRun run{kunde, hiPrint, person, excel};
    DefineAvanceSections(hiPrint, {6,
                                   {2.5, 5.0, 2.25, 3.25, 2.25},
                                   {false, true, false},
                                   {kJustLeft, kJustLeft, kJustRight}});
    ReportTitleBlock(run, AvanceTitle("Avanceoversigt for aktier for året %s",
                                      "Avanceoversigt for aktier for perioden %s til %s", kunde,
                                      person, from, to));
    ReportAddHeaderRow(kAktieAvanceHeader, hiPrint, run.Row, excel);
    SetAvancePeriod(kunde, from, to);
    kunde.EnsureGranseKontrol();
    double value = 0;
    kunde.Calculate(nullptr, true, 0, kAvanceCalcAktier, value);
    std::vector<TAktie*> papers;
    for (int i = 0; i < kunde.AktieCount(); ++i) papers.push_back(kunde.GetAktie(i));
    AvanceOverviewRows(run, papers, 4, true, [](const TAvanceObj& l) {
        return std::vector<double>{l.SalgsSum, l.AnskfSum * -1, l.Nedslag * -1, l.Avance};
    });
    ReportFinish(hiPrint);
}

void ReportObligationAvance(TKunde& kunde, THiPrintNT& hiPrint, std::uint8_t person,
                            TMSExcel* excel, double from, double to) {
    TReportRun run{kunde, hiPrint, person, excel};
    DefineAvanceSections(
        hiPrint, {5, {2.5, 5.0, 3.25}, {false, true, false}, {kJustLeft, kJustLeft, kJustRight}});
    ReportAddRow(SectType::Body, "EnkeltLinie",
                 {BoldText(AvanceTitle("Avanceoversigt for obligationer for året %s",
                                       "Avanceoversigt for obligationer for perioden %s til %s",
                                       kunde, person, from, to),
                           run.Bold())},
                 run.Row, excel, hiPrint);
    hiPrint.AddBlankSection(SectType::Body, 0.2);
    ReportAddRow(
        SectType::Body, "EnkeltLinie",
        {BoldText("Oversigten er baseret på: " + KundeRegnskabPrincipToStr(kunde.Regnskabsprincip),
                  run.Bold())},
        run.Row, excel, hiPrint);
    const std::string caption = UndergruppeCaption(kunde);
    if (!caption.empty())
        ReportAddRow(SectType::Body, "EnkeltLinie", {caption}, run.Row, excel, hiPrint);
    hiPrint.AddBlankSection(SectType::Body, ReportLayout.TitleGap);
    ReportAddHeaderRow(kObligationAvanceHeader, hiPrint, run.Row, excel);
    SetAvancePeriod(kunde, from, to);
    double value = 0;
    kunde.Calculate(nullptr, true, 0, kAvanceCalcObligationer, value);
    std::vector<TObligation*> papers;
    for (int i = 0; i < kunde.ObligationCount(2); ++i) papers.push_back(kunde.GetObligation(i));
    AvanceOverviewRows(run, papers, 3, false, [](const TAvanceObj& l) {
        return std::vector<double>{l.SalgsSum, l.AnskfSum, l.Avance};
    });
    ReportFinish(hiPrint);
}

}  // namespace lyro
