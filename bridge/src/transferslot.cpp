// Running the installed transfer computation.
#include "bridge/transferslot.h"

#include "domain/diagnostics.h"

namespace lyro {

void RunTransferComputation(TKunde& kunde, TAPData2NqObj& nq, TASData2SkObj& sk) {
    TransferComputation* computation = InstalledPort<TransferComputation>();
    // Without an installed computation nq and sk stay as they came; the diagnostic is the sole
    // sign, since nothing is returned.
    if (computation == nullptr) {
        NoteDiagnostic("RunTransferComputation: no transfer computation installed");
        return;
    }
    computation->Compute(kunde, nq, sk);
}

}  // namespace lyro
