// The share exchange's and the partial sale's rows in the table of data dialogs.
#include "holdings/ui/sharechangedlgs.h"

#include "holdings/ui/dialogtable.h"
#include "holdings/ui/exchangedlg.h"
#include "holdings/ui/partialsaledlg.h"

namespace lyro::holdings {

namespace {

// Binds the request's share, takes the caption, lets Prepare give the rest and shows the dialog.
template <class Dlg>
TDialogReport ShowShareDialog(const TDialogRequest& r,
                              void (*prepare)(Dlg&, const TDialogRequest&) = nullptr) {
    Dlg dlg;
    dlg.SetBusinessObj(r.Obj, r.AssignMode, r.CompareMode);
    if (!r.Caption.empty()) dlg.setWindowTitle(QString::fromStdString(r.Caption));
    if (prepare) prepare(dlg, r);
    TDialogReport report;
    report.ModalResult = dlg.exec();
    report.IsModified = dlg.IsModified();
    return report;
}

}  // namespace

void RegisterShareChangeDialogs(DataDialogTable& table) {
    table.Set(TDataDialog::ShareExchange,
              [](const TDialogRequest& r) { return ShowShareDialog<TfAktOmb>(r); });
    table.Set(TDataDialog::PartialSale, [](const TDialogRequest& r) {
        return ShowShareDialog<TfDelSalg>(
            r, +[](TfDelSalg& dlg, const TDialogRequest& req) {
                dlg.NewShare = req.NewShare;
                dlg.Setup(req.SetupValue);
            });
    });
}

}  // namespace lyro::holdings
