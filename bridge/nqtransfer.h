#pragma once
// Connects the customer file's writer to the wrapper: saving a customer taxed as a person
// computes its transfer blocks with TCallDll.BeregnOverfoerNQSkat (the writer reports a failure).
// The program installs one with ScopedPort<TransferComputation> beside its wrapper.
#include "bridge/transferslot.h"

namespace lyro {

class TCallDll;

// The wrapper's computation of the transfer blocks, for the customer being saved.
class NqTransfer final : public TransferComputation {
  public:
    explicit NqTransfer(TCallDll& dll) : dll_(dll) {}
    void Compute(TKunde& kunde, TAPData2NqObj& nq, TASData2SkObj& sk) override;

  private:
    TCallDll& dll_;
};

}  // namespace lyro
