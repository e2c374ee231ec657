#pragma once
// The rows of the table of data dialogs for the dialogs that change a whole share: the tax-free
// share exchange (TDataDialog::ShareExchange, TfAktOmb) and the partial sale
// (TDataDialog::PartialSale, TfDelSalg).

namespace lyro::holdings {

class DataDialogTable;

// Each row binds the request's share with its modes, takes its caption, shows the dialog and
// reports the modal result and whether it was changed; the partial sale also gets the new
// share and the percentage (SetupValue).
void RegisterShareChangeDialogs(DataDialogTable& table);

}  // namespace lyro::holdings
