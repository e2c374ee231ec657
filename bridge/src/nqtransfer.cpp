// The wrapper's transfer computation.
#include "bridge/nqtransfer.h"

#include "bridge/calldll.h"
#include "domain/kunde.h"

namespace lyro {

void NqTransfer::Compute(TKunde& kunde, TAPData2NqObj& nq, TASData2SkObj& sk) {
    dll_.BeregnOverfoerNQSkat(kunde, sk, nq);
}

}  // namespace lyro
