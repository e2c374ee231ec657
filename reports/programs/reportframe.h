#pragma once
// The frame every report program shares: the switches and layout of a run, the report font,
// the reset of the section layer before a report, the standard section templates, the
// title block with its subgroup line, amounts with zero suppression and rounded sums, the
// header, body and sum rows (to the section layer, or as worksheet rows when the program
// writes to a spreadsheet), the paper filters and the footer, and the calculations a report
// cannot do without.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "domain/exportrow.h"
#include "print/engine/sections/hiprintnt.h"
#include "print/engine/sections/sectiondef.h"
#include "store/objstream/values.h"
#include "store/util/exception.h"

namespace lyro {

class TKunde;
class TMSExcel;
class TZuvedoZoruz;
struct TReportKindInfo;

// The justifications of a section cell.
inline constexpr std::uint8_t kJustLeft = 0, kJustCentre = 1, kJustRight = 2;
// The height of every table section and the cell margins of the shaded ones, in cm.
inline constexpr double kReportRowHeight = 0.6;
inline constexpr double kReportCellMargin = 0.1;
// A first column of this width is the paper's code column (the 12-character ISIN code).
inline constexpr double kReportCodeWidth = 2.5;

// The switches of one report run; the report-selection dialog gives its own to every run.
struct TReportSwitches {
    bool SuppressZero = true;   // amounts of magnitude below 0.001 shown as empty cells
    bool NoGraphics = false;    // no rules and no grey shades
    std::uint8_t Decimals = 0;  // 0 to 5
    TFontData Font;             // the report font; every template sets the style it prints in
};

// The gap after a title block, in cm.
inline constexpr double kReportTitleGap = 0.25;

// The rule widths and grey levels every section template reads.
struct TReportLayout {
    std::int32_t TopLine = 0;
    std::int32_t BottomLine = 0;
    std::int32_t LeftLine = 0;
    std::int32_t RightLine = 0;
    std::int32_t HeaderShade = 0;  // 0..255
    std::int32_t RasterShade = 0;  // 0..255
    double TitleGap = kReportTitleGap;
};
// Rules of width 2, a header shade of 240 and a raster shade of 220; without graphics no rules
// and white shades.
TReportLayout ReportLayoutFor(bool noGraphics);
// The largest point size up to `points` at which a text `ems` em wide fits a column of
// `widthCm` inside its two cell margins (at least 1).
std::int32_t ReportFitPoints(std::int32_t points, double widthCm, double ems);
// The point size of the code column's text for a report font of `points`: a 12-character code
// (at most 7 em in the report fonts: two capitals and ten digits) prints whole inside the
// column's margins, so its last digit keeps clear of the rule.
std::int32_t ReportCodePoints(std::int32_t points);
// The width in em of a seven-digit negative amount with `decimals` decimals as the reports
// write it ("-1.836.530,00": a minus, digits, separators of the report fonts' widths).
double ReportAmountEms(int decimals);

// Clears the section layer's lists and definitions and lays the user's page header and footer
// on it.
void ResetReportLayout(THiPrintNT& hiPrint);

// The value with "," and "." and `decimals` decimals, rounded half away from zero.
std::string FormatReportAmount(int decimals, double value);
// Empty when zero suppression is on and the value's magnitude is below 0.001.
std::string FormatReportAmountNonZero(bool suppressZero, int decimals, double value);
// The value rounded to `decimals` with halves to the even neighbour (the product taken in
// long double); -0 becomes 0.
double RoundHalfEven(int decimals, double value);
// At 0 decimals the value is first rounded half to even; the (rounded) value is added to sum
// and formatted.
std::string AddReportAmount(int decimals, double& sum, double value);
// Empty, and the sum untouched, when zero suppression hides the value; else AddReportAmount.
std::string AddReportAmountNonZero(bool suppressZero, int decimals, double& sum, double value);
// Adds the value unrounded; returns it.
double AddToSum(double& sum, double value);
// "" for "0", else the text.
std::string BlankIfZeroText(const std::string& text);
// "#B" + text + "#b" with the flag set.
std::string BoldText(const std::string& text, bool bold);
// The date (a date-time value) as "dd.mm.yyyy".
std::string ReportDateText(double date);
// The colour RGB(g, g, g) of a grey level.
std::int32_t ReportGrey(std::int32_t level);

// "(For undergruppe: A)", "(For følgende undergrupper: A, B)" or "" by the selected subgroups.
std::string UndergruppeCaption(const TKunde& kunde);

// ---- The parts of a report program ----

// The columns of a report's table sections: widths and automatic-width flags (a shorter
// list repeats its last value) and the justifications of "Body". Written with the fields'
// names: {.Cells = 6, .Widths = {2.5, 5.0, 2.25}, .AutoWidth = {false, true, false}, ...}.
struct TReportColumns {
    std::uint8_t Cells = 0;
    std::vector<double> Widths;
    std::vector<bool> AutoWidth;
    std::vector<std::uint8_t> BodyJusts;
};

// A template cell in the font with rules of width `rule` on all four sides (0: none); its
// other values are a new cell's.
TSectionCell ReportCell(const TFontData& font, std::int32_t rule = 0);
// A table template of the columns, 0.6 cm high: a cell per column with the column's width and
// automatic width, justified by `justs` (a shorter list repeats its last entry), each cell
// otherwise as `like`.
TSectionLayout ReportTableLayout(const std::string& name, const TReportColumns& columns,
                                 const std::vector<std::uint8_t>& justs, const TSectionCell& like);

// The dates of a calculation: a period, or a status date in both.
struct TReportPeriod {
    double From = 0;
    double To = 0;
};

// One run of a report program: what the dispatcher gives it and where it writes.
struct TReportRun {
    TKunde& Kunde;
    THiPrintNT& HiPrint;
    std::uint8_t Person;   // 0 person 1, 1 person 2
    TMSExcel* Excel;       // nullptr: to the section layer
    std::int32_t Row = 1;  // the next spreadsheet row
    // The kind's row in the registry (reportkinds.h); nullptr for a run outside it (the frame's
    // own tests).
    const TReportKindInfo* Info = nullptr;
    // The dates of the kind's selection entry: a period, or a status report's date in From.
    double From = 2;  // 01-01-1900
    double To = 2;
    std::uint8_t Principle = 0;  // the notes' valuation principle, 1 the first of the list
    TReportSwitches Switches{};  // zero suppression, graphics, decimals and the report font
    bool Bold() const { return Excel == nullptr; }
    // The rules and shades of the run's graphics switch.
    TReportLayout Layout() const { return ReportLayoutFor(Switches.NoGraphics); }
    // The report font in the style given.
    TFontData Font(std::uint8_t style) const;
    // The amount at the run's decimals; empty where the run's zero suppression hides it.
    std::string Amount(double value) const;
    // The same, added to the sum as AddReportAmountNonZero adds it.
    std::string AddAmount(double& sum, double value) const;
    // The selection entry's period, From to To.
    TReportPeriod Period() const { return {From, To}; }
};

// The rows a report writes: with a spreadsheet the texts go into the run's next row (and
// run.Row moves on), else onto the section layer.
// A section of the type and template name on the layer.
void ReportAddRow(TReportRun& run, SectType sectType, const std::string& name,
                  const std::vector<std::string>& texts);
// The column-header row: "BodyHeader" both as a row of the repeated table head and as an
// ordinary body row.
void ReportAddHeaderRow(TReportRun& run, const std::vector<std::string>& texts);
// As ReportAddHeaderRow with "BodyHeader2" and only the table-head row.
void ReportAddHeader2Row(TReportRun& run, const std::vector<std::string>& texts);

// The standard templates (height 0.6 cm) in the run's layout and font: "BodyHeader"
// (centred, bold, header shade), a body section of `name` (regular), "BodyRaster", "BodySum"
// and "EnkeltLinie". In the body and raster rows a code column takes the report font at
// ReportCodePoints. The two-table reports give the head and sum templates names of their own.
void DefineBodyHeader(const TReportRun& run, const TReportColumns& columns,
                      const std::string& name = "BodyHeader");
// amountPoints > 0: the cells after the first take the report font at that size.
void DefineBody(const TReportRun& run, const TReportColumns& columns,
                const std::string& name = "Body", std::int32_t amountPoints = 0);
void DefineBodyRaster(const TReportRun& run, const TReportColumns& columns);
void DefineBodySum(const TReportRun& run, const TReportColumns& columns,
                   const std::string& name = "BodySum");
void DefineEnkeltLinie(const TReportRun& run);
// The footer: a small gap, the "Fod" definition in the report font at 6 points, regular, and
// the program's name, version and build on the first page's footer.
void ReportFinish(const TReportRun& run);

// The name of person 1 for 0, of person 2 for 1, else "".
std::string PersonName(const TKunde& kunde, std::uint8_t person);
// The title block: the title (bold in print), the subgroup line, the further lines (not
// bold), then the gap (the title gap unless the report gives its own).
void ReportTitleBlock(TReportRun& run, const std::string& title,
                      const std::vector<std::string>& furtherLines = {},
                      double gap = kReportTitleGap);
// The title block of a report on a basis: the title, a small gap, the basis line (both bold
// in print), the subgroup line, then the title gap.
void ReportBasisTitleBlock(TReportRun& run, const std::string& title, const std::string& basis);
// The standard filters: a movement of the person and the subgroup filter.
bool ReportPaperPasses(TZuvedoZoruz& paper, std::uint8_t person);
// After a gap of 0.5 cm: "I alt", an empty cell and the sums (the run's Amount), bold in print, as
// "BodySum" (or the section given).
void ReportSumRow(TReportRun& run, const std::vector<double>& sums,
                  const std::string& section = "BodySum");
// A paper's row of amounts added to the sums: in a spreadsheet with values the code, the name
// and the unrounded amounts; else the code, the name and the amounts as texts
// (the run's AddAmount) in a "Body" section (or the section given).
void ReportPaperAmountRow(TReportRun& run, const std::string& code, const std::string& name,
                          const std::vector<double>& amounts, std::vector<double>& sums,
                          bool values, const std::string& section = "Body");
// The sum row after the rows of ReportPaperAmountRow: in a spreadsheet with values, after the
// gap, "I alt", an empty string and the unrounded sums; else ReportSumRow.
void ReportAmountSumRow(TReportRun& run, const std::vector<double>& sums, bool values);
// The values row of a spreadsheet: texts as strings, amounts rounded half to even at
// `decimals`.
std::vector<TExportValue> ReportValueRow(const std::vector<std::string>& texts,
                                         const std::vector<double>& amounts, int decimals);

// A calculation a report needs has failed: the report stops, and nothing of it is printed,
// previewed or saved. The message is the one Danish text the user sees; the calculation's own
// text has gone to the error log where the wrapper caught it.
LYRO_DECLARE_EXCEPTION(EReportCalcFailed, Exception);
// The message of a report whose figures could not be calculated; title is the kind's title
// for lists ("Aktier: Noter"), empty when not known.
std::string ReportCalcFailedText(const std::string& title);
// Runs calc, a calculation whose figures the report prints; any exception it raises ends the
// report with EReportCalcFailed (the text without a title).
void ReportCalculation(const std::function<void()>& calc);
// The customer's calculation of the kind (TKunde::CalculateKind) over the period, for a report,
// failing as ReportCalculation says. The period is set on the customer, where the calculation
// library asks for it, and stays there after the report.
void ReportCalculate(TKunde& kunde, std::int32_t kind, const TReportPeriod& period);
// The customer's limit check before a share gains report (TKunde::EnsureGranseKontrolUnreported)
// over the period, which is set on the customer as ReportCalculate sets it; failing as
// ReportCalculation says.
void ReportLimitCheck(TKunde& kunde, const TReportPeriod& period);

}  // namespace lyro
