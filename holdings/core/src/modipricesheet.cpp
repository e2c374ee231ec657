// The modified price table's rows, sheet and write-back.
#include "holdings/core/modipricesheet.h"

#include <algorithm>

#include "app/core/screen.h"
#include "domain/businessobjlist.h"
#include "domain/undergruppe.h"
#include "holdings/core/stdcells.h"
#include "store/util/dateconv.h"

namespace lyro::holdings {

// Unlike the gain table, the columns and line definitions are the same for every use, so they are
// set up once here.
TModiPriceSheet::TModiPriceSheet(TTableManager& manager, TFieldOwner form) : manager_(&manager) {
    manager.AutoIndentContent = true;
    manager.SetColCount(2);
    manager.SetColWidths({app::ScaleByDpi(100), app::ScaleByDpi(75)});
    manager.SetColFixed(0);
    RegisterStdCells(manager, form);
    RegisterCellSet(manager, form);
    manager.AddLineDef("LINE_A", -1, {"STD_CELL_A"});
    manager.AddLineDef("LINE_B", -1, {"STD_CELL_E"});
    manager.AddLineDef("LINE_C", -1, {"STD_CELL_D", "CELL_Q"});
}

// Rows must be loaded before they are shown, because the lines hold pointers into them.
void TModiPriceSheet::Prepare(const TBusinessObjList& prices) {
    LoadRows(prices);
    ShowRows();
}

void TModiPriceSheet::LoadRows(const TBusinessObjList& prices) {
    // The lines point into the rows: they go before the rows do.
    manager_->ClearLines();
    rows_.clear();
    for (int i = 0; i < prices.Count(); ++i) {
        // Each row is allocated by itself, so its address holds while the list grows. An item of
        // another type still gets a row, which keeps the positions equal to those WriteBack uses.
        auto row = std::make_unique<TTabDatLagerprincipKursOpl>();
        if (const auto* price = prices.ItemAs<TModificeretLagerprincipKurser>(i)) {
            row->Dato = price->Dato;
            row->Kurs = price->Kurs;
        }
        rows_.push_back(std::move(row));
    }
}

void TModiPriceSheet::ShowRows() {
    TTableManager& m = *manager_;
    m.SetAllowRedraw(false);
    m.ClearLines();
    m.AddLine("LINE_A", {std::string("Dato"), std::string("Kurs")}, 0, {0, 0});
    for (const auto& row : rows_)
        m.AddLine("LINE_C", {DateToText(row->Dato), TCellPtr(&row->Kurs)}, 0, {0, 0});
    if (rows_.empty()) m.AddLine("LINE_B", {std::string(), std::string()}, 0, {0, 0});
    m.FitColumns();
    m.SetAllowRedraw(true);
}

// Until this call edits live only in the rows. Matching is by position, so the list must have the
// order it had when loaded; the shorter length limits the loop.
void TModiPriceSheet::WriteBack(TBusinessObjList& prices) const {
    const int n = std::min(static_cast<int>(rows_.size()), prices.Count());
    for (int i = 0; i < n; ++i) {
        if (auto* price = prices.ItemAs<TModificeretLagerprincipKurser>(i))
            price->SetKurs(rows_[i]->Kurs);
    }
}

}  // namespace lyro::holdings
