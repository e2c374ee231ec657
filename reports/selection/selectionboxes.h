#pragma once
// The table of the report-selection dialog's boxes: one row per remembered control of a tab (a
// report box, the dependent box, year or date edit or principle list it switches), in the order
// the dialog restores them, with the report box it belongs to, its object name, its setting's
// name in "Printvalg" and its member of the tab's state; a report box's row also carries the
// rule by which its edits give the report's dates. The selection takes the kinds of a tab from
// the registry through the rows' boxes, the settings list their values from the rows, and the
// window reads its controls into the state, restores, saves, wires and switches them by
// walking the rows.
//
// A new box of both tabs: its member in TPrintTabState, its kind's row in the registry
// (reports/programs/reportkinds.cpp), its rows here (the box, then what it switches), its place
// in the print order (prvalg.cpp) and its control in the window's tab.
#include <cstdint>
#include <span>
#include <string>

#include "reports/programs/reportkinds.h"

namespace lyro {

// The controls of one tab ("A_" shares, "O_" bonds) as the selection and the checks read them:
// the boxes' ticks and the texts of the year and date edits.
struct TPrintTabState {
    bool StamOpl = false, Status = false, Detail = false;
    bool Regnskabsnote = false, RegnskabsnoteAlle = false;
    bool Anlaegsnote = false, AnlaegsnoteAlle = false;
    bool BevaegNom = false, BevaegKurs = false;
    bool BevaegTotal = false, BevaegTotalAlle = false;
    bool Avance = false, AvanceDetail = false;
    bool Noter = false;
    std::string StatusPr;              // year
    std::string DetailFra, DetailTil;  // dates "dd-mm-yyyy"
    std::string BevaegFra, BevaegTil;  // years
    std::string BevaegKursFra, BevaegKursTil;
    std::string AvanceFra, AvanceTil;
    int Princip = -1;  // item index of the principle list
};

// What a control of a tab is to its report box.
enum class TBoxRole : std::uint8_t {
    Box,         // the report box itself
    Alle,        // "Alle værdipapirer": the report of both papers instead of the tab's own
    Detaljeret,  // the detailed report instead of the box's own
    From,        // the first (or only) year or date edit
    To,          // the second year or date edit
    Princip,     // the principle list of the notes
};

// How a ticked report box's edits give its report's dates (from, to); 01-01-1900 where the
// rule gives none.
enum class TDateRule : std::uint8_t {
    None,           // no edits
    YearAtEnd,      // one year: the accounting period's last day and month in that year
    Dates,          // two dates "dd-mm-yyyy"
    YearsOfPeriod,  // two years: the period's first day in the first, its last day in the second
    WholeYears,     // two years: 1 January of the first to 31 December of the second
};

// One row: a control of a tab.
struct TSelectionBox {
    TBoxRole Role;
    TReportBox Box;       // the report box the control belongs to (its own for a report box)
    const char* Control;  // the object name; "%" stands for the tab's "A_" or "O_"
    const char* Key;      // the setting's name in "Printvalg", likewise
    TDateRule Rule = TDateRule::None;             // a report box's rule
    TReportBox Selects = TReportBox::None;        // a "Detaljeret" box: the registry's box of
                                                  // the report it selects instead of its box's
    bool TPrintTabState::*Tick = nullptr;         // the boxes
    std::string TPrintTabState::*Text = nullptr;  // the edits
    int TPrintTabState::*Index = nullptr;         // the principle list
};

// The rows of one tab in restore order: each report box followed by what it switches.
std::span<const TSelectionBox> SelectionBoxes();
// The row of the report box's control of the role (Role::Box: the box itself); nullptr when
// the box has no such control.
const TSelectionBox* SelectionRow(TReportBox box, TBoxRole role);

// The name with "%" made the tab's prefix ("A_" or "O_").
std::string ForTab(const char* pattern, const std::string& tab);
// Whether the row is a check box (a report box or a dependent box).
bool IsCheckBox(const TSelectionBox& row);
// Whether the row is a date edit (an edit of a box whose rule takes dates, not years).
bool IsDateEdit(const TSelectionBox& row);

// The date an edit of the rule gives from its text; periodStart and periodEnd are the
// customer's accounting period. 0 when the text gives no date.
double EditDate(TDateRule rule, TBoxRole edit, const std::string& text, double periodStart,
                double periodEnd);
// Whether the edit's text gives a date (for a year: 1 January or 31 December of it).
bool EditTextValid(TDateRule rule, TBoxRole edit, const std::string& text);

}  // namespace lyro
