// The dispatcher of the report kinds over the registry's rows.
#include "reports/selection/dispatch.h"

#include "reports/programs/reportframe.h"
#include "reports/programs/reportkinds.h"
#include "reports/selection/prvalg.h"

namespace lyro {

// Resets the layout before anything else, so a null row still leaves it reset, then hands one
// filled run to the injected runner or the row's own program. Other exceptions than the failed
// calculation pass through unchanged.
void RunReport(const TReportDispatch& d, const TReportKindInfo* row, TMSExcel* excel) {
    ResetReportLayout(d.HiPrint);
    if (!row) return;
    TReportRun run{.Kunde = d.Kunde,
                   .HiPrint = d.HiPrint,
                   .Person = d.Person,
                   .Excel = excel,
                   .Info = row,
                   .Switches = d.Switches};
    // A kind absent from the selection keeps the run's default dates.
    if (const TPrValgObj* e = d.Valg.FindKind(static_cast<std::uint8_t>(row->Kind))) {
        run.From = e->FraDato;
        run.To = e->TilDato;
    }
    const int principle =
        row->Papers == TReportPapers::Obligationer ? d.ObligationPrincip : d.AktiePrincip;
    // Shifts the zero-based index up by one, so -1, nothing chosen, becomes 0.
    run.Principle = static_cast<std::uint8_t>(principle + 1);
    try {
        if (d.Runner)
            (*d.Runner)(*row, run);
        else
            row->Program(run);
    } catch (const EReportCalcFailed&) {
        // The report's name in the one message the user sees.
        throw EReportCalcFailed(ReportCalcFailedText(PrintTitle(*row)));
    }
}

}  // namespace lyro
