// The table behind the program's DialogRunner.
#include "holdings/ui/dialogtable.h"

namespace lyro::holdings {

// Holds one show function per kind of data dialog: Set fills or replaces a row, and Run finds the
// row by the request's kind and returns its report.
void DataDialogTable::Set(TDataDialog dialog, DataDialogFn show) {
    rows_.at(static_cast<std::size_t>(dialog)) = std::move(show);
}

bool DataDialogTable::Has(TDataDialog dialog) const {
    return static_cast<bool>(rows_.at(static_cast<std::size_t>(dialog)));
}

TDialogReport DataDialogTable::Run(const TDialogRequest& request) {
    const DataDialogFn& show = rows_.at(static_cast<std::size_t>(DialogOf(request)));
    // A kind without a function gives a default report instead of a call.
    if (!show) return TDialogReport{};
    return show(request);
}

}  // namespace lyro::holdings
