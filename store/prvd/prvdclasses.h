#pragma once
// The classes of the customer data store, ids 8010 to 8100: the store's factory is made from
// this list, and the generic stored-class test runs over it.
#include "store/objstream/classlist.h"
#include "store/prvd/kundelist.h"
#include "store/prvd/lande.h"
#include "store/prvd/oprlist.h"
#include "store/prvd/prvdblock.h"
#include "store/prvd/smallblocks.h"
#include "store/prvd/stamdata.h"

namespace lyro {

using TPrvdClasses = TClassRange<8010, 8100, TPrvdBaseObj, TPrvdDataBlockObj, TPrvdStamdataObj,
                                 TPrvdOprObj, TPrvdOprListObj, TPrvdKundeBlockObj, TPrvdLandeObj,
                                 TPrvdLandeListObj, TPrvdLbnrKommentarObj, TPrvdOverfoerselObj>;

}  // namespace lyro
