// The subgroup editor's rules: rows, sheet, insert, delete and write-back.
#include "holdings/core/subgroupsheet.h"

#include <algorithm>

#include "app/core/messages.h"
#include "app/core/screen.h"
#include "domain/kunde.h"
#include "domain/undergruppe.h"
#include "holdings/core/stdcells.h"
#include "store/util/dialogtypes.h"

namespace lyro::holdings {

namespace {

// Lets the user edit a customer's subgroups on working copies and writes them back as a whole.
// LoadSubgroups copies the groups into rows_, Insert and DeleteLine change rows_, and each of them
// rebuilds the sheet through FillSheet. The sheet's cells and lines point straight into the rows,
// so edited names land there without a copy step. The customer stays unchanged until WriteBack
// replaces its subgroups with the rows, their names trimmed.
std::string TrimmedName(const std::string& s) {
    std::size_t first = 0, last = s.size();
    while (first < last && static_cast<unsigned char>(s[first]) <= ' ') ++first;
    while (last > first && static_cast<unsigned char>(s[last - 1]) <= ' ') --last;
    return s.substr(first, last - first);
}

}  // namespace

TSubgroupSheet::TSubgroupSheet(TTableManager& manager, TFieldOwner form) : manager_(&manager) {
    manager.AutoIndentContent = true;
    manager.SetColCount(2);
    manager.SetColWidths({app::ScaleByDpi(75) - 40, app::ScaleByDpi(100)});
    manager.SetColFixed(0);
    // The line definitions below name cells from both sets, so both are registered.
    RegisterStdCells(manager, form);
    RegisterCellSet(manager, form);
    manager.AddLineDef("LINE_A", -1, {"STD_CELL_A"});
    manager.AddLineDef("LINE_B", -1, {"STD_CELL_D", "CELL_I"});
    manager.AddLineDef("LINE_C", -1, {"CELL_G"});
    manager.AddLineDef("LINE_D", -1, {"STD_CELL_D", "STD_CELL_E"});
}

void TSubgroupSheet::LoadSubgroups(const TKunde& customer) {
    rows_.clear();
    for (int i = 0; i < customer.UndergruppeCount(); ++i) {
        const TUndergruppeObj* g = customer.GetUndergruppe(i);
        // Each row has its own allocation, so its address stays the same when rows_ grows; the
        // sheet relies on that.
        auto row = std::make_unique<TTabDatUGrpOpl>();
        row->Id = g->GruppeId;
        row->Name = g->Navn.substr(0, 255);
        row->Selected = g->Valgt;
        rows_.push_back(std::move(row));
    }
    // Clearing rows_ freed what the old lines pointed to, so the sheet has to be rebuilt before it
    // is used again.
    FillSheet();
}

void TSubgroupSheet::FillSheet() {
    TTableManager& m = *manager_;
    m.SetAllowRedraw(false);
    m.ClearLines();
    m.AddLine("LINE_A", {std::string("Antal"), std::string("Tekst")}, 0, {0, 0});
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        TLine& line = m.AddLine(
            "LINE_B", {static_cast<std::int64_t>(i + 1), TCellPtr(&rows_[i]->Name)}, 0, {0, 0});
        line.Data = rows_[i].get();
    }
    // Only the heading is there, so one line with an empty text fills the sheet.
    if (m.LineCount() == 1) m.AddLine("LINE_C", {TCellPtr(&emptyText_)}, 0, {0});
    m.FitColumns();
    m.SetAllowRedraw(true);
}

bool TSubgroupSheet::Insert() {
    if (static_cast<int>(rows_.size()) >= kMaxSubgroups) {
        app::ShowMessageDlgCentered("Der kan maksimalt oprettes 10 undergrupper.", mtError,
                                    mbOKCancel);
        return false;
    }
    // The smallest free id from 1 upwards is taken: with 1, 2 and 4 in use the new row gets 3, so
    // the id of a deleted row can return.
    std::int32_t id = 1;
    while (std::any_of(rows_.begin(), rows_.end(), [id](const auto& r) { return r->Id == id; }))
        ++id;
    auto row = std::make_unique<TTabDatUGrpOpl>();
    row->Id = id;
    rows_.push_back(std::move(row));
    FillSheet();
    return true;
}

bool TSubgroupSheet::DeleteLine(int line, const TKunde& customer) {
    bool removed = false;
    // A line outside the sheet gives null, and then nothing is asked or removed.
    const auto* row = (line >= 0 && line < manager_->LineCount())
                          ? static_cast<const TTabDatUGrpOpl*>(manager_->Line(line).Data)
                          : nullptr;
    if (row != nullptr &&
        app::ShowMessageDlgCentered("Ønsker du at slette den valgte specifikationslinie?",
                                    mtConfirmation, mbYesNo) == mrYes) {
        std::string paper;
        if (customer.IsUndergruppeUsed(row->Id, paper)) {
            app::ShowMessageDlgCentered(
                "Den valgte undergruppe kan ikke slettes, da den bliver benyttet af " + paper + ".",
                mtWarning, mbOKCancel);
        } else {
            // This frees the object that row points to, so row must not be used afterwards; the
            // call to FillSheet below drops the line that still refers to it.
            rows_.erase(std::find_if(rows_.begin(), rows_.end(),
                                     [row](const auto& r) { return r.get() == row; }));
            removed = true;
        }
    }
    FillSheet();
    return removed;
}

void TSubgroupSheet::WriteBack(TKunde& customer) const {
    // Deleting from the end keeps the remaining indexes valid.
    for (int i = customer.UndergruppeCount() - 1; i >= 0; --i) {
        TUndergruppeObj* g = customer.GetUndergruppe(i);
        customer.DeleteUndergruppe(g);
    }
    for (const auto& row : rows_) {
        const std::string name = TrimmedName(row->Name);
        // A row is dropped only if it has neither name nor id. Rows from Insert have an id of at
        // least 1, so they are written even when unnamed.
        if (name.empty() && row->Id == 0) continue;
        std::unique_ptr<TUndergruppeObj> g = customer.NewUndergruppe();
        g->GruppeId = row->Id;
        g->Navn = name;
        g->Valgt = row->Selected;
        customer.AddUndergruppe(std::move(g));
    }
}

}  // namespace lyro::holdings
