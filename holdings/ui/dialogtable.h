#pragma once
// The program's DialogRunner: a table from each data dialog to the function that shows it.
// Each group of dialogs fills its own rows (RegisterMovementDialogs and the like, called by
// HoldingsPanels), each row taking its dialog's own request; a dialog without a row answers
// Annuller, as the seam does with nothing installed.
#include <QString>
#include <array>
#include <cstddef>
#include <functional>
#include <variant>

#include "holdings/core/ports.h"
#include "window/build.h"

namespace lyro::holdings {

using DataDialogFn = std::function<TDialogReport(const TDialogRequest&)>;

class DataDialogTable : public DialogRunner {
  public:
    // Sets (or with an empty function clears) the row of one dialog.
    void Set(TDataDialog dialog, DataDialogFn show);
    // The row of a dialog whose request is an R (a request of another kind raises
    // std::bad_variant_access).
    template <class R, class F>
    void Set(TDataDialog dialog, F show) {
        Set(dialog, [show = std::move(show)](const TDialogRequest& request) {
            return TDialogReport(std::in_place_type<typename R::Report>,
                                 show(std::get<R>(request)));
        });
    }
    bool Has(TDataDialog dialog) const;
    TDialogReport Run(const TDialogRequest& request) override;
    // The same for a request of one kind, reporting its own kind.
    template <class Request>
    typename Request::Report Run(const Request& request) {
        return ReportAs<typename Request::Report>(Run(TDialogRequest(request)));
    }

  private:
    static constexpr std::size_t kDialogs = static_cast<std::size_t>(TDataDialog::Count);
    std::array<DataDialogFn, kDialogs> rows_{};
};

// A data dialog shown the one way (window/build.h's ShowDataDialog: over the main window,
// bound with the request's modes, captioned, prepared by `prepare`, run modally) and reported
// in its request's Report: the modal result and IsModified, and what `report` adds besides. Dlg
// is a business form (SetBusinessObj, IsModified); Request one of the requests on an object.
template <class Dlg, class Request>
typename Request::Report ShowDataDialog(
    const Request& request, const std::function<void(Dlg&)>& prepare = {},
    const std::function<void(Dlg&, typename Request::Report&)>& report = {}) {
    return lyro::ShowDataDialog<Dlg>(
        request,
        [&prepare](Dlg& dlg) {
            if (prepare) prepare(dlg);
        },
        [&report](Dlg& dlg, int result) {
            typename Request::Report out;
            out.ModalResult = result;
            out.IsModified = dlg.IsModified();
            if (report) report(dlg, out);
            return out;
        });
}

}  // namespace lyro::holdings
