// The common frame of the report programs.
#include "reports/programs/reportframe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "domain/calcservice.h"
#include "domain/kunde.h"
#include "domain/zuvedozoruz.h"
#include "print/engine/sections/headfootlayout.h"
#include "reports/excel/excelrows.h"
#include "store/util/amount.h"
#include "store/util/clock.h"
#include "store/util/dateconv.h"
#include "store/util/edition.h"

namespace lyro {

namespace {

constexpr double kRowHeight = kReportRowHeight;
constexpr double kCellMargin = kReportCellMargin;
constexpr double kSumGap = 0.5;
constexpr double kBasisGap = 0.2;  // between a title and its basis line
constexpr double kFooterGap = 0.01;
// Font size of the footer line that ReportFinish adds.
constexpr std::int32_t kFooterPoints = 6;

// Entry i of a list whose last entry stands for the cells after it; `none` for an empty list.
template <class T>
T EntryOf(const std::vector<T>& list, std::size_t i, T none) {
    // With widths {2.5, 5.0, 2.25}, cell 7 gives min(7, 2) = 2 and so 2.25. The empty list is
    // tested first because size() - 1 would wrap around on it.
    return list.empty() ? none : list[std::min(i, list.size() - 1)];
}

// A table template in the run's layout: every cell ruled alike in the font of the style, or
// with amountPoints > 0 the cells after the first at that size. With codeFont the code column
// takes the report font at ReportCodePoints. With a shade the cells are shaded in that grey
// and unclipped.
void DefineTable(const TReportRun& run, const std::string& name, const TReportColumns& c,
                 const std::vector<std::uint8_t>& justs, std::uint8_t style, bool codeFont,
                 std::int32_t amountPoints = 0, std::optional<std::int32_t> shade = std::nullopt) {
    const TReportLayout l = run.Layout();
    // The pattern cell that ReportTableLayout copies for each column; what is set on it before
    // that call holds for the whole table.
    TSectionCell like = ReportCell(run.Font(style));
    like.TopLine = l.TopLine;
    like.BotLine = l.BottomLine;
    like.LeftLine = l.LeftLine;
    like.RightLine = l.RightLine;
    if (shade) {
        like.Clip = false;
        like.Shade = ReportGrey(*shade);
        like.LeftMargin = like.RightMargin = kCellMargin;
    }
    TSectionLayout layout = ReportTableLayout(name, c, justs, like);
    std::vector<TSectionCell>& cells = layout.Cells;
    // The two font changes exclude each other: with an amount size the code column keeps the
    // normal font. Otherwise it shrinks only if the first width is exactly kReportCodeWidth, so a
    // table with another first width keeps the full size there too.
    if (amountPoints > 0) {
        for (std::size_t i = 1; i < cells.size(); ++i) cells[i].Font.SetSize(amountPoints);
    } else if (codeFont && !cells.empty() && !c.Widths.empty() && c.Widths[0] == kReportCodeWidth) {
        cells[0].Font.SetSize(ReportCodePoints(like.Font.Size()));
    }
    run.HiPrint.DefineSection(layout);
}

}  // namespace

// Gives all four sides the same rule; callers change single sides afterwards.
TSectionCell ReportCell(const TFontData& font, std::int32_t rule) {
    TSectionCell cell;
    cell.Font = font;
    cell.TopLine = cell.BotLine = cell.LeftLine = cell.RightLine = rule;
    return cell;
}

// Copies the pattern cell once per column and then sets width, automatic width and justification
// from the lists. An empty list leaves the pattern's own value. The justifications are passed
// apart from the columns so that a centred heading and its body can share one set of columns.
TSectionLayout ReportTableLayout(const std::string& name, const TReportColumns& columns,
                                 const std::vector<std::uint8_t>& justs, const TSectionCell& like) {
    TSectionLayout layout(name, kRowHeight);
    for (std::size_t i = 0; i < columns.Cells; ++i) {
        TSectionCell cell = like;
        cell.Width = EntryOf(columns.Widths, i, like.Width);
        cell.AutoWidth = EntryOf(columns.AutoWidth, i, like.AutoWidth);
        cell.CellJust = EntryOf(justs, i, like.CellJust);
        layout.Cell(cell);
    }
    return layout;
}

// Without graphics the rules are 0 and both shades 255, which ReportGrey turns into white, so
// shaded sections need no branch of their own. With graphics the raster shade, 220, is darker than
// the header's 240.
TReportLayout ReportLayoutFor(bool noGraphics) {
    TReportLayout l;
    const std::int32_t rule = noGraphics ? 0 : 2;
    l.TopLine = l.BottomLine = l.LeftLine = l.RightLine = rule;
    l.HeaderShade = noGraphics ? 255 : 240;
    l.RasterShade = noGraphics ? 255 : 220;
    return l;
}

// Works on a copy, so the run's font is unchanged. The style replaces the one in the switches and
// is not added to it.
TFontData TReportRun::Font(std::uint8_t style) const {
    TFontData font = Switches.Font;
    font.Style = style;
    return font;
}

// Formats only; used for totals, which must not be added to anything. AddAmount is the counterpart
// for paper rows.
std::string TReportRun::Amount(double value) const {
    return FormatReportAmountNonZero(Switches.SuppressZero, Switches.Decimals, value);
}

std::string TReportRun::AddAmount(double& sum, double value) const {
    return AddReportAmountNonZero(Switches.SuppressZero, Switches.Decimals, sum, value);
}

// The largest whole size, at most the wanted one, at which text of the given width in em fits
// between the cell's margins. With an inner width of 2.54 cm there are 72 points, so 7 em give 72
// / 7 = 10.28, cut to 10; rounding up could overrun the cell. The result is at least 1, even for a
// cell narrower than its margins. ems must be above zero.
std::int32_t ReportFitPoints(std::int32_t points, double widthCm, double ems) {
    constexpr double kPointsPerCm = 72.0 / 2.54;
    const double inner = (widthCm - 2 * kCellMargin) * kPointsPerCm;
    const auto fits = static_cast<std::int32_t>(inner / ems);
    return std::max<std::int32_t>(1, std::min(points, fits));
}

std::int32_t ReportCodePoints(std::int32_t points) {
    constexpr double kCodeEms = 7.0;
    return ReportFitPoints(points, kReportCodeWidth, kCodeEms);
}

// Room for a minus sign, seven digits and two separators, plus the decimals with their own
// separator. Without decimals that is 0.333 + 3.892 + 0.556 = 4.781 em; two decimals add 0.278 +
// 1.112 and give 6.171. A longer amount is not covered by this width.
double ReportAmountEms(int decimals) {
    // The advance widths of the sans report font, in em; the serif font's are narrower.
    constexpr double kMinus = 0.333, kDigit = 0.556, kSeparator = 0.278;
    double ems = kMinus + 7 * kDigit + 2 * kSeparator;
    if (decimals > 0) ems += kSeparator + decimals * kDigit;
    return ems;
}

// Section definitions go too, so a report has to define its sections after this call. The common
// header and footer are set up last, because the clearing before it would remove them.
void ResetReportLayout(THiPrintNT& hiPrint) {
    hiPrint.ClearFormHeader();
    hiPrint.ClearFormFooter();
    hiPrint.ClearPageHeader();
    hiPrint.ClearPageFooter();
    hiPrint.ClearBody();
    hiPrint.ClearSectionDefs();
    headfootlayout::SetupReportHeaderFooter(hiPrint);
}

std::string FormatReportAmount(int decimals, double value) {
    return FormatAmount(0, decimals, true, value);
}

// The test looks at the value before rounding. An amount that is not tiny is therefore still shown
// when it rounds to zero at the given decimals.
std::string FormatReportAmountNonZero(bool suppressZero, int decimals, double value) {
    if (suppressZero && ZeroIfTiny(value) == 0) return "";
    return FormatReportAmount(decimals, value);
}

// With 0 decimals 2.5 becomes 2 and 3.5 becomes 4; with 2 decimals 0.125 is scaled to 12.5,
// rounded to 12 and returned as 0.12. Scaling is done in long double to keep the error small where
// that type is wider than double.
double RoundHalfEven(int decimals, double value) {
    long double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    const double r =
        static_cast<double>(std::nearbyint(static_cast<long double>(value) * scale) / scale);
    // A small negative value such as -0.4 rounds to negative zero; it is returned as plain zero so
    // that no minus sign can show.
    return r == 0 ? 0.0 : r;
}

// Without decimals the rounded value goes into the sum, so the total agrees with the whole amounts
// in the column: 2.6 and 2.6 show as 3 and 3 and add up to 6, not 5.2. With decimals the value is
// added unrounded. The text returned is the value's, not the sum's.
std::string AddReportAmount(int decimals, double& sum, double value) {
    if (decimals == 0) value = RoundHalfEven(0, value);
    sum += value;
    return FormatReportAmount(decimals, value);
}

// A suppressed value is not added to the sum either, so what the column leaves blank does not
// count in its total.
std::string AddReportAmountNonZero(bool suppressZero, int decimals, double& sum, double value) {
    if (suppressZero && ZeroIfTiny(value) == 0) return "";
    return AddReportAmount(decimals, sum, value);
}

// Returns the value and not the new sum, so a caller can add an amount and use it as a cell in one
// expression. Unlike AddReportAmount it never rounds.
double AddToSum(double& sum, double value) {
    sum += value;
    return value;
}

// Matches the exact text "0" only; a zero written with decimals stays.
std::string BlankIfZeroText(const std::string& text) {
    return text == "0" ? std::string() : text;
}

// An empty text still gets its marks when bold is set.
std::string BoldText(const std::string& text, bool bold) {
    return bold ? "#B" + text + "#b" : text;
}

// Repeats the level in three bytes: 240 (F0) gives F0F0F0, and 255 gives white. The level must lie
// in 0 to 255, as a larger one would spill into the next byte.
std::int32_t ReportGrey(std::int32_t level) {
    return level | (level << 8) | (level << 16);
}

std::string ReportDateText(double date) {
    return FormatOleDate("dd.mm.yyyy", date);
}

namespace {

// With a workbook the texts go into the run's next row: true. Without one: false.
bool AddSheetTextRow(TReportRun& run, const std::vector<std::string>& texts) {
    if (run.Excel == nullptr) return false;
    ExcelWriteStringRow(run.Row, *run.Excel, texts);
    // Title, heading, paper and total rows share this counter, so each writer has to move it on or
    // the next row would overwrite its own.
    ++run.Row;
    return true;
}

}  // namespace

// The section type and name matter only for print; a workbook row takes just the texts.
void ReportAddRow(TReportRun& run, SectType sectType, const std::string& name,
                  const std::vector<std::string>& texts) {
    if (!AddSheetTextRow(run, texts)) run.HiPrint.AddSection(sectType, name, texts);
}

// In print the heading is added twice, once as the body's head row and once as an ordinary body
// row. A workbook needs it once, hence the early return.
void ReportAddHeaderRow(TReportRun& run, const std::vector<std::string>& texts) {
    if (AddSheetTextRow(run, texts)) return;
    run.HiPrint.AddSection(SectType::BodyHeadRow, "BodyHeader", texts);
    run.HiPrint.AddSection(SectType::Body, "BodyHeader", texts);
}

// Unlike ReportAddHeaderRow it adds no ordinary body row, only the head row. The section
// "BodyHeader2" must have been defined by the report.
void ReportAddHeader2Row(TReportRun& run, const std::vector<std::string>& texts) {
    if (!AddSheetTextRow(run, texts))
        run.HiPrint.AddSection(SectType::BodyHeadRow, "BodyHeader2", texts);
}

// Empty when no subgroup is chosen, so the title block leaves the line out. One chosen name gives
// "(For undergruppe: A)", and three give "(For følgende undergrupper: A, B, C)".
std::string UndergruppeCaption(const TKunde& kunde) {
    if (!kunde.AnyUndergruppeValgt()) return "";
    std::vector<std::string> names;
    for (int i = 0; i < kunde.UndergruppeCount(); ++i)
        if (const TUndergruppeObj* u = kunde.GetUndergruppe(i); u != nullptr && u->Valgt != 0)
            names.push_back(u->Navn);
    // The loop skips null entries and may collect nothing; this keeps names[0] below from reading
    // an empty list.
    if (names.empty()) return "";
    if (names.size() == 1) return "(For undergruppe: " + names[0] + ")";
    std::string text = "(For følgende undergrupper: " + names[0];
    for (std::size_t i = 1; i < names.size(); ++i) text += ", " + names[i];
    return text + ")";
}

// The last step of a report: a small gap after the rows, then the program's title, version and
// build as form footer. It defines its section "Fod" itself, so reports need not, and it uses the
// print engine even when the rows went to a workbook.
void ReportFinish(const TReportRun& run) {
    THiPrintNT& hiPrint = run.HiPrint;
    hiPrint.AddBlankSection(SectType::Body, kFooterGap);
    TSectionCell cell = ReportCell(run.Font(0));
    cell.Font.SetSize(kFooterPoints);
    cell.Width = 80.0;
    cell.CellJust = kJustLeft;
    cell.AutoWidth = false;
    hiPrint.DefineSection(TSectionLayout("Fod", kRowHeight).Cell(cell));
    char text[160];
    // snprintf cuts the text to the buffer, so a long title shortens the line and cannot overrun
    // it.
    std::snprintf(text, sizeof text, "%s - version: %s (build: %s)", kApplicationTitle,
                  kProgramVersion, kProgramBuild);
    hiPrint.AddSection(SectType::FormFooter, "Fod", {text});
}

// The single justification entry holds for all cells, so headings are centred whatever the body's
// justifications are.
void DefineBodyHeader(const TReportRun& run, const TReportColumns& columns,
                      const std::string& name) {
    DefineTable(run, name, columns, {kJustCentre}, TFontData::fsBold, false, 0,
                run.Layout().HeaderShade);
}

void DefineBody(const TReportRun& run, const TReportColumns& columns, const std::string& name,
                std::int32_t amountPoints) {
    DefineTable(run, name, columns, columns.BodyJusts, 0, true, amountPoints);
}

void DefineBodyRaster(const TReportRun& run, const TReportColumns& columns) {
    DefineTable(run, "BodyRaster", columns, columns.BodyJusts, 0, true, 0,
                run.Layout().RasterShade);
}

void DefineBodySum(const TReportRun& run, const TReportColumns& c, const std::string& name) {
    const TReportLayout l = run.Layout();
    TSectionLayout layout = ReportTableLayout(name, c, c.BodyJusts, ReportCell(run.Font(0)));
    for (std::size_t i = 0; i < layout.Cells.size(); ++i) {
        TSectionCell& cell = layout.Cells[i];
        if (run.Switches.NoGraphics) {
            // A thin rule above and below each amount.
            cell.TopLine = cell.BotLine = i >= 2 ? 1 : 0;
        } else {
            // Framed, with no rule between the label's two cells.
            cell.TopLine = l.TopLine;
            cell.BotLine = l.BottomLine;
            cell.LeftLine = i == 1 ? 0 : l.LeftLine;
            cell.RightLine = i == 0 ? 0 : l.RightLine;
        }
    }
    run.HiPrint.DefineSection(layout);
}

// The one-cell section for titles, captions and further lines. It must be defined before
// ReportTitleBlock or ReportBasisTitleBlock adds its rows.
void DefineEnkeltLinie(const TReportRun& run) {
    TSectionCell cell = ReportCell(run.Font(0));
    cell.Width = 10.0;
    cell.CellJust = kJustLeft;
    cell.AutoWidth = true;
    run.HiPrint.DefineSection(TSectionLayout("EnkeltLinie", kRowHeight).Cell(cell));
}

// 0 is the customer's first person and 1 the second; other values give an empty name, not an
// error.
std::string PersonName(const TKunde& kunde, std::uint8_t person) {
    if (person == 0) return kunde.GetPerson1().Navn;
    if (person == 1) return kunde.GetPerson2().Navn;
    return "";
}

// Order: title, subgroup caption if there is one, the further lines, then the gap. The text lines
// go to the workbook when there is one, the gap to the print engine.
void ReportTitleBlock(TReportRun& run, const std::string& title,
                      const std::vector<std::string>& furtherLines, double gap) {
    ReportAddRow(run, SectType::Body, "EnkeltLinie", {BoldText(title, run.Bold())});
    const std::string caption = UndergruppeCaption(run.Kunde);
    if (!caption.empty()) ReportAddRow(run, SectType::Body, "EnkeltLinie", {caption});
    for (const std::string& line : furtherLines)
        ReportAddRow(run, SectType::Body, "EnkeltLinie", {line});
    run.HiPrint.AddBlankSection(SectType::Body, gap);
}

// The basis line comes before the subgroup caption here, and the closing gap is fixed.
void ReportBasisTitleBlock(TReportRun& run, const std::string& title, const std::string& basis) {
    ReportAddRow(run, SectType::Body, "EnkeltLinie", {BoldText(title, run.Bold())});
    run.HiPrint.AddBlankSection(SectType::Body, kBasisGap);
    ReportAddRow(run, SectType::Body, "EnkeltLinie", {BoldText(basis, run.Bold())});
    const std::string caption = UndergruppeCaption(run.Kunde);
    if (!caption.empty()) ReportAddRow(run, SectType::Body, "EnkeltLinie", {caption});
    run.HiPrint.AddBlankSection(SectType::Body, kReportTitleGap);
}

// Both conditions must hold: a paper without movements for the person is left out even if its
// subgroup is chosen.
bool ReportPaperPasses(TZuvedoZoruz& paper, std::uint8_t person) {
    return paper.BevagelseCountForPerson(person) > 0 && paper.IsUndergruppeValgt();
}

// The label takes two cells, so the section needs two more cells than there are sums. The sums are
// formatted as they stand, and a suppressed zero total is left blank.
void ReportSumRow(TReportRun& run, const std::vector<double>& sums, const std::string& section) {
    run.HiPrint.AddBlankSection(SectType::Body, kSumGap);
    std::vector<std::string> texts = {BoldText("I alt", run.Bold()), BoldText("", run.Bold())};
    for (double sum : sums) texts.push_back(BoldText(run.Amount(sum), run.Bold()));
    ReportAddRow(run, SectType::Body, section, texts);
}

// Adds the paper to the sums and writes its row. With values and a workbook the amounts go out as
// unrounded numbers; otherwise as texts through AddAmount, which rounds before adding when there
// are no decimals. Two papers of 0.4 then total 0.8 in the first case and 0 in the second. sums
// must have at least as many entries as amounts.
void ReportPaperAmountRow(TReportRun& run, const std::string& code, const std::string& name,
                          const std::vector<double>& amounts, std::vector<double>& sums,
                          bool values, const std::string& section) {
    if (values && run.Excel != nullptr) {
        std::vector<TExportValue> row = {code, name};
        for (std::size_t i = 0; i < amounts.size(); ++i)
            row.emplace_back(AddToSum(sums[i], amounts[i]));
        ExcelWriteVariantRow(run.Row++, *run.Excel, row);
        return;
    }
    std::vector<std::string> texts = {code, name};
    for (std::size_t i = 0; i < amounts.size(); ++i)
        texts.push_back(run.AddAmount(sums[i], amounts[i]));
    ReportAddRow(run, SectType::Body, section, texts);
}

// Must get the same values flag as the paper rows, or the total would be written as text under
// numbers or the other way round.
void ReportAmountSumRow(TReportRun& run, const std::vector<double>& sums, bool values) {
    if (!values || run.Excel == nullptr) {
        ReportSumRow(run, sums);
        return;
    }
    run.HiPrint.AddBlankSection(SectType::Body, kSumGap);
    std::vector<TExportValue> row = {std::string("I alt"), std::string()};
    row.insert(row.end(), sums.begin(), sums.end());
    ExcelWriteVariantRow(run.Row++, *run.Excel, row);
}

// Texts first, then the amounts as numbers rounded to the shown decimals, so the workbook holds
// the same precision as the print.
std::vector<TExportValue> ReportValueRow(const std::vector<std::string>& texts,
                                         const std::vector<double>& amounts, int decimals) {
    std::vector<TExportValue> row(texts.begin(), texts.end());
    for (double a : amounts) row.emplace_back(RoundHalfEven(decimals, a));
    return row;
}

std::string ReportCalcFailedText(const std::string& title) {
    const std::string which = title.empty() ? "Udskriften" : "Udskriften \"" + title + "\"";
    return which +
           " kunne ikke laves, fordi tallene til den ikke kunne beregnes. Intet af den er "
           "udskrevet eller gemt.";
}

// Turns a failure into EReportCalcFailed, whose message is meant for the user; the original
// message is not passed on. A failure already of that type goes through unchanged, so its text
// with the report's title survives, and its handler therefore has to come before the general one.
// Something thrown that is not a std::exception is not caught here.
void ReportCalculation(const std::function<void()>& calc) {
    try {
        calc();
    } catch (const EReportCalcFailed&) {
        throw;
    } catch (const std::exception&) {
        throw EReportCalcFailed(ReportCalcFailedText(""));
    }
}

namespace {

// The calculations read the period from the customer, so it is set before they start. It stays set
// afterwards.
void SetCalculationPeriod(TKunde& kunde, const TReportPeriod& period) {
    kunde.BeregnFraDato = period.From;
    kunde.BeregnTilDato = period.To;
}

}  // namespace

// Sets the period, checks the limits where shares are calculated and then runs the calculation.
// The scope object must live until both steps are done; it ends with the lambda, also when one of
// them throws.
void ReportCalculate(TKunde& kunde, std::int32_t kind, const TReportPeriod& period) {
    SetCalculationPeriod(kunde, period);
    ReportCalculation([&] {
        // The check and the run change no share between their cycles, so each share is built
        // for the library once for both.
        const std::unique_ptr<CalcScope> kept = Calc().KeepTransfers();
        // The share calculations need the limits of the loaded customer; checked here first, a
        // failure of the check ends the report instead of being shown on the way.
        if (TKunde::KindCalculatesShares(kind) && kunde.AktieCount() > 0)
            (void)kunde.EnsureGranseKontrolUnreported();
        kunde.CalculateKind(0, kind);
    });
}

// The limit check alone, for a report that needs no full calculation; failures are turned into the
// same exception.
void ReportLimitCheck(TKunde& kunde, const TReportPeriod& period) {
    SetCalculationPeriod(kunde, period);
    ReportCalculation([&] { (void)kunde.EnsureGranseKontrolUnreported(); });
}

}  // namespace lyro
