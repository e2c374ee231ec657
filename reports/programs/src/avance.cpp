// The gain overviews and the detailed gain reports of shares and bonds, their remarks, and the
// tax-class sums of gain lines.
#include "reports/programs/avance.h"

#include <cstdio>
#include <string>
#include <vector>

#include "domain/aktie.h"
#include "domain/enums.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/paperkind.h"
#include "domain/results.h"
#include "reports/excel/excelrows.h"
#include "reports/programs/reportframe.h"
#include "store/util/dateconv.h"
#include "store/util/edition.h"

namespace lyro {
namespace {

constexpr std::int32_t kAvanceCalcAktier = 1;
constexpr std::int32_t kAvanceCalcObligationer = 2;
// The same with the customer's tax-form fields filled.
constexpr std::int32_t kAvanceCalcAktierMedSkat = 10;
constexpr std::int32_t kAvanceCalcObligationerMedSkat = 11;

const std::vector<std::string> kAktieAvanceHeader = {
    "ISIN-kode", "Navn", "Salgs-/_ultimosum", "Anskaffelses-/_primosum", "Nedslag", "Avance"};
const std::vector<std::string> kObligationAvanceHeader = {"ISIN-kode", "Navn", "Salgs-/_ultimosum",
                                                          "Anskaffelses-/_primosum", "Avance"};
const std::vector<std::string> kAktieDetaljeretHeader = {"ISIN-kode",
                                                         "Navn",
                                                         "Nominelt_salg/værdi",
                                                         "Dato",
                                                         "Kurs",
                                                         "Salgs-/_ultimosum",
                                                         "Anskaffelses-/_primosum",
                                                         "Nedslag",
                                                         "Avance"};
const std::vector<std::string> kObligationDetaljeretHeader = {"ISIN-kode",
                                                              "Navn",
                                                              "Nominelt_salg/værdi",
                                                              "Dato",
                                                              "Kurs",
                                                              "Salgs-/_ultimosum",
                                                              "Anskaffelses-/_primosum",
                                                              "Avance"};
const std::vector<std::string> kSkatFeltHeader = {"Tekst", "Beløb"};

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

void DefineAvanceSections(const TReportRun& run, const TReportColumns& columns) {
    DefineBodyHeader(run, columns);
    DefineBody(run, columns);
    DefineBodySum(run, columns);
    DefineEnkeltLinie(run);
}

// A row per summary line of the person's gain lines of the papers in the selected subgroups,
// then the sum row. With `values` and a spreadsheet the rows are values, amounts and sums
// unrounded; else texts through the rounded sums.
template <class Paper, class Amounts>
void AvanceOverviewRows(TReportRun& run, const std::vector<Paper*>& papers, std::size_t columns,
                        bool values, Amounts amountsOf) {
    std::vector<double> sums(columns, 0.0);
    for (Paper* p : papers) {
        if (!p->IsUndergruppeValgt()) continue;
        const TNySalgPerson* salg = p->GetSalgPerson(run.Person);
        if (salg == nullptr) continue;
        for (int i = 0; i < salg->AvanceObjCount(); ++i) {
            const TAvanceObj& line = *salg->GetAvanceObj(i);
            if (line.Beskatning != TAvanceObj::kSummaryLine) continue;
            ReportPaperAmountRow(run, p->FondsKode, p->GetNavn(), amountsOf(line), sums, values);
        }
    }
    ReportAmountSumRow(run, sums, values);
}

// The income sums of the detailed reports' gain lines by tax class.
struct TFeltSums {
    double Selskab = 0, AktieIndkomst = 0, Skattefri = 0, Personlig = 0, Kapital = 0;
};

// The Danish text of a gain line's class by the traits; a class without one (also a number
// outside a byte) fails with the converter's error.
template <class Traits>
std::string KlasseText(std::int32_t beskatning) {
    const auto value =
        static_cast<std::uint8_t>(beskatning < 0 || beskatning > 255 ? 255 : beskatning);
    return Traits::KlasseText(value);
}

// The rows of one paper's gain lines of the person. The first row written carries the ISIN
// code and the name and is shaded, as is every summary line; the other lines carry their
// class text and go into the income sums. Lines with nothing sold are left out. Where the
// traits say so, the rows in a sheet are values with the amounts unrounded.
template <class Traits>
void DetaljeretRows(TReportRun& run, typename Traits::Paper& paper, TFeltSums& sums) {
    static_assert(!Traits::SheetValues || Traits::Nedslag, "value rows carry the discount");
    const TNySalgPerson* salg = paper.GetSalgPerson(run.Person);
    if (salg == nullptr) return;
    bool started = false;
    bool shaded = false;
    for (int i = 0; i < salg->AvanceObjCount(); ++i) {
        const TAvanceObj& line = *salg->GetAvanceObj(i);
        const bool first = !started;
        std::string code;
        std::string second;
        if (first) {
            code = paper.FondsKode;
            second = paper.GetNavn();
            shaded = true;
        } else if (line.Beskatning == TAvanceObj::kSummaryLine) {
            shaded = true;
        } else {
            second = KlasseText<Traits>(line.Beskatning);
        }
        if (line.NomSalg == 0) continue;
        // Only a written row takes the code and the name with it.
        started = true;
        if (!shaded) Traits::AddToFeltSums(line, sums);
        const std::string dato = ReportDateText(line.Dato);
        if (Traits::SheetValues && run.Excel != nullptr) {
            ExcelWriteVariantRow(run.Row++, *run.Excel,
                                 {code, second, line.NomSalg, dato, line.Kurs, line.SalgsSum,
                                  line.AnskfSum, line.Nedslag, line.Avance});
        } else {
            const auto amount = [&run](double v) { return run.Amount(v); };
            std::vector<std::string> texts = {code,
                                              second,
                                              amount(line.NomSalg),
                                              dato,
                                              amount(line.Kurs),
                                              amount(line.SalgsSum),
                                              amount(line.AnskfSum)};
            if (Traits::Nedslag) texts.push_back(amount(line.Nedslag));
            texts.push_back(amount(line.Avance));
            ReportAddRow(run, SectType::Body, shaded ? "BodyRaster" : "Body", texts);
        }
        shaded = false;
    }
}

// A tax-form field's value for the person: person 1's for 0, person 2's for 1.
double PersonFelt(const TPersonDouble& felt, std::uint8_t person) {
    return person == 0 ? felt.P1 : person == 1 ? felt.P2 : 0.0;
}

// One line of the tax-field block; the middle one (shares' field 828) stands in the middle
// cell and outside the total.
struct TSkatFeltLine {
    const char* Text;
    double Amount;
    bool Middle = false;
};

// The tax-field block, kept on one page: the head row, a row per line and the total. Where the
// traits say so, the block in a sheet is value rows, each amount and the unrounded total
// rounded half to even; else text rows, the total the sum of the amounts as shown, with an
// empty middle cell beside each amount where the traits' block has a middle column.
template <class Traits>
void SkatFeltBlock(TReportRun& run, const std::vector<TSkatFeltLine>& lines) {
    run.HiPrint.StartBlockProtect();
    run.HiPrint.AddBlankSection(SectType::Body, 0.5);
    double total = 0;
    if (Traits::SheetValues && run.Excel != nullptr) {
        ExcelWriteVariantRow(run.Row++, *run.Excel,
                             ReportValueRow(kSkatFeltHeader, {}, run.Switches.Decimals));
        for (const TSkatFeltLine& l : lines) {
            ExcelWriteVariantRow(run.Row++, *run.Excel,
                                 ReportValueRow({l.Text}, {l.Amount}, run.Switches.Decimals));
            if (!l.Middle) total += l.Amount;
        }
        ExcelWriteVariantRow(run.Row++, *run.Excel,
                             ReportValueRow({"I alt"}, {total}, run.Switches.Decimals));
    } else {
        ReportAddRow(run, SectType::Body, "BodyHeaderTotal", kSkatFeltHeader);
        for (const TSkatFeltLine& l : lines) {
            std::vector<std::string> texts = {l.Text};
            if (l.Middle) {
                texts.push_back(run.Amount(l.Amount));
                texts.emplace_back();
            } else {
                if (Traits::SkatFeltMiddle) texts.emplace_back();
                texts.push_back(run.AddAmount(total, l.Amount));
            }
            ReportAddRow(run, SectType::Body, "BodySum", texts);
        }
        std::vector<std::string> texts = {BoldText("I alt", run.Bold())};
        if (Traits::SkatFeltMiddle) texts.emplace_back();
        texts.push_back(BoldText(run.Amount(total), run.Bold()));
        ReportAddRow(run, SectType::Body, "BodySum", texts);
    }
    run.HiPrint.StopBlockProtect();
}

// A cell as given with the rules on its four sides.
TSectionCell Ruled(TSectionCell cell, std::int32_t top, std::int32_t bottom, std::int32_t left,
                   std::int32_t right) {
    cell.TopLine = top;
    cell.BotLine = bottom;
    cell.LeftLine = left;
    cell.RightLine = right;
    return cell;
}

// The share tax-field block's rows: the text, field 828's middle cell and the amount; framed
// but inside, with graphics.
void DefineAktieSkatFeltRows(const TReportRun& run, const TSectionCell& text,
                             const TSectionCell& amount) {
    const TReportLayout l = run.Layout();
    const bool rules = !run.Switches.NoGraphics;
    const std::int32_t t = rules ? l.TopLine : 0, b = rules ? l.BottomLine : 0,
                       lf = rules ? l.LeftLine : 0, r = rules ? l.RightLine : 0;
    run.HiPrint.DefineSection(TSectionLayout("BodySum", kReportRowHeight)
                                  .Cell(Ruled(text, t, b, lf, 0))
                                  .Cell(Ruled(amount, t, b, lf, 0))
                                  .Cell(Ruled(amount, t, b, lf, r)));
}

// The bond tax-field block's rows: with graphics framed but between the text and the amount;
// without, a thin rule above and below the amount.
void DefineObligationSkatFeltRows(const TReportRun& run, const TSectionCell& text,
                                  const TSectionCell& amount) {
    const TReportLayout l = run.Layout();
    if (!run.Switches.NoGraphics)
        run.HiPrint.DefineSection(
            TSectionLayout("BodySum", kReportRowHeight)
                .Cell(Ruled(text, l.TopLine, l.BottomLine, l.LeftLine, 0))
                .Cell(Ruled(amount, l.TopLine, l.BottomLine, l.LeftLine, l.RightLine)));
    else
        run.HiPrint.DefineSection(TSectionLayout("BodySum", kReportRowHeight)
                                      .Cell(Ruled(text, 0, 0, 0, 0))
                                      .Cell(Ruled(amount, 1, 1, 0, 0)));
}

// The text cell of the tax-field block's rows in the run's font.
TSectionCell SkatFeltTextCell(const TReportRun& run) {
    return {.Width = 20.0, .CellJust = kJustLeft, .AutoWidth = true, .Font = run.Font(0)};
}

// A title line that wraps at its own width, without rules.
void DefineWrappedTitleLine(const TReportRun& run) {
    TSectionCell title = Ruled(SkatFeltTextCell(run), 0, 0, 0, 0);
    title.Width = 30.0;
    title.Wrap = true;
    title.Clip = false;
    title.LeftMargin = title.RightMargin = 0.0;
    run.HiPrint.DefineSection(TSectionLayout("EnkeltLinie", kReportRowHeight).Cell(title));
}

// The sections of a detailed report: the table's head, body and shaded rows, the tax-field
// block's head and rows, and the title line, as the traits lay them out.
template <class Traits>
void DefineDetaljeretSections(const TReportRun& run) {
    THiPrintNT& hiPrint = run.HiPrint;
    const TReportColumns columns = Traits::DetaljeretColumns();
    DefineBodyHeader(run, columns);
    DefineBody(run, columns);
    DefineBodyRaster(run, columns);

    const double amountWidth = Traits::SkatFeltAmountWidth;
    const TReportLayout l = run.Layout();
    const TFontData bold = run.Font(TFontData::fsBold);
    const std::int32_t shade = ReportGrey(l.HeaderShade);
    // The tax-field block's head: the text cell without a rule to its right, shaded.
    hiPrint.DefineSection(TSectionLayout("BodyHeaderTotal", kReportRowHeight)
                              .Cell({.Width = 5.0,
                                     .CellJust = kJustCentre,
                                     .AutoWidth = true,
                                     .Font = bold,
                                     .TopLine = l.TopLine,
                                     .BotLine = l.BottomLine,
                                     .LeftLine = l.LeftLine,
                                     .RightLine = 0,
                                     .Clip = false,
                                     .Shade = shade})
                              .Cell({.Width = amountWidth,
                                     .CellJust = kJustCentre,
                                     .AutoWidth = false,
                                     .Font = bold,
                                     .TopLine = l.TopLine,
                                     .BotLine = l.BottomLine,
                                     .LeftLine = l.LeftLine,
                                     .RightLine = l.RightLine,
                                     .Clip = false,
                                     .Shade = shade}));

    const TSectionCell amount{
        .Width = amountWidth, .CellJust = kJustRight, .AutoWidth = false, .Font = run.Font(0)};
    Traits::DefineSkatFeltRows(run, SkatFeltTextCell(run), amount);
    Traits::DefineTitleLine(run);
}

// The remarks' heading, and a remark's dash and its text, which wraps, in the run's font.
void DefineBemaerkningSections(const TReportRun& run) {
    THiPrintNT& hiPrint = run.HiPrint;
    TSectionCell line = ReportCell(run.Font(0));
    line.Width = 30.0;
    line.CellJust = kJustLeft;
    line.AutoWidth = true;
    hiPrint.DefineSection(TSectionLayout("AvanceKommLinie1", kReportRowHeight).Cell(line));
    line.Wrap = true;
    line.Clip = false;
    line.LeftMargin = line.RightMargin = 0.0;
    TSectionCell dash = line;
    dash.Width = 1.0;
    line.Width = 29.0;
    hiPrint.DefineSection(
        TSectionLayout("AvanceKommLinie2", kReportRowHeight).Cell(dash).Cell(line));
}

// The height of the empty head that ends a repeated head.
constexpr double kNoHeadHeight = 0.01;

// After a small gap the remarks' heading and a row per remark; in print the heading keeps its
// first remark on its page.
void BemaerkningRows(TReportRun& run, const std::vector<std::vector<std::string>>& rows) {
    THiPrintNT& hiPrint = run.HiPrint;
    // The remarks are no table: an empty head ends the repeated head of the tables above, so a
    // page they run on to starts with them.
    hiPrint.AddBlankSection(SectType::BodyHeadRow, kNoHeadHeight);
    const bool print = run.Excel == nullptr;
    if (print) hiPrint.StartBlockProtect();
    hiPrint.AddBlankSection(SectType::Body, 0.25);
    ReportAddRow(run, SectType::Body, "AvanceKommLinie1", {"Bemærkninger til opgørelsen:"});
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ReportAddRow(run, SectType::Body, "AvanceKommLinie2", rows[i]);
        if (print && i == 0) hiPrint.StopBlockProtect();
    }
    if (print && rows.empty()) hiPrint.StopBlockProtect();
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

namespace {

// What the share and bond gain reports differ in: the papers; whether the limits are checked
// and the rows in a sheet are values; the overview's calculation, title, columns, head and
// amounts; the detailed report's calculation, head, columns, line classes and sums, and the
// layout and tax fields of its closing block.
struct TAktieAvanceTraits : TShareKind {
    // The limits are checked before the calculation.
    static constexpr bool LimitCheck = true;
    // Rows in a sheet are values; the overview's amounts and the detailed rows' are unrounded.
    static constexpr bool SheetValues = true;
    static constexpr std::int32_t OversigtCalcKind = kAvanceCalcAktier;
    static constexpr const char* OversigtOneYear = "Avanceoversigt for aktier for året %s";
    static constexpr const char* OversigtPeriod =
        "Avanceoversigt for aktier for perioden %s til %s";
    static TReportColumns OversigtColumns() {
        return {.Cells = 6,
                .Widths = {2.5, 5.0, 2.25, 3.25, 2.25},
                .AutoWidth = {false, true, false},
                .BodyJusts = {kJustLeft, kJustLeft, kJustRight}};
    }
    static const std::vector<std::string>& OversigtHeader() { return kAktieAvanceHeader; }
    // The share overview's title block is the standard one.
    static void OversigtTitle(TReportRun& run, const std::string& title) {
        ReportTitleBlock(run, title);
    }
    // The sales and costs of the shares' overview show as negative amounts; its sheet rows are
    // values.
    static std::vector<double> OversigtAmounts(const TAvanceObj& l) {
        return {l.SalgsSum, l.AnskfSum * -1, l.Nedslag * -1, l.Avance};
    }
    static constexpr std::int32_t CalcKind = kAvanceCalcAktierMedSkat;
    static constexpr const char* OneYear = "Detaljeret avanceberegning for aktier for året %s";
    static constexpr const char* Period =
        "Detaljeret avanceberegning for aktier for perioden %s til %s";
    static const std::vector<std::string>& Header() { return kAktieDetaljeretHeader; }
    static TReportColumns DetaljeretColumns() {
        return {.Cells = 9,
                .Widths = {2.5, 5.0, 2.45},
                .AutoWidth = {false, true, false},
                .BodyJusts = {kJustLeft, kJustLeft, kJustRight}};
    }
    // The rows carry the discount before the gain.
    static constexpr bool Nedslag = true;
    // Each share's lines are kept on one page.
    static constexpr bool PaperOnOnePage = true;
    static std::string KlasseText(std::uint8_t value) { return SalgSkatToStr(value); }
    static void AddToFeltSums(const TAvanceObj& line, TFeltSums& s) {
        AddToFeltSum(line.Beskatning, s.Selskab, s.AktieIndkomst, s.Skattefri, s.Personlig,
                     s.Kapital, line.Avance);
    }
    // The tax-field block has a middle column (field 828's) and its title line wraps.
    static constexpr bool SkatFeltMiddle = true;
    static constexpr double SkatFeltAmountWidth = 2.45;
    static constexpr auto DefineSkatFeltRows = DefineAktieSkatFeltRows;
    static constexpr auto DefineTitleLine = DefineWrappedTitleLine;
    // The tax-form fields of the person, between the company income and the personal income.
    static std::vector<TSkatFeltLine> SkatFelter(const TKunde& kunde, std::uint8_t person) {
        const TDekAktieAvanceUdskrift& f = kunde.AktieSkatFelter;
        return {
            {"Aktieindkomst (gevinst/tab) fra danske børsnoterede "
             "aktier/investeringsforeningsbeviser "
             "(felt 502)",
             PersonFelt(f.Felt502Udskrift, person)},
            {"Aktieindkomst (gevinst/tab) fra danske unoterede aktier (felt 312)",
             PersonFelt(f.Felt312Udskrift, person)},
            {"Aktieindkomst (gevinst/tab), som er udenlandsk indkomst, fra børsnoterede "
             "aktier/investeringsforeningsbeviser (felt 504)",
             PersonFelt(f.Felt504Udskrift, person)},
            {"Aktieindkomst (gevinst/tab), som er udenlandsk indkomst, fra unoterede aktier (felt "
             "314)",
             PersonFelt(f.Felt314Udskrift, person)},
            {"Den del af aktieindkomst (felterne 502, 312, 504, 314 og kun gevinst), som er "
             "omfattet "
             "af ABL § 45 (felt 828)",
             PersonFelt(f.Felt828Udskrift, person), true},
            {"Kapitalindkomst (gevinst/tab) fra §19-selskaber (investeringsselskaber) (felt 239)",
             PersonFelt(f.UdskriftA, person)},
            {"Kapitalindkomst (gevinst/tab), som er udenlandsk indkomst, fra §19-selskaber "
             "(investerings-selskaber) (rubrik 434)",
             PersonFelt(f.UdskriftB, person)}};
    }
    static constexpr auto Bemaerkninger = ReportAvanceBemaerkninger;
};

struct TObligationAvanceTraits : TBondKind {
    static constexpr bool LimitCheck = false;
    // Rows are text rows, in a sheet too.
    static constexpr bool SheetValues = false;
    static constexpr std::int32_t OversigtCalcKind = kAvanceCalcObligationer;
    static constexpr const char* OversigtOneYear = "Avanceoversigt for obligationer for året %s";
    static constexpr const char* OversigtPeriod =
        "Avanceoversigt for obligationer for perioden %s til %s";
    static TReportColumns OversigtColumns() {
        return {.Cells = 5,
                .Widths = {2.5, 5.0, 3.25},
                .AutoWidth = {false, true, false},
                .BodyJusts = {kJustLeft, kJustLeft, kJustRight}};
    }
    static const std::vector<std::string>& OversigtHeader() { return kObligationAvanceHeader; }
    // The bond overview names the customer's accounting principle under its title; without
    // one it fails with the converter's error.
    static void OversigtTitle(TReportRun& run, const std::string& title) {
        ReportBasisTitleBlock(
            run, title,
            "Oversigten er baseret på: " + KundeRegnskabPrincipToStr(run.Kunde.Regnskabsprincip));
    }
    static std::vector<double> OversigtAmounts(const TAvanceObj& l) {
        return {l.SalgsSum, l.AnskfSum, l.Avance};
    }
    static constexpr std::int32_t CalcKind = kAvanceCalcObligationerMedSkat;
    static constexpr const char* OneYear =
        "Detaljeret avanceberegning for obligationer for året %s";
    static constexpr const char* Period =
        "Detaljeret avanceberegning for obligationer for perioden %s til %s";
    static const std::vector<std::string>& Header() { return kObligationDetaljeretHeader; }
    static TReportColumns DetaljeretColumns() {
        return {.Cells = 8,
                .Widths = {2.5, 5.0, 2.25, 2.25, 2.25, 2.25, 3.25, 2.25},
                .AutoWidth = {false, true, false},
                .BodyJusts = {kJustLeft, kJustLeft, kJustRight}};
    }
    static constexpr bool Nedslag = false;
    static constexpr bool PaperOnOnePage = false;
    static std::string KlasseText(std::uint8_t value) { return SalgSkatOblToStr(value); }
    static void AddToFeltSums(const TAvanceObj& line, TFeltSums& s) {
        AddToFeltSumObligation(line.Beskatning, s.Selskab, s.Kapital, s.Skattefri, s.Personlig,
                               line.Avance);
    }
    static constexpr bool SkatFeltMiddle = false;
    static constexpr double SkatFeltAmountWidth = 2.25;
    static constexpr auto DefineSkatFeltRows = DefineObligationSkatFeltRows;
    static constexpr auto DefineTitleLine = DefineEnkeltLinie;
    static std::vector<TSkatFeltLine> SkatFelter(const TKunde& kunde, std::uint8_t person) {
        const TDekObligationAvanceUdskrift& f = kunde.ObligationSkatFelter;
        return {{"Kapitalindkomst (gevinst) fra danske obligationer (felt 214)",
                 PersonFelt(f.Felt214Udskrift, person)},
                {"Kapitalindkomst (gevinst/tab) fra danske obligationsbaserede "
                 "investeringsforeningsbeviser samt fra §19-selskaber (investeringsselskaber) "
                 "(felt 239)",
                 PersonFelt(f.Felt239Udskrift, person)},
                {"Kapitalindkomst (gevinst/tab), som er udenlandsk indkomst, fra §19-selskaber "
                 "(investerings-selskaber) (rubrik 434)",
                 PersonFelt(f.UdskriftC, person)}};
    }
    static constexpr auto Bemaerkninger = ReportObligationAvanceBemaerkninger;
};

template <class Traits>
void ReportAvanceOversigt(TReportRun& run) {
    TKunde& kunde = run.Kunde;
    const TReportColumns columns = Traits::OversigtColumns();
    DefineAvanceSections(run, columns);
    Traits::OversigtTitle(run, AvanceTitle(Traits::OversigtOneYear, Traits::OversigtPeriod, kunde,
                                           run.Person, run.From, run.To));
    ReportAddHeaderRow(run, Traits::OversigtHeader());
    if (Traits::LimitCheck) ReportLimitCheck(kunde, run.Period());
    ReportCalculate(kunde, Traits::OversigtCalcKind, run.Period());
    // The amount columns: all but the code and the name.
    AvanceOverviewRows(run, Traits::Papers(kunde), columns.Cells - 2u, Traits::SheetValues,
                       Traits::OversigtAmounts);
    ReportFinish(run);
}

template <class Traits>
void ReportAvanceDetaljeret(TReportRun& run) {
    const double from = run.From, to = run.To;
    TKunde& kunde = run.Kunde;
    DefineDetaljeretSections<Traits>(run);
    ReportTitleBlock(run,
                     AvanceTitle(Traits::OneYear, Traits::Period, kunde, run.Person, from, to));
    ReportAddHeaderRow(run, Traits::Header());
    if (Traits::LimitCheck) ReportLimitCheck(kunde, run.Period());
    ReportCalculate(kunde, Traits::CalcKind, run.Period());
    TFeltSums sums;
    for (auto* paper : Traits::Papers(kunde)) {
        if (!paper->IsUndergruppeValgt()) continue;
        if (Traits::PaperOnOnePage) run.HiPrint.StartBlockProtect();
        DetaljeretRows<Traits>(run, *paper, sums);
        if (Traits::PaperOnOnePage) run.HiPrint.StopBlockProtect();
    }
    // The company income first, the kind's tax-form fields, the personal and tax-free income.
    std::vector<TSkatFeltLine> lines = {{"Selskabsindkomst (gevinst/tab)", sums.Selskab}};
    for (const TSkatFeltLine& field : Traits::SkatFelter(kunde, run.Person)) lines.push_back(field);
    lines.push_back({"Personlig indkomst (gevinst/tab)", sums.Personlig});
    lines.push_back({"Skattefri indkomst (gevinst/tab)", sums.Skattefri});
    SkatFeltBlock<Traits>(run, lines);
    Traits::Bemaerkninger(run);
    ReportFinish(run);
}

}  // namespace

void ReportAktieAvance(TReportRun& run) {
    ReportAvanceOversigt<TAktieAvanceTraits>(run);
}

void ReportObligationAvance(TReportRun& run) {
    ReportAvanceOversigt<TObligationAvanceTraits>(run);
}

void ReportAktieAvanceDetaljeret(TReportRun& run) {
    ReportAvanceDetaljeret<TAktieAvanceTraits>(run);
}

void ReportObligationAvanceDetaljeret(TReportRun& run) {
    ReportAvanceDetaljeret<TObligationAvanceTraits>(run);
}

void ReportAvanceBemaerkninger(TReportRun& run) {
    DefineBemaerkningSections(run);
    if (run.Kunde.Beskatning != bPerson) return;
    const std::string product = kProductName;
    // The long remark; a sheet holds it in three rows.
    const std::string isin[] = {
        "Sondringen mellem danske og udenlandske aktier/investeringsforeningsbeviser, og dermed "
        "om det er dansk eller udenlandsk indkomst, foretages på baggrund af ISIN-koden. ",
        "Hvis ISIN-koden starter med DK betragter programmet gevinst/tab som værende dansk "
        "indkomst. Man skal i denne forbindelse være opmærksom på, at ISIN-koden ikke i alle "
        "situationer er en rigtig indikator for, ",
        "om det er dansk eller udenlandsk indkomst. Fordelingen af gevinst/tab på selvangivelsen "
        "mellem dansk og udenlandsk indkomst har dog ingen betydning for den endelige "
        "skatteberegning."};
    std::vector<std::vector<std::string>> rows = {
        {"-",
         "Feltnumrene ovenfor henviser til felterne i selvangivelsen/selvangivelsen for "
         "udenlandsk indkomst."},
        {"-",
         "Opgørelsen viser udelukkende beregnede kursgevinster/-tab. Udbytter og udlodninger "
         "er således ikke medtaget. Hvis " +
             product +
             " benyttes sammen med LY:Zira vil overførslen til LY:Zira medregne "
             "udbytter/udlodninger."},
        {"-",
         "Opgørelsen tager ikke højde for ABL § 8, stk. 2, vedr. størrelsesbegrænsningen af "
         "fradragsberettiget tab i relation til selskaber."}};
    if (run.Excel != nullptr) {
        rows.push_back({"-", isin[0]});
        rows.push_back({"", isin[1]});
        rows.push_back({"", isin[2]});
    } else {
        rows.push_back({"-", isin[0] + isin[1] + isin[2]});
    }
    BemaerkningRows(run, rows);
}

void ReportObligationAvanceBemaerkninger(TReportRun& run) {
    DefineBemaerkningSections(run);
    if (run.Kunde.Beskatning != bPerson) return;
    const std::string product = kProductName;
    BemaerkningRows(
        run, {{"-", "Feltnumrene ovenfor henviser til felterne i selvangivelsen"},
              {"-",
               "Opgørelsen viser udelukkende beregnede kursgevinster/-tab for danske obligationer "
               "og udloddende obligationsbaserede investeringsforeningsbeviser (udenlandske "
               "obligationer/investeringsforeningsbeviser håndteres ikke skattemæssigt af " +
                   product + ")."},
              {"-", "Udlodninger og renter er ikke medtaget i opgørelsen. Hvis " + product +
                        " benyttes sammen med LY:Zira vil overførslen til LY:Zira tage højde for "
                        "udlodninger/renter."}});
}

}  // namespace lyro
