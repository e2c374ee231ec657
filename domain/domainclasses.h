#pragma once
// The domain's stored classes: one list per id range, from which the domain's factory is made
// and over which the generic stored-class test runs. A new class joins its range's list here.
#include <cstdint>
#include <memory>

#include "domain/aarligopl.h"
#include "domain/aktie.h"
#include "domain/bevagelse.h"
#include "domain/businessobj.h"
#include "domain/businessobjlist.h"
#include "domain/graenser.h"
#include "domain/kunde.h"
#include "domain/lossrecords.h"
#include "domain/obligation.h"
#include "domain/obsolete.h"
#include "domain/person.h"
#include "domain/taxlines.h"
#include "domain/undergruppe.h"
#include "domain/valuta.h"
#include "domain/zuvedozoruz.h"
#include "store/objstream/classlist.h"

namespace lyro {

// The business-object base. TBusinessObj (9000) itself is never read from a customer file.
using TBusinessBaseClasses = TClassRange<9001, 9001, TBusinessObjList>;

// The objects of the customer block (the customer block itself, 12520, is the bridge's).
using TCustomerClasses =
    TClassRange<12600, 18000, TKunde, TPerson, TAktieGranserAll, TGranseObj, TGransePrAktieObj,
                TFremFortUndSkudObj, TSingFremFUndSkudObj, TUUdnytUndSkudObj, THeaderDatoObj,
                TSkatLinieObj, TOvfSkatObj, TOSkatObj, TValuta, TAktieGranserPerson,
                TUndergruppeObj, THuskTabObj, TModificeretLagerprincipKurser, TZuvedoZoruz, TAktie,
                TObligation, TBevagelse, TBevagelseAktie, TBevagelseObligation, TAarligOpl,
                TAarligOplAktie, TAarligOplObligation>;

// Stored as its class id alone, without the business-object part: outside the generic test.
using TBareCustomerClasses = TClassRange<15300, 15300, TSingUudnytUndSkudObj>;

// Obsolete types of older files: read, never written (Store writes the id alone), so outside
// the generic test. TSalgsRecOld is also made for its second id, 15400.
using TObsoleteCustomerClasses =
    TClassRange<12600, 18000, TDriftsAnlagOld, TEjendomOld, TBevagelseAnlagOld,
                TBevagelseEjendomOld, TAarligOplAnlagOld, TAarligOplEjendomOld, TAnskafSumUdspecOld,
                TSpecAarligoplObjOld, TFremFortUndSkudPersOld, TSalgsRecOld, TSalgsLinieObjOld,
                TSalgsObjOld, TPeriodiseringObjOld>;

// A new object of the id, loaded from strm; nullptr when the id is not the domain's. Asked by
// the customer block's loader and by every stream that reads domain objects.
std::unique_ptr<TObjStrmBase> CreateDomainObj(std::int16_t id, TStrmDskObj& strm);

}  // namespace lyro
