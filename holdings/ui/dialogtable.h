#pragma once
// The program's DialogRunner: a table from each data dialog to the function that shows it.
// Each group of dialogs fills its own rows (RegisterMovementDialogs and the like, called by
// HoldingsPanels); a dialog without a row answers Annuller, as the seam does with nothing
// installed.
#include <QString>
#include <array>
#include <cstddef>
#include <functional>

#include "app/ui/messagedlg.h"
#include "holdings/core/ports.h"

namespace lyro::holdings {

using DataDialogFn = std::function<TDialogReport(const TDialogRequest&)>;

class DataDialogTable : public DialogRunner {
  public:
    // Sets (or with an empty function clears) the row of one dialog.
    void Set(TDataDialog dialog, DataDialogFn show);
    bool Has(TDataDialog dialog) const;
    TDialogReport Run(const TDialogRequest& request) override;

  private:
    static constexpr std::size_t kDialogs = static_cast<std::size_t>(TDataDialog::BondSaleInfo) + 1;
    std::array<DataDialogFn, kDialogs> rows_{};
};

// The one way a data dialog is shown: made over the main window (so it opens centred on it),
// the request's object bound with its assign and compare modes, the request's caption (when
// it has one), `prepare` giving what the dialog needs beyond these, then shown modally; the
// report carries the modal result and IsModified, and `report` adds what the opener reads
// besides. Dlg is a business form (SetBusinessObj, IsModified).
template <class Dlg>
TDialogReport ShowDataDialog(const TDialogRequest& request,
                             const std::function<void(Dlg&)>& prepare = {},
                             const std::function<void(Dlg&, TDialogReport&)>& report = {}) {
    Dlg dlg(app::MainForm());
    if (!request.Caption.empty()) dlg.setWindowTitle(QString::fromStdString(request.Caption));
    dlg.SetBusinessObj(request.Obj, request.AssignMode, request.CompareMode);
    if (prepare) prepare(dlg);
    TDialogReport out;
    out.ModalResult = dlg.exec();
    out.IsModified = dlg.IsModified();
    if (report) report(dlg, out);
    return out;
}

}  // namespace lyro::holdings
