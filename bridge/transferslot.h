#pragma once
// The port through which saving a customer file computes the transfer blocks: the calculation
// wrapper's NQ computation (NqTransfer) is installed here at start-up, computing for the
// customer being saved and filling both blocks; tests install stubs. Neutral answer: with nothing
// installed nothing is computed and the blocks are written as they are (empty), with a
// diagnostic noted.
#include <functional>
#include <utility>

#include "store/util/port.h"

namespace lyro {

class TKunde;
class TAPData2NqObj;
class TASData2SkObj;

// Fills both transfer blocks for the customer; may raise (the writer reports it and goes on).
class TransferComputation {
  public:
    virtual ~TransferComputation() = default;
    virtual void Compute(TKunde& kunde, TAPData2NqObj& nq, TASData2SkObj& sk) = 0;
};

// Runs the installed computation; nothing but a diagnostic when none is installed.
void RunTransferComputation(TKunde& kunde, TAPData2NqObj& nq, TASData2SkObj& sk);

using TransferFunction = std::function<void(TKunde& kunde, TAPData2NqObj& nq, TASData2SkObj& sk)>;

// Installs a computation given as a function for the lifetime of the object and puts the
// previous one back.
class ScopedTransferComputation {
  public:
    explicit ScopedTransferComputation(TransferFunction computation)
        : computation_(std::move(computation)), port_(&computation_) {}

  private:
    class Function final : public TransferComputation {
      public:
        explicit Function(TransferFunction f) : f_(std::move(f)) {}
        void Compute(TKunde& kunde, TAPData2NqObj& nq, TASData2SkObj& sk) override {
            if (f_) f_(kunde, nq, sk);
        }

      private:
        TransferFunction f_;
    };
    Function computation_;
    ScopedPort<TransferComputation> port_;
};

}  // namespace lyro
