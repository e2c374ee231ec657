#include "bridge/nqtransfer.h"

#include "bridge/calldll.h"
#include "bridge/transferslot.h"
#include "domain/kunde.h"

namespace lyro {

void InstallNqTransfer(TCallDll* dll) {
    if (!dll) {
        InstallTransferComputation({});
        return;
    }
    InstallTransferComputation([dll](TKunde& kunde, TAPData2NqObj& nq, TASData2SkObj& sk) {
        dll->SetKunde(&kunde);
        dll->BeregnOverfoerNQSkat(sk, nq);
    });
}

}  // namespace lyro
