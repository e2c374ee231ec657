#pragma once
// The modified year-end price table without its window: the paper's modified prices copied
// into row records, the sheet that shows each date with its price bound in place for editing,
// and OK's write-back of the edited prices into the paper's list. Until OK the paper's prices
// stay untouched, so cancelling needs nothing from here.
#include <memory>
#include <vector>

#include "holdings/core/tablemanager.h"

namespace lyro {
class TBusinessObjList;
}

namespace lyro::holdings {

// One modified price as the sheet edits it.
struct TTabDatLagerprincipKursOpl {
    double Dato = 0;  // a date-time
    double Kurs = 0;  // bound to the grid's price cell
};

class TModiPriceSheet {
  public:
    // Sets up the manager (bound to its grid by the caller): two columns (the date fixed),
    // the standard cells and the cell set registered for form, the three line definitions.
    TModiPriceSheet(TTableManager& manager, TFieldOwner form);

    // LoadRows, then ShowRows.
    void Prepare(const TBusinessObjList& prices);
    // Replaces the rows (earlier rows are freed) by one per modified price, in list order.
    void LoadRows(const TBusinessObjList& prices);
    // The head "Dato"/"Kurs", per row its date ("dd-mm-yyyy") and its price bound in place,
    // or the empty line without rows; columns fitted.
    void ShowRows();
    // Row i's price goes to price i of the list through SetKurs.
    void WriteBack(TBusinessObjList& prices) const;

    const std::vector<std::unique_ptr<TTabDatLagerprincipKursOpl>>& Rows() const { return rows_; }

  private:
    TTableManager* manager_;
    std::vector<std::unique_ptr<TTabDatLagerprincipKursOpl>> rows_;
};

}  // namespace lyro::holdings
