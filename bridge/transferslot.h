#pragma once
// The slot through which saving a customer file computes the transfer blocks: the calculation
// wrapper installs its NQ computation here at start-up (binding itself to the customer and
// filling both blocks); tests install stubs. With nothing installed nothing is computed and
// the blocks are written as they are (empty), with a diagnostic noted.
#include <functional>

namespace lyro {

class TKunde;
class TAPData2NqObj;
class TASData2SkObj;

// Fills both transfer blocks for the customer; may raise (the writer reports it and goes on).
using TransferComputation =
    std::function<void(TKunde& kunde, TAPData2NqObj& nq, TASData2SkObj& sk)>;

// Installs the computation; an empty function removes it.
void InstallTransferComputation(TransferComputation computation);
// Runs the installed computation; nothing but a diagnostic when none is installed.
void RunTransferComputation(TKunde& kunde, TAPData2NqObj& nq, TASData2SkObj& sk);

// Installs a computation for the lifetime of the object and puts the previous one back.
class ScopedTransferComputation {
  public:
    explicit ScopedTransferComputation(TransferComputation computation);
    ~ScopedTransferComputation();
    ScopedTransferComputation(const ScopedTransferComputation&) = delete;
    ScopedTransferComputation& operator=(const ScopedTransferComputation&) = delete;

  private:
    TransferComputation saved_;
};

}  // namespace lyro
