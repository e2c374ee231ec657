// The wrapper's transfer computation.
#include "bridge/nqtransfer.h"

#include "bridge/calldll.h"
#include "domain/calcservice.h"
#include "domain/kunde.h"

namespace lyro {

void NqTransfer::Compute(TKunde& kunde, TAPData2NqObj& nq, TASData2SkObj& sk) {
    ScopedCalcKunde bound(&kunde, dll_);
    dll_.BeregnOverfoerNQSkat(sk, nq);
}

}  // namespace lyro
