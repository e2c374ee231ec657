// The share exchange's and the partial sale's rows in the table of data dialogs.
#include "holdings/ui/sharechangedlgs.h"

#include "holdings/ui/dialogtable.h"
#include "holdings/ui/exchangedlg.h"
#include "holdings/ui/partialsaledlg.h"

namespace lyro::holdings {

void RegisterShareChangeDialogs(DataDialogTable& table) {
    table.Set<TObjectRequest>(TDataDialog::ShareExchange,
                              [](const TObjectRequest& r) { return ShowDataDialog<TfAktOmb>(r); });
    table.Set<TPartialSaleRequest>(TDataDialog::PartialSale, [](const TPartialSaleRequest& r) {
        return ShowDataDialog<TfDelSalg>(r, [&r](TfDelSalg& dlg) {
            dlg.NewShare = r.NewShare;
            dlg.Setup(r.SetupValue);
        });
    });
}

}  // namespace lyro::holdings
