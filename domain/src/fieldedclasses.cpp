// The field operations of the customer-file classes, compiled here once.
#include "domain/aarligopl.h"
#include "domain/aktie.h"
#include "domain/bevagelse.h"
#include "domain/graenser.h"
#include "domain/kunde.h"
#include "domain/lossrecords.h"
#include "domain/obligation.h"
#include "domain/results.h"
#include "domain/taxlines.h"
#include "domain/undergruppe.h"
#include "domain/zuvedozoruz.h"

namespace lyro {

// One line per class, and the class's own header has to be included above. A class that is split
// into several, such as the yearly statement with its share and bond variants, needs a line for
// each of them.
LYRO_ZAZ_FIELDED_INSTANCE(TAarligOpl);
LYRO_ZAZ_FIELDED_INSTANCE(TAarligOplAktie);
LYRO_ZAZ_FIELDED_INSTANCE(TAarligOplObligation);
LYRO_ZAZ_FIELDED_INSTANCE(TAktie);
LYRO_ZAZ_FIELDED_INSTANCE(TBevagelse);
LYRO_ZAZ_FIELDED_INSTANCE(TBevagelseAktie);
LYRO_ZAZ_FIELDED_INSTANCE(TBevagelseObligation);
// TAktieGranserAll and TAktieGranserPerson stand here although their Init in graenser.cpp calls no
// ResetFields, unlike that of TGranseObj and TGransePrAktieObj.
LYRO_ZAZ_FIELDED_INSTANCE(TAktieGranserAll);
LYRO_ZAZ_FIELDED_INSTANCE(TAktieGranserPerson);
LYRO_ZAZ_FIELDED_INSTANCE(TGranseObj);
LYRO_ZAZ_FIELDED_INSTANCE(TGransePrAktieObj);
LYRO_ZAZ_FIELDED_INSTANCE(THeaderDatoObj);
// TKunde leans on these operations directly: its Assign, Store and FixOwners in kunde.cpp call the
// TZazFielded versions and add their own steps around them.
LYRO_ZAZ_FIELDED_INSTANCE(TKunde);
LYRO_ZAZ_FIELDED_INSTANCE(TFremFortUndSkudObj);
LYRO_ZAZ_FIELDED_INSTANCE(TSingFremFUndSkudObj);
LYRO_ZAZ_FIELDED_INSTANCE(TSingUudnytUndSkudObj);
LYRO_ZAZ_FIELDED_INSTANCE(TUUdnytUndSkudObj);
LYRO_ZAZ_FIELDED_INSTANCE(TAvanceObj);
LYRO_ZAZ_FIELDED_INSTANCE(TNySalgPerson);
LYRO_ZAZ_FIELDED_INSTANCE(TSimAvance);
LYRO_ZAZ_FIELDED_INSTANCE(TSingSimAvance);
LYRO_ZAZ_FIELDED_INSTANCE(TOSkatObj);
LYRO_ZAZ_FIELDED_INSTANCE(TOvfSkatObj);
LYRO_ZAZ_FIELDED_INSTANCE(TSkatLinieObj);
LYRO_ZAZ_FIELDED_INSTANCE(THuskTabObj);
LYRO_ZAZ_FIELDED_INSTANCE(TModificeretLagerprincipKurser);
LYRO_ZAZ_FIELDED_INSTANCE(TUndergruppeObj);
LYRO_ZAZ_FIELDED_INSTANCE(TZuvedoZoruz);
LYRO_ZAZ_FIELDED_INSTANCE(TObligation);

}  // namespace lyro
