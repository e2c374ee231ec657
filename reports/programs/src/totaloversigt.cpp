// The total overviews of shares and bonds.
#include "reports/programs/totaloversigt.h"

#include <vector>

#include "reports/programs/reportframe.h"
#include "reports/programs/src/totalkind.h"
#include "store/util/edition.h"

namespace lyro {
namespace {

const std::vector<std::string> kTotalOvsHeader = {
    "",           "Primo",        "Tilgang",          "Afgang",
    "Reg._primo", "Reg._tilgang", "Reg._afgang",      "Ultimo",
    "Gns._kurs",  "Realiseret",   "Urealiseret_året", "Urealiseret_akk."};

const TReportColumns kColumns = {.Cells = 12,
                                 .Widths = {5.0, 2.1, 2.1, 2.1, 2.1, 2.1, 2.1, 2.1, 1.5, 2.1},
                                 .AutoWidth = {true, false},
                                 .BodyJusts = {kJustLeft, kJustRight}};

// The cell of the average price, which the sum rows leave empty.
constexpr std::size_t kGnsKursCell = 8;

using TotalField = double TDekTotalOvsOutput::*;

// A row of a paper's block: its label, the label of its sum row and the field of each cell 1
// to 11 (nullptr: an empty cell).
struct TTotalOvsRow {
    const char* Label;
    const char* SumLabel;
    std::array<TotalField, 11> Cells;
};

using TotalR = TDekTotalOvsOutput;
const std::array<TTotalOvsRow, 4> kRows = {{
    {"Nominel",
     "I alt nominel",
     {&TotalR::NominelPrimo, &TotalR::NominelTilgang, &TotalR::NominelAfgang, nullptr, nullptr,
      nullptr, &TotalR::NominelUltimo, nullptr, nullptr, nullptr, nullptr}},
    {"Kursværdi",
     "I alt kursværdi",
     {&TotalR::KursPrimo, &TotalR::KursTilgang, &TotalR::KursAfgang, &TotalR::KursRegPrimo,
      &TotalR::KursRegTilgang, &TotalR::KursRegAfgang, &TotalR::KursUltimo, nullptr,
      &TotalR::KursRealiseret, &TotalR::KursUrealiseret, nullptr}},
    {"Anskaffelsessum, Gns.",
     "I alt ansk.sum, Gns.",
     {&TotalR::AnskGnsPrimo, &TotalR::AnskGnsTilgang, &TotalR::AnskGnsAfgang, nullptr, nullptr,
      nullptr, &TotalR::AnskGnsUltimo, &TotalR::AnskGnsGns, &TotalR::AnskGnsRealiseret, nullptr,
      &TotalR::AnskGnsUrealiseret}},
    {"Anskaffelsessum, Fifo",
     "I alt ansk.sum, Fifo",
     {&TotalR::AnskLifoPrimo, &TotalR::AnskLifoTilgang, &TotalR::AnskLifoAfgang, nullptr, nullptr,
      nullptr, &TotalR::AnskLifoUltimo, &TotalR::AnskLifoGnsKurs, &TotalR::AnskLifoRealiseret,
      nullptr, &TotalR::AnskLifoUrealiseret}},
}};

// The width of the amount columns.
constexpr double kAmountWidth = 2.1;

// The size of the amounts' text: the report font's, or smaller where a seven-digit negative
// amount at the report's decimals would not fit the 2.1 cm column.
std::int32_t AmountPoints(const TReportRun& run) {
    return ReportFitPoints(run.Switches.Font.Size(), kAmountWidth,
                           ReportAmountEms(run.Switches.Decimals));
}

// "BodySum": with graphics framed on every side but between the label and the first amount;
// without, rules of width 1 above and below every amount cell. The bold sums take the report
// font at the size at which a seven-digit negative sum fits its 2.1 cm column, as the
// papers' amounts do.
void DefineTotalOvsSum(const TReportRun& run) {
    const TReportLayout l = run.Layout();
    TSectionLayout layout =
        ReportTableLayout("BodySum", kColumns, kColumns.BodyJusts, ReportCell(run.Font(0)));
    for (std::size_t i = 0; i < layout.Cells.size(); ++i) {
        TSectionCell& cell = layout.Cells[i];
        const bool label = i == 0;
        if (!label) cell.Font.SetSize(AmountPoints(run));
        if (run.Switches.NoGraphics) {
            cell.TopLine = cell.BotLine = label ? 0 : 1;
        } else {
            cell.TopLine = l.TopLine;
            cell.BotLine = l.BottomLine;
            cell.LeftLine = l.LeftLine;
            cell.RightLine = label ? 0 : l.RightLine;
        }
    }
    run.HiPrint.DefineSection(layout);
}

void ClearNominel(TDekTotalOvsOutput& r) {
    r.NominelPrimo = r.NominelTilgang = r.NominelAfgang = r.NominelUltimo = 0;
}

}  // namespace

bool IsTotalOvsNul(const TDekTotalOvsOutput& r) {
    for (double v : {r.NominelPrimo, r.NominelTilgang, r.NominelAfgang, r.NominelUltimo})
        if (RoundHalfEven(0, v) != 0) return false;
    return true;
}

void ReportTotalOvsPapir(TReportRun& run, TTotalOvsSums& sums, const std::string& name,
                         const TDekTotalOvsOutput& record) {
    run.HiPrint.StartBlockProtect();
    ReportAddRow(run, SectType::Body, "BodyRaster", {name});
    for (std::size_t r = 0; r < kRows.size(); ++r) {
        std::vector<std::string> texts = {kRows[r].Label};
        for (std::size_t c = 0; c < kRows[r].Cells.size(); ++c) {
            const TotalField f = kRows[r].Cells[c];
            texts.push_back(f == nullptr
                                ? std::string()
                                : run.AddAmount(sums[r][c], totalkind::AmountOf(record, f)));
        }
        ReportAddRow(run, SectType::Body, "Body", texts);
    }
    run.HiPrint.StopBlockProtect();
}

void ReportTotaloversigt(TReportRun& run) {
    const totalkind::TTotalKind papers = totalkind::TotalKindOf(run);
    DefineBodyHeader(run, kColumns);
    DefineBody(run, kColumns, "Body", AmountPoints(run));
    DefineBodyRaster(run, kColumns);
    DefineTotalOvsSum(run);
    DefineEnkeltLinie(run);
    ReportTitleBlock(run,
                     std::string("Totaloversigt for ") + papers.Text + " for " + kIncomeYearText +
                         " for " + PersonName(run.Kunde, run.Person),
                     {}, 0.2);
    ReportAddHeaderRow(run, kTotalOvsHeader);

    TTotalOvsSums sums{};
    TDekTotalOvsOutput buffer{};
    totalkind::ForEachTotalPaper(
        run, papers,
        [&](auto& paper) {
            ClearNominel(buffer);
            totalkind::BeregnTotalOvs(run.Kunde, paper, buffer);
        },
        [&](auto& paper) {
            if (!IsTotalOvsNul(buffer)) ReportTotalOvsPapir(run, sums, paper.GetNavn(), buffer);
        });

    run.HiPrint.AddBlankSection(SectType::Body, 0.5);
    run.HiPrint.StartBlockProtect();
    for (std::size_t r = 0; r < kRows.size(); ++r) {
        std::vector<std::string> texts = {BoldText(kRows[r].SumLabel, run.Bold())};
        for (std::size_t c = 0; c < kRows[r].Cells.size(); ++c) {
            const bool shown = kRows[r].Cells[c] != nullptr && c + 1 != kGnsKursCell;
            texts.push_back(shown ? BoldText(run.Amount(sums[r][c]), run.Bold()) : std::string());
        }
        ReportAddRow(run, SectType::Body, "BodySum", texts);
    }
    run.HiPrint.StopBlockProtect();
    ReportFinish(run);
}

}  // namespace lyro
