// The table of the report-selection dialog's boxes and the date rules of its edits.
#include "reports/selection/selectionboxes.h"

#include <iterator>

#include "store/util/dateconv.h"

namespace lyro {
namespace {

using S = TPrintTabState;
using B = TReportBox;
using R = TDateRule;
using Role = TBoxRole;

// A report box; its setting is named as the box.
constexpr TSelectionBox Box(B box, const char* control, bool S::*tick, R rule = R::None) {
    // The designated initializers leave the text and index members unset, and RowsWellFormed
    // relies on that to tell the roles apart.
    return {.Role = Role::Box,
            .Box = box,
            .Control = control,
            .Key = control,
            .Rule = rule,
            .Tick = tick};
}
// A dependent "Alle værdipapirer" box; its setting is named as the box.
constexpr TSelectionBox Alle(B box, const char* control, bool S::*tick) {
    // Takes no rule: dates belong to the report box, and a rule on this row would fail the table
    // check.
    return {.Role = Role::Alle, .Box = box, .Control = control, .Key = control, .Tick = tick};
}
// A dependent "Detaljeret" box selecting the registry box's report; named as Alle.
constexpr TSelectionBox Detaljeret(B box, B selects, const char* control, bool S::*tick) {
    // The box names the row's owner and selects names the report printed instead, so ticking it
    // under Avance gives AvanceDetail.
    return {.Role = Role::Detaljeret,
            .Box = box,
            .Control = control,
            .Key = control,
            .Selects = selects,
            .Tick = tick};
}
// A year or date edit.
constexpr TSelectionBox Edit(Role role, B box, const char* control, const char* key,
                             std::string S::*text) {
    // Takes its key separately, unlike the other row makers, because the status year's setting is
    // not named as its control.
    return {.Role = role, .Box = box, .Control = control, .Key = key, .Text = text};
}
constexpr TSelectionBox Princip(B box, const char* control, int S::*index) {
    // The only role that fills Index, which links the combo's position to an int in the tab's
    // state.
    return {.Role = Role::Princip, .Box = box, .Control = control, .Key = control, .Index = index};
}

// clang-format off
constexpr TSelectionBox kBoxes[] = {
    Box(B::StamOpl, "%StamOplChk", &S::StamOpl),
    Box(B::Status, "%StatusChk", &S::Status, R::YearAtEnd),
      Edit(Role::From, B::Status, "pb%StatusPrEd", "%StatusPr", &S::StatusPr),
    Box(B::Detail, "%DetailChk", &S::Detail, R::Dates),
      Edit(Role::From, B::Detail, "%DetailFraEd", "%DetailFraEd", &S::DetailFra),
      Edit(Role::To, B::Detail, "%DetailTilEd", "%DetailTilEd", &S::DetailTil),
    Box(B::Regnskabsnote, "%RegnskabsnoteChk", &S::Regnskabsnote),
      Alle(B::Regnskabsnote, "%RegnskabsnoteAlleChk", &S::RegnskabsnoteAlle),
    Box(B::Anlaegsnote, "%AnlaegsnoteChk", &S::Anlaegsnote),
      Alle(B::Anlaegsnote, "%AnlaegsnoteAlleChk", &S::AnlaegsnoteAlle),
    Box(B::BevaegNom, "%BevaegNomChk", &S::BevaegNom, R::YearsOfPeriod),
      Edit(Role::From, B::BevaegNom, "pb%BevaegFraEd", "pb%BevaegFraEd", &S::BevaegFra),
      Edit(Role::To, B::BevaegNom, "pb%BevaegTilEd", "pb%BevaegTilEd", &S::BevaegTil),
    Box(B::BevaegKurs, "%BevaegKursChk", &S::BevaegKurs, R::YearsOfPeriod),
      Edit(Role::From, B::BevaegKurs, "pb%BevaegKursFraEd", "pb%BevaegKursFraEd",
           &S::BevaegKursFra),
      Edit(Role::To, B::BevaegKurs, "pb%BevaegKursTilEd", "pb%BevaegKursTilEd",
           &S::BevaegKursTil),
    Box(B::BevaegTotal, "%BevaegTotalChk", &S::BevaegTotal),
      Alle(B::BevaegTotal, "%BevaegTotalAlleChk", &S::BevaegTotalAlle),
    Box(B::Avance, "%AvanceChk", &S::Avance, R::WholeYears),
      Detaljeret(B::Avance, B::AvanceDetail, "%AvanceDetailChk", &S::AvanceDetail),
      Edit(Role::From, B::Avance, "pb%AvanceFraEd", "pb%AvanceFraEd", &S::AvanceFra),
      Edit(Role::To, B::Avance, "pb%AvanceTilEd", "pb%AvanceTilEd", &S::AvanceTil),
    Box(B::Noter, "%Noter", &S::Noter),
      Princip(B::Noter, "%cbPrincip", &S::Princip),
};
// clang-format on
constexpr int kBoxCount = static_cast<int>(std::size(kBoxes));

// Counts the percent signs: "pb%StatusPrEd" has one and passes. With none, both tabs would share
// one name.
constexpr bool OneTabMark(const char* pattern) {
    int marks = 0;
    for (const char* c = pattern; *c; ++c) marks += *c == '%' ? 1 : 0;
    return marks == 1;
}

// Each row holds the member of its role and names its tab once in its control and its key;
// each control that is not a report box follows its report box's row or a sibling's; a report
// box has a From edit exactly when its rule takes dates, a To edit exactly when it takes two.
constexpr bool RowsWellFormed() {
    B current = B::None;
    R rule = R::None;
    bool from = false, to = false;
    // Runs one step past the last row so that the final report box is also checked for its edits.
    for (int i = 0; i <= kBoxCount; ++i) {
        if (i == kBoxCount || kBoxes[i].Role == Role::Box) {
            // Judges the box just finished, before its state is replaced. YearAtEnd needs a From
            // edit and no To, the other dated rules need both, and None needs neither. Nothing is
            // finished yet at the first row, where current is None.
            if (current != B::None &&
                (from != (rule != R::None) || to != (rule != R::None && rule != R::YearAtEnd)))
                return false;
            // Must leave here, since the row read below would lie outside the table.
            if (i == kBoxCount) break;
            current = kBoxes[i].Box;
            rule = kBoxes[i].Rule;
            // Cleared for each report box, so edits of the previous one cannot count for it.
            from = to = false;
        }
        const TSelectionBox& row = kBoxes[i];
        if (!OneTabMark(row.Control) || !OneTabMark(row.Key) || row.Box != current) return false;
        const bool check =
            row.Role == Role::Box || row.Role == Role::Alle || row.Role == Role::Detaljeret;
        const bool edit = row.Role == Role::From || row.Role == Role::To;
        // Each comparison works both ways: the member must be set for its role and null for every
        // other role. Callers can therefore use the pointer itself to tell what kind of control a
        // row is.
        if ((row.Tick != nullptr) != check || (row.Text != nullptr) != edit ||
            (row.Index != nullptr) != (row.Role == Role::Princip))
            return false;
        // Only the report box carries the rule, so its edits cannot disagree about how their text
        // is read.
        if (row.Role != Role::Box && row.Rule != R::None) return false;
        if ((row.Role == Role::Detaljeret) != (row.Selects != B::None)) return false;
        if (row.Role == Role::From) from = true;
        if (row.Role == Role::To) to = true;
    }
    // Still None here would mean that no report box was found.
    return current != B::None;
}
// Checked at compile time, so a bad row stops the build. Code that looks up an edit's report box
// and uses the result without a null test depends on this.
static_assert(RowsWellFormed(), "every row of the box table follows its report box's row");

// Zero is the shared sign for text that gives no date; EditTextValid tests for it.
double Parse(const std::string& text) {
    return ParseDateText(text, 0);
}

}  // namespace

std::span<const TSelectionBox> SelectionBoxes() {
    return kBoxes;
}

// Null is a normal answer for a role the box lacks, such as Alle for StamOpl, so callers asking
// for optional roles must test for it.
const TSelectionBox* SelectionRow(TReportBox box, TBoxRole role) {
    for (const TSelectionBox& row : kBoxes)
        if (row.Box == box && row.Role == role) return &row;
    return nullptr;
}

// "pb%StatusPrEd" with "O_" gives "pbO_StatusPrEd"; text without a mark is copied unchanged.
std::string ForTab(const char* pattern, const std::string& tab) {
    std::string name;
    for (const char* c = pattern; *c; ++c) {
        if (*c == '%')
            name += tab;
        else
            name += *c;
    }
    return name;
}

bool IsCheckBox(const TSelectionBox& row) {
    return row.Tick != nullptr;
}

// The edit's own row has no rule, so the answer comes from its report box. Only the two Detail
// edits give true; the other edits hold years.
bool IsDateEdit(const TSelectionBox& row) {
    if (row.Text == nullptr) return false;
    const TSelectionBox* box = SelectionRow(row.Box, Role::Box);
    return box != nullptr && box->Rule == R::Dates;
}

// The rule must be the report box's, not the edit row's, which is None. A result of 0 means no
// date.
double EditDate(TDateRule rule, TBoxRole edit, const std::string& text, double periodStart,
                double periodEnd) {
    const bool from = edit == Role::From;
    switch (rule) {
        case R::None:
            return 0;
        case R::YearAtEnd:
            // One edit serves this rule, so the period's end is used whatever the role.
            return DateInYear(text, periodEnd);
        case R::Dates:
            return Parse(text);
        case R::YearsOfPeriod:
            // The From year is combined with the period's start and the To year with its end, so
            // the typed years follow the customer's period.
            return DateInYear(text, from ? periodStart : periodEnd);
        case R::WholeYears:
            return Parse((from ? "01-01" : "31-12") + text);
    }
    // Reached only if the value matches none of the cases above.
    return 0;
}

// Judges the text alone and needs no period, which lets DatesValid pass zeros for the period
// dates.
bool EditTextValid(TDateRule rule, TBoxRole edit, const std::string& text) {
    if (rule == R::Dates) return Parse(text) != 0;
    return Parse((edit == Role::From ? "01-01" : "31-12") + text) != 0;
}

}  // namespace lyro
