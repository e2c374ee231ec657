// The accounting notes and fixed-asset registers of shares and bonds.
#include "reports/programs/regnskabsnote.h"

#include <array>
#include <string>
#include <vector>

#include "reports/programs/reportframe.h"
#include "reports/programs/src/totalkind.h"

namespace lyro {
namespace {

using NoteR = TDekRegnskabNoteROOutput;
using NoteField = double NoteR::*;

// The amounts AddNoteRegnskabSums adds up, as member pointers so that one loop serves them. The
// sixteen Sum fields of kNoteLines all stand here; a field printed there but left out here would
// stay at zero in the note. The order has no effect, since each field is summed on its own.
const std::array<NoteField, 16> kNoteFields = {
    &NoteR::AnsPrimo,        &NoteR::AnsTilgang,     &NoteR::AnsAfgang,    &NoteR::AnsUltimo,
    &NoteR::VaerdiUnder3Aar, &NoteR::VaerdiOver3Aar, &NoteR::OpsPrimo,     &NoteR::OpsTilgang,
    &NoteR::OpsAfgang,       &NoteR::OpsUltimo,      &NoteR::NedsPrimo,    &NoteR::NedsTilgang,
    &NoteR::NedsAfgang,      &NoteR::NedsUltimo,     &NoteR::VaerdiUltimo, &NoteR::VaerdiPrimo};

// A line of the accounting note: its section, text and sum, and the blank gap after it.
struct TNoteLine {
    // Must be one of the names that DefineNoteSections defines, as the row is added under it.
    const char* Section;
    const char* Text;
    // Read from the totals over the papers, not from one paper's record.
    NoteField Sum;
    double GapAfter;  // 0: none
};

// The note in print order, from top to bottom. The "ultimo" rows show their own summed field and
// are not worked out from the rows above them, so a row can be moved or dropped without changing
// another row's amount.
const TNoteLine kNoteLines[] = {
    {"Body", "Anskaffelsessum primo", &NoteR::AnsPrimo, 0},
    {"Body", "Årets tilgang", &NoteR::AnsTilgang, 0},
    {"Body", "Årets afgang", &NoteR::AnsAfgang, 0},
    {"BodySum", "Anskaffelsessum ultimo", &NoteR::AnsUltimo, 1.0},
    {"Body", "Opskrivninger primo", &NoteR::OpsPrimo, 0},
    {"Body", "Årets opskrivninger", &NoteR::OpsTilgang, 0},
    {"Body", "Tilbageførte opskrivninger", &NoteR::OpsAfgang, 0},
    {"BodySum", "Opskrivninger ultimo", &NoteR::OpsUltimo, 1.0},
    {"Body", "Nedskrivninger primo", &NoteR::NedsPrimo, 0},
    {"Body", "Årets nedskrivninger", &NoteR::NedsTilgang, 0},
    {"Body", "Tilbageførte nedskrivninger", &NoteR::NedsAfgang, 0},
    {"BodySum", "Nedskrivninger ultimo", &NoteR::NedsUltimo, 1.0},
    {"BodySum1", "Regnskabsmæssig værdi ultimo", &NoteR::VaerdiUltimo, 0.5},
    {"BodySum2", "Regnskabsmæssig værdi primo", &NoteR::VaerdiPrimo, 1.0},
    {"Body", "Værdi over 3 år", &NoteR::VaerdiOver3Aar, 0},
    {"Body", "Værdi under 3 år", &NoteR::VaerdiUnder3Aar, 0},
};

// Two texts for the two cells, text and amount, that DefineNoteSection gives a section.
const std::vector<std::string> kNoteHeader = {"Tekst", "Beløb"};
// Eight texts for the eight cells of kRegister1. From the third on they must follow the order of
// the amounts in the first table of ReportAnlaegsnote.
const std::vector<std::string> kRegisterHeader1 = {
    "Anlægs-_nummer", "Navn",          "Anskf._primo",     "Anskf._tilgang",
    "Anskf._afgang",  "Anskf._ultimo", "Værdi_under 3 år", "Værdi_over 3 år"};
// Eleven texts for the eleven cells of kRegister2: code, name and the nine amounts of the second
// table in ReportAnlaegsnote, in the same order.
const std::vector<std::string> kRegisterHeader2 = {
    "Anlægs-_nummer", "Navn",           "Opskr._primo",   "Opskr._tilgang",
    "Opskr._afgang",  "Opskr._ultimo",  "Nedskr._primo",  "Nedskr._tilgang",
    "Nedskr._afgang", "Nedskr._ultimo", "Regnskabs_værdi"};

constexpr double kNoteRowHeight = 0.6;
constexpr double kNoteCellMargin = 0.1;
// The rule above the amount of the note's "BodySum" rows, with graphics or without.
constexpr std::int32_t kSumAmountRule = 4;

// A row of the note, its text and its amount, with the layout's rules but the amount's top rule
// and the text's right rule, which are given; a head row is shaded.
void DefineNoteSection(const TReportRun& run, const std::string& name, bool bold,
                       std::uint8_t textJust, std::uint8_t amountJust, std::int32_t amountTop,
                       std::int32_t textRight, bool head = false) {
    const TReportLayout l = run.Layout();
    TSectionCell text = ReportCell(run.Font(bold ? TFontData::fsBold : 0));
    text.Width = 5.0;
    text.CellJust = textJust;
    text.AutoWidth = true;
    text.TopLine = l.TopLine;
    text.BotLine = l.BottomLine;
    text.LeftLine = l.LeftLine;
    text.RightLine = textRight;
    if (head) {
        text.Clip = false;
        text.Shade = ReportGrey(l.HeaderShade);
        text.LeftMargin = text.RightMargin = kNoteCellMargin;
    }
    // The copy takes over font, bottom and left rule and, in a head row, shade, margins and
    // clipping. It has to come after the head block, or the amount's head cell would be left
    // unshaded; what differs for the amount is set below.
    TSectionCell amount = text;
    amount.Width = 3.0;
    amount.CellJust = amountJust;
    // Only the text cell has automatic width; the amount column keeps its 3.0 in each section, so
    // the amounts stand under each other.
    amount.AutoWidth = false;
    amount.TopLine = amountTop;
    amount.RightLine = l.RightLine;
    run.HiPrint.DefineSection(TSectionLayout(name, kNoteRowHeight).Cell(text).Cell(amount));
}

void DefineNoteSections(const TReportRun& run) {
    const TReportLayout l = run.Layout();
    DefineNoteSection(run, "BodyHeader", true, kJustCentre, kJustCentre, l.TopLine, 0, true);
    DefineNoteSection(run, "Body", false, kJustLeft, kJustRight, l.TopLine, l.RightLine);
    // The only section whose amount has its own top rule, to set the sum off from the rows above
    // it.
    DefineNoteSection(run, "BodySum", true, kJustLeft, kJustRight, kSumAmountRule, l.RightLine);
    DefineNoteSection(run, "BodySum1", true, kJustLeft, kJustRight, l.TopLine, l.RightLine);
    DefineNoteSection(run, "BodySum2", true, kJustLeft, kJustRight, l.TopLine, l.RightLine);
    // ReportTitleBlock puts its lines in "EnkeltLinie", so that section is defined along with the
    // note's own.
    DefineEnkeltLinie(run);
}

// "Regnskabsnote"/"Rudizevorarori" for finansielle anlægsaktiver (kind text) for the person
// pr. the end of the customer's period.
std::string NoteTitle(const char* word, const TReportRun& run, const char* kindText) {
    return std::string(word) + " for finansielle anlægsaktiver " + "(" + kindText + ") " + "for " +
           PersonName(run.Kunde, run.Person) + " pr. " + ReportDateText(run.Kunde.SlutDato);
}

// The last entry of a list holds for the remaining cells: cells 3 to 8 are each 2.25 wide and
// right-justified. The widths add up to 2.5 + 5.0 + 6 * 2.25 = 21.0.
const TReportColumns kRegister1 = {.Cells = 8,
                                   .Widths = {2.5, 5.0, 2.25},
                                   .AutoWidth = {false, true, false},
                                   .BodyJusts = {kJustLeft, kJustLeft, kJustRight}};
// Same pattern with nine amount cells, so 2.5 + 5.0 + 9 * 2.25 = 27.75.
const TReportColumns kRegister2 = {.Cells = 11,
                                   .Widths = {2.5, 5.0, 2.25},
                                   .AutoWidth = {false, true, false},
                                   .BodyJusts = {kJustLeft, kJustLeft, kJustRight}};

}  // namespace

// Adds without rounding and leaves the record as it was. Each call adds the record once more, so
// it must run once per paper.
void AddNoteRegnskabSums(TDekRegnskabNoteROOutput& sums, const TDekRegnskabNoteROOutput& record) {
    for (NoteField f : kNoteFields) {
        double sum = totalkind::AmountOf(sums, f);
        AddToSum(sum, totalkind::AmountOf(record, f));
        totalkind::SetAmount(sums, f, sum);
    }
}

// Calculates each paper into a scratch record, adds it to the totals and prints only the totals.
// The sums are unrounded until they are formatted, while ReportAnlaegsnote with zero decimals adds
// amounts already rounded: two papers of 2.6 give 5.2 here before formatting, but 3 + 3 = 6 there.
void ReportRegnskabsnote(TReportRun& run) {
    const totalkind::TTotalKind papers = totalkind::TotalKindOf(run);
    DefineNoteSections(run);
    ReportTitleBlock(run, NoteTitle("Regnskabsnote", run, papers.Text), {}, 0.2);
    ReportAddHeaderRow(run, kNoteHeader);

    TDekRegnskabNoteROOutput sums{};
    TDekRegnskabNoteROOutput record{};
    // The two callbacks share the one record, so the second must run for a paper after the first
    // has calculated that paper and before the next one is calculated.
    totalkind::ForEachTotalPaper(
        run, papers,
        [&](auto& paper) {
            // Without the reset, a field that the calculation leaves alone would carry the
            // previous paper's amount into the totals.
            record = {};
            totalkind::BeregnNoteRegnskab(run.Kunde, paper, record);
        },
        [&](auto&) { AddNoteRegnskabSums(sums, record); });

    // FormatReportAmount is used directly, so a zero line is printed as an amount even when the
    // run suppresses zeros.
    for (const TNoteLine& line : kNoteLines) {
        ReportAddRow(run, SectType::Body, line.Section,
                     {line.Text, FormatReportAmount(run.Switches.Decimals,
                                                    totalkind::AmountOf(sums, line.Sum))});
        if (line.GapAfter > 0) run.HiPrint.AddBlankSection(SectType::Body, line.GapAfter);
    }
    ReportFinish(run);
}

// Prints two tables over the same papers. The first pass calculates each paper's note and keeps it
// in the paper; the second pass only reads it, so the passes cannot be swapped.
void ReportAnlaegsnote(TReportRun& run) {
    const totalkind::TTotalKind papers = totalkind::TotalKindOf(run);
    DefineBodyHeader(run, kRegister1);
    DefineBody(run, kRegister1, "Body1");
    DefineBodySum(run, kRegister1, "BodySum1");
    DefineBodyHeader(run, kRegister2, "BodyHeader2");
    DefineBody(run, kRegister2, "Body2");
    DefineBodySum(run, kRegister2, "BodySum2");
    DefineEnkeltLinie(run);
    ReportTitleBlock(run, NoteTitle("Rudizevorarori", run, papers.Text), {}, 0.2);
    ReportAddHeaderRow(run, kRegisterHeader1);

    // One sum for each amount of the row below; ReportPaperAmountRow indexes the sums by the
    // position of the amount.
    std::vector<double> sums(6, 0.0);
    totalkind::ForEachTotalPaper(
        run, papers,
        [&run](auto& paper) {
            totalkind::BeregnNoteRegnskab(run.Kunde, paper, paper.RegnskabNote);
        },
        [&](auto& paper) {
            const NoteR& n = paper.RegnskabNote;
            ReportPaperAmountRow(run, paper.FondsKode, paper.GetNavn(),
                                 {n.AnsPrimo, n.AnsTilgang, n.AnsAfgang, n.AnsUltimo,
                                  n.VaerdiUnder3Aar, n.VaerdiOver3Aar},
                                 sums, false, "Body1");
        });
    ReportSumRow(run, sums, "BodySum1");

    // The second heading is handed over before the page break, so that it is in place when the new
    // page starts.
    ReportAddHeader2Row(run, kRegisterHeader2);
    run.HiPrint.NewPage();
    // Both clears the totals and widens them from six to nine. Without it the first table's totals
    // would run into the second, and the last three amounts would index past the end.
    sums.assign(9, 0.0);
    totalkind::ForEachTotalPaper(run, papers, [&](auto& paper) {
        const NoteR& n = paper.RegnskabNote;
        ReportPaperAmountRow(run, paper.FondsKode, paper.GetNavn(),
                             {n.OpsPrimo, n.OpsTilgang, n.OpsAfgang, n.OpsUltimo, n.NedsPrimo,
                              n.NedsTilgang, n.NedsAfgang, n.NedsUltimo, n.VaerdiUltimo},
                             sums, false, "Body2");
    });
    ReportSumRow(run, sums, "BodySum2");
    ReportFinish(run);
}

}  // namespace lyro
