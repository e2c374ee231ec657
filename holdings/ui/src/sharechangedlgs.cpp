// The share exchange's and the partial sale's rows in the table of data dialogs.
#include "holdings/ui/sharechangedlgs.h"

#include "holdings/ui/dialogtable.h"
#include "holdings/ui/exchangedlg.h"

namespace lyro::holdings {

void RegisterShareChangeDialogs(DataDialogTable& table) {
    table.Set(TDataDialog::ShareExchange, [](const TDialogRequest& r) {
        TfAktOmb dlg;
        dlg.SetBusinessObj(r.Obj, r.AssignMode, r.CompareMode);
        if (!r.Caption.empty()) dlg.setWindowTitle(QString::fromStdString(r.Caption));
        TDialogReport report;
        report.ModalResult = dlg.exec();
        report.IsModified = dlg.IsModified();
        return report;
    });
}

}  // namespace lyro::holdings
