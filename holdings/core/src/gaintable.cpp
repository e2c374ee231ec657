// The gain table's columns and lines per mode.
#include "holdings/core/gaintable.h"

#include <string>
#include <vector>

#include "app/core/fieldtypes.h"
#include "app/core/screen.h"
#include "domain/aktie.h"
#include "domain/kunde.h"
#include "domain/obligation.h"
#include "domain/results.h"
#include "holdings/core/stdcells.h"
#include "store/util/amount.h"

namespace lyro::holdings {

namespace {

// Numbers as the table shows them: 15 significant digits, thousands separated.
std::string Number(double value, int decimals = 0) {
    return FormatFloat15(value, decimals, true);
}

// The gain entry of the selected person: entry 0 for person 1 with at least one entry,
// entry 1 for person 2 with at least two; otherwise none.
template <class Paper>
const TNySalgPerson* GainEntry(const Paper& paper, std::uint8_t selectedPerson) {
    // An entry is fetched only when the count shows that it exists. A paper with one entry gives
    // null for selection 1, and so does a selection such as 2; the callers then add no line for
    // that paper.
    if (selectedPerson == 0 && paper.SalgPersonCount() >= 1) return paper.GetSalgPerson(0);
    if (selectedPerson == 1 && paper.SalgPersonCount() >= 2) return paper.GetSalgPerson(1);
    return nullptr;
}

// One line per summary gain line (Beskatning 20) of the entry.
void AddGainLines(TTableManager& m, const TZuvedoZoruz& paper, const TNySalgPerson& entry,
                  bool withReduction) {
    for (int i = 0; i < entry.AvanceObjCount(); ++i) {
        const TAvanceObj& gain = *entry.GetAvanceObj(i);
        // Other gain objects of the entry are passed over, so an entry without a summary line adds
        // nothing to the table.
        if (gain.Beskatning != TAvanceObj::kSummaryLine) continue;
        std::vector<TLineValue> texts{paper.FondsKode, paper.Navn, Number(gain.SalgsSum),
                                      Number(gain.AnskfSum)};
        // The reduction stands between the acquisition sum and the gain. With it there are six
        // texts, matching the Shares columns; without it there are five, matching the Bonds
        // columns.
        if (withReduction) texts.emplace_back(Number(gain.Nedslag));
        texts.emplace_back(Number(gain.Avance));
        // The zeros are counted from the texts, so both lists keep the same length with or without
        // the reduction.
        m.AddLine("LINE_C", texts, 0, std::vector<std::int32_t>(texts.size(), 0));
    }
}

// The placeholder under the heading when there is nothing to list. The callers pass the column
// count that SetupColumns set for their mode: 6, 5 or 3.
void AddEmptyLine(TTableManager& m, int columns) {
    m.AddLine("LINE_B", std::vector<TLineValue>(columns, std::string()), 0,
              std::vector<std::int32_t>(columns, 0));
}

// The number of headings sets the length of both lists, so a heading added by a caller must go
// with a change of the column count in SetupColumns.
void AddHead(TTableManager& m, const std::vector<std::string>& texts) {
    m.AddLine("LINE_A", std::vector<TLineValue>(texts.begin(), texts.end()), 0,
              std::vector<std::int32_t>(texts.size(), 0));
}

}  // namespace

// Cells are registered once here, while the line definitions that name them are rebuilt by
// SetupColumns. Only a pointer to the manager is kept, so the manager must live as long as this
// table is used.
TGainTable::TGainTable(TTableManager& manager, TFieldOwner form) : manager_(&manager) {
    manager.AutoIndentContent = true;
    RegisterStdCells(manager, form);
    RegisterCellSet(manager, form);
}

// Clears the table and defines columns and lines for the mode. It leaves redrawing switched off;
// ShowData switches it on again when the lines are in place.
void TGainTable::SetupColumns(TGainTableMode mode) {
    TTableManager& m = *manager_;
    m.SetAllowRedraw(false);
    m.ClearLineDefs();
    m.ClearLines();
    switch (mode) {
        case TGainTableMode::Shares: {
            m.SetColCount(6);
            // The 10 is added after scaling and so stays the same at any screen resolution. Where
            // scaling leaves 75 unchanged, each of the four columns is 85 wide and all six take
            // 540.
            const int other = app::ScaleByDpi(75) + 10;
            m.SetColWidths(
                {app::ScaleByDpi(100), app::ScaleByDpi(100), other, other, other, other});
            // Column 1, the paper's name, is the only one not marked fixed. A new column has to be
            // entered in the count, the widths and this list.
            for (int c : {0, 2, 3, 4, 5}) m.SetColFixed(c);
            break;
        }
        case TGainTableMode::Bonds: {
            m.SetColCount(5);
            const int other = app::ScaleByDpi(125);
            m.SetColWidths({app::ScaleByDpi(100), app::ScaleByDpi(100), other, other, other});
            for (int c : {0, 2, 3, 4}) m.SetColFixed(c);
            break;
        }
        case TGainTableMode::Simulation:
            m.SetColCount(3);  // equal weights
            break;
    }
    // One set of definitions serves the three modes: LINE_A for headings, LINE_B for the
    // placeholder, LINE_C for papers and LINE_E for simulation lines.
    m.AddLineDef("LINE_A", -1, {"STD_CELL_A"});
    m.AddLineDef("LINE_B", -1, {"STD_CELL_E", "STD_CELL_D", "STD_CELL_D", "STD_CELL_D"});
    m.AddLineDef("LINE_C", -1, {"STD_CELL_D", "STD_CELL_D", "STD_CELL_E"});
    m.AddLineDef("LINE_E", -1, {"STD_CELL_E"});
}

// Starts from cleared columns and lines on each call, so it can be called again after a change of
// mode, customer or shown persons. The persons matter only for bonds.
void TGainTable::ShowData(TGainTableMode mode, const TKunde& customer, TShownPersons shown) {
    SetupColumns(mode);
    TTableManager& m = *manager_;
    m.SetAllowRedraw(false);
    m.ClearLines();
    switch (mode) {
        case TGainTableMode::Shares:
            ShowShares(customer);
            break;
        case TGainTableMode::Bonds:
            ShowBonds(customer, shown);
            break;
        case TGainTableMode::Simulation:
            ShowSimulation(customer.GetSimAvance());
            break;
    }
    // Collapsing and fitting come after the last line has been added and before redrawing is
    // allowed, so the grid is shown once in its final state.
    m.CollapseAll();
    m.FitColumns();
    m.SetAllowRedraw(true);
}

void TGainTable::ShowShares(const TKunde& customer) {
    TTableManager& m = *manager_;
    AddHead(m, {"ISIN-kode", "Navn", "Salgs-/ ultimosum", "Anskaffelses-/ primosum", "Nedslag",
                "Avance"});
    // The placeholder depends on the number of shares, not on the number of gain lines found
    // below.
    if (customer.AktieCount() == 0) AddEmptyLine(m, 6);
    for (int i = 0; i < customer.AktieCount(); ++i) {
        const TAktie& share = *customer.GetAktie(i);
        if (const TNySalgPerson* entry = GainEntry(share, customer.PersonValgt))
            AddGainLines(m, share, *entry, true);
    }
}

void TGainTable::ShowBonds(const TKunde& customer, TShownPersons shown) {
    TTableManager& m = *manager_;
    AddHead(m, {"ISIN-kode", "Navn", "Salgs-/ultimosum", "Anskaffelses-/primosum", "Avance"});
    if (customer.ObligationCount(2) == 0) AddEmptyLine(m, 5);
    for (int i = 0; i < customer.ObligationCount(2); ++i) {
        const TObligation& bond = *customer.GetObligation(i);
        // A bond is considered when a shown person has at least one movement in it; index 0 is
        // person 1. With only person 2 shown, a bond moved by person 1 alone is skipped. The gain
        // entry itself still follows the selected person, not the shown ones.
        const bool considered = (shown.Person1 && bond.BevagelseCountForPerson(0) > 0) ||
                                (shown.Person2 && bond.BevagelseCountForPerson(1) > 0);
        if (!considered) continue;
        if (const TNySalgPerson* entry = GainEntry(bond, customer.PersonValgt))
            AddGainLines(m, bond, *entry, false);
    }
}

void TGainTable::ShowSimulation(const TSimAvance& simulation) {
    TTableManager& m = *manager_;
    AddHead(m, {"Nominel beløb", "Kurs", "Avance"});
    if (simulation.SingSimAvanceCount() == 0) AddEmptyLine(m, 3);
    for (int i = 0; i < simulation.SingSimAvanceCount(); ++i) {
        const TSingSimAvance& line = *simulation.GetSingSimAvance(i);
        // Only the price has decimals, as many as its picture mask gives; the amount and the gain
        // use Number's default of 0.
        m.AddLine("LINE_E",
                  {Number(line.Interval), Number(line.Kurs, app::MaskDecimals("99,999,999.99")),
                   Number(line.Avance)},
                  0, {0, 0, 0});
    }
}

}  // namespace lyro::holdings
