// The installed transfer computation.
#include "bridge/transferslot.h"

#include "domain/diagnostics.h"

namespace lyro {
namespace {
TransferComputation& Installed() {
    static TransferComputation computation;
    return computation;
}
}  // namespace

void InstallTransferComputation(TransferComputation computation) {
    Installed() = std::move(computation);
}

void RunTransferComputation(TKunde& kunde, TAPData2NqObj& nq, TASData2SkObj& sk) {
    if (!Installed()) {
        NoteDiagnostic("RunTransferComputation: no transfer computation installed");
        return;
    }
    Installed()(kunde, nq, sk);
}

ScopedTransferComputation::ScopedTransferComputation(TransferComputation computation)
    : saved_(Installed()) {
    Installed() = std::move(computation);
}

ScopedTransferComputation::~ScopedTransferComputation() {
    Installed() = std::move(saved_);
}

}  // namespace lyro
